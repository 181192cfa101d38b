// The CSV report of the comparison as shown: heading block, one line per comparison row,
// the totals. CR LF line ends; a field is quoted only when it holds a comma, a quote, a
// CR or a LF.
#pragma once

#include "compare/workspace.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quillfen {

// What decided the rows, as the headings of both reports name it: the file patterns,
// exclusions and filter the shown listing was read with (not a text typed since, nor the
// request of a comparison that failed), and the time tolerance of its marks. Exclusions
// and tolerance are empty when none and exact: a report without them is as it always was.
struct ReportHeading {
    std::string fileSpec;
    std::string exclusions;
    std::string filter;
    std::string tolerance; // "Within 2 Seconds", "Ignore Exact Hour Shifts"; empty: exact
};
ReportHeading reportHeading(const Workspace& ws);

// How the row lines are formatted: in chunks of rows, on `workers` threads beside the
// caller (none: all on the calling thread). The bytes are the same either way.
struct CsvFormatting {
    unsigned workers = 0;
    std::size_t rowsPerChunk = 2048;
};
// Workers for the CPUs this process may use.
CsvFormatting defaultCsvFormatting(unsigned usableCpus);

// The report handed to `sink` piece by piece, in order and on the calling thread, so that
// a large report is never held whole. `today` is the local calendar date of the export,
// already in dateFormatText. A failure while formatting ends the report
// there: the exception reaches the caller and no later piece is handed on. Without `how`,
// the rows are formatted on the CPUs the workspace's formats name.
void writeCsvReport(const Workspace& ws, const std::string& today,
                    const std::function<void(std::string_view)>& sink, const CsvFormatting& how);
void writeCsvReport(const Workspace& ws, const std::string& today,
                    const std::function<void(std::string_view)>& sink);

// Today's local date in the workspace's date format.
std::string todayText(std::int64_t nowSeconds, const DisplayFormats& formats);

// "Different" in the sense of the command line's exit status: some written row is not
// a pair of equal size and equal date-time key, or is one whose bytes were read and differ.
bool anyRowDiffers(const Comparison& c);

std::string csvField(const std::string& text);

} // namespace quillfen
