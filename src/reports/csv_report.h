// The CSV report of the comparison as shown: heading block, one line per comparison row,
// the totals. CR LF line ends; a field is quoted only when it holds a comma, a quote, a
// CR or a LF.
#pragma once

#include "compare/workspace.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quillfen {

// `today` is the local calendar date of the export, already in dateFormatText.
std::string buildCsvReport(const Workspace& ws, const std::string& today);

// The same bytes handed to `sink` piece by piece (about 64 KiB each), so that a large
// report is never held whole.
void writeCsvReport(const Workspace& ws, const std::string& today,
                    const std::function<void(std::string_view)>& sink);

// Today's local date in the workspace's date format.
std::string todayText(std::int64_t nowSeconds, const DisplayFormats& formats);

// "Different" in the sense of the command line's exit status: some written row is not
// a pair of equal size and equal date-time key.
bool anyRowDiffers(const Comparison& c);

std::string csvField(const std::string& text);

} // namespace quillfen
