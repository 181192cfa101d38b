#include "compare/totals.h"

#include "platform/ui_text.h"

namespace quillfen {

SideTotals countSide(const Comparison& c, Side side) {
    SideTotals t;
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        const FileEntry* e = c.fileAt(side, row);
        if (e == nullptr)
            continue; // a blank row counts for nothing, marked or not
        ++t.fileCount;
        t.totalBytes += e->size;
        if (c.marked(side, row)) {
            ++t.selCount;
            t.selBytes += e->size;
        }
    }
    return t;
}

void followMark(SideTotals& t, std::uint64_t size, bool marked) {
    if (marked) {
        ++t.selCount;
        t.selBytes += size;
    } else {
        --t.selCount;
        t.selBytes -= size;
    }
}

std::string totalsPanelText(const SideTotals& t, const std::string& groupSeparator) {
    return fillText(uiText("Compare", " %1 files; %2 bytes;  Selected: %3 files; %4 bytes"),
                    {std::to_string(t.fileCount), formatGrouped(t.totalBytes, groupSeparator),
                     std::to_string(t.selCount), formatGrouped(t.selBytes, groupSeparator)});
}

} // namespace quillfen
