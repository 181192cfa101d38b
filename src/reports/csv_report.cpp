#include "reports/csv_report.h"

#include <ctime>

namespace quillfen {

namespace {

bool needsQuotes(const std::string& text) {
    for (const char ch : text)
        if (ch == ',' || ch == '"' || ch == '\r' || ch == '\n')
            return true;
    return false;
}

void appendField(std::string& out, const std::string& text) {
    if (needsQuotes(text))
        out += csvField(text);
    else
        out += text;
}

} // namespace

std::string csvField(const std::string& text) {
    if (!needsQuotes(text))
        return text;
    std::string quoted = "\"";
    for (const char ch : text) {
        if (ch == '"')
            quoted += '"';
        quoted += ch;
    }
    quoted += '"';
    return quoted;
}

std::string todayText(std::int64_t nowSeconds, const DisplayFormats& formats) {
    const std::time_t t = static_cast<std::time_t>(nowSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return formatCalendarDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, formats);
}

bool anyRowDiffers(const Comparison& c) {
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        const bool l = c.hasFile(kLeft, row), r = c.hasFile(kRight, row);
        if (!l && !r)
            continue; // the placeholder of an empty listing
        if (!l || !r || !sameMatchKey(c, row) || differentSizeRaw(c, row) ||
            differentDateKey(c, row))
            return true;
    }
    return false;
}

void writeCsvReport(const Workspace& ws, const std::string& today,
                    const std::function<void(std::string_view)>& sink) {
    // Pieces of this size keep a report of a million rows out of memory at little cost.
    constexpr std::size_t kPiece = 64 * 1024;
    static constexpr const char* kEol = "\r\n";
    const Comparison& c = ws.comparison;
    const DisplayFormats& f = ws.formats;
    std::string out;
    out.reserve(kPiece + 4096);

    // The exclusions take the empty column B, so that a report without them is unchanged.
    const std::string excluded =
        ws.exclusions.empty() ? std::string() : csvField("Exclude: " + ws.exclusions);
    out += csvField("File Specs: " + ws.fileSpec) + "," + excluded + "," +
           csvField("Filter: " + std::string(filterText(ws.filter))) + ",," + csvField(today) +
           kEol;
    out += ",,,,,,,,,,Different,Left,Right";
    out += kEol;
    out += csvField(ws.side(kLeft).listedDirectory) + ",,,,," +
           csvField(ws.side(kRight).listedDirectory) + ",,,,,Size,Newer,Newer" + kEol;
    out += kEol;

    static constexpr Column kRowColumns[] = {colName, colSizeRaw, colDate, colTime, colAttr};
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        for (int side : {kLeft, kRight}) {
            for (const Column col : kRowColumns) {
                appendField(out, cellText(c, side, row, col, f));
                out += ',';
            }
        }
        const RowMarks m = rowMarks(c, row);
        out += m.diffSize ? "Y," : ",";
        out += m.leftNewer ? "Y" : ",";
        if (m.rightNewer)
            out += 'Y';
        out += kEol;
        if (out.size() >= kPiece) {
            sink(out);
            out.clear();
        }
    }

    out += kEol;
    const SideTotals& l = ws.side(kLeft).totals;
    const SideTotals& r = ws.side(kRight).totals;
    out += "Files:," + std::to_string(l.fileCount) + ",,,,Files:," + std::to_string(r.fileCount) +
           kEol;
    out += "Bytes:," + std::to_string(l.totalBytes) + ",,,,Bytes:," + std::to_string(r.totalBytes) +
           kEol;
    sink(out);
}

std::string buildCsvReport(const Workspace& ws, const std::string& today) {
    std::string report;
    writeCsvReport(ws, today, [&](std::string_view piece) { report += piece; });
    return report;
}

} // namespace quillfen
