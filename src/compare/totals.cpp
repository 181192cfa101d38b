/*
 * Sums one side's shown and marked files and their bytes by splitting the rows into ranges,
 * counting the ranges separately and adding up the parts. A single mark change can adjust the
 * totals in place, and the panel text is formatted from them.
 */
#include "compare/totals.h"

#include "compare/parallel.h"
#include "platform/ui_text.h"

#include <vector>

namespace quillfen {

namespace {

// Below this many rows a piece's thread costs more than it saves.
constexpr std::size_t kRowsPerPiece = 131072;

SideTotals countRows(const Comparison& c, Side side, std::size_t from, std::size_t to) {
    SideTotals t;
    for (std::size_t row = from; row < to; ++row) {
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

} // namespace

SideTotals countSide(const Comparison& c, Side side, unsigned threads) {
    const std::size_t n = c.rows.size();
    const std::size_t pieces = piecesFor(n, threads, kRowsPerPiece);
    std::vector<SideTotals> parts(pieces);
    onThreads(pieces, [&](std::size_t p) {
        // Neighbouring pieces share a bound, so no row is missed or counted twice: 10 rows in 3
        // pieces give 0-3, 3-6 and 6-10. Each piece writes only its own element of parts, which
        // needs no lock.
        parts[p] = countRows(c, side, n * p / pieces, n * (p + 1) / pieces);
    });
    SideTotals t;
    for (const SideTotals& part : parts) {
        t.fileCount += part.fileCount;
        t.totalBytes += part.totalBytes;
        t.selCount += part.selCount;
        t.selBytes += part.selBytes;
    }
    return t;
}

// Call it only when a mark really changes: the counters are unsigned, and unmarking a file that
// was not counted would wrap them.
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
