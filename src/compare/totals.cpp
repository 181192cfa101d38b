#include "compare/totals.h"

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

// GCC 12 warns of an overlapping memcpy inside the inlined string concatenation below
// (GCC bug 105329, a false positive: every operand is a distinct temporary).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
std::string totalsPanelText(const SideTotals& t, const std::string& groupSeparator) {
    return " " + std::to_string(t.fileCount) + " files; " +
           formatGrouped(t.totalBytes, groupSeparator) +
           " bytes;  Selected: " + std::to_string(t.selCount) + " files; " +
           formatGrouped(t.selBytes, groupSeparator) + " bytes";
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif

} // namespace quillfen
