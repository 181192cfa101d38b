// The CSV report of the comparison as shown: heading block, one line per comparison row,
// the totals. CR LF line ends; a field is quoted only when it holds a comma, a quote, a
// CR or a LF.
#pragma once

#include "compare/workspace.h"

#include <cstdint>
#include <string>

namespace quillfen {

// `today` is the local calendar date of the export, already in dateFormatText.
std::string buildCsvReport(const Workspace& ws, const std::string& today);

// Today's local date in the workspace's date format.
std::string todayText(std::int64_t nowSeconds, const DisplayFormats& formats);

// "Different" in the sense of the command line's exit status: some written row is not
// a pair of equal size and equal date-time key.
bool anyRowDiffers(const Comparison& c);

std::string csvField(const std::string& text);

} // namespace quillfen
