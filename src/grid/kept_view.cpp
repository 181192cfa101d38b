/*
 * Carries marks, current rows, the active side and the top row over to a comparison whose rows
 * have changed. keepView copies them out while the old rows still stand; restoreView then finds
 * those rows again by file name, since their indices may have shifted.
 */
#include "grid/kept_view.h"

#include <optional>
#include <string_view>
#include <unordered_map>

namespace quillfen {

namespace {

using RowsByName = PerSide<std::unordered_map<std::string_view, int>>;

// The keys are views of names held by `c`, so its rows must stay unchanged while the index is
// used.
RowsByName indexNewRows(const Comparison& c) {
    RowsByName by;
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        for (const Side s : kBothSides)
            if (c.hasFile(s, r))
                by[s].emplace(c.nameAt(s, r), int(r));
    return by;
}

// A row is found by either of its names: a file that gained or lost its partner is the
// same row to the user.
std::optional<int> findRow(const RowsByName& by, const KeptRow& row) {
    // When a pair has split into two rows, the left name decides.
    for (const Side s : kBothSides) {
        if (row.name[s].empty())
            continue;
        const auto it = by[s].find(row.name[s]);
        if (it != by[s].end())
            return it->second;
    }
    return std::nullopt;
}

int followRow(const RowsByName& by, const KeptView& kept, int oldRow) {
    const int n = int(kept.rows.size());
    if (oldRow < 0 || n == 0)
        return oldRow < 0 ? oldRow : 0;
    // A vanished row gives way to the next surviving one below, then to the nearest above: from
    // row 1 of a, b, c, d with b and c gone, d is found; with d gone too, a.
    for (int r = std::min(oldRow, n - 1); r < n; ++r)
        if (const auto found = findRow(by, kept.rows[std::size_t(r)]))
            return *found;
    for (int r = std::min(oldRow, n - 1) - 1; r >= 0; --r)
        if (const auto found = findRow(by, kept.rows[std::size_t(r)]))
            return *found;
    return 0;
}

} // namespace

KeptView keepView(const Workspace& ws, int topRow) {
    KeptView k;
    const Comparison& c = ws.comparison;
    k.rows.resize(c.rows.size());
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        for (const Side s : kBothSides) {
            if (c.hasFile(s, r))
                k.rows[r].name[s] = std::string(c.nameAt(s, r));
            k.rows[r].mark[s] = c.marked(s, r);
        }
    k.currentRow = {ws.side(Side::Left).currentRow, ws.side(Side::Right).currentRow};
    k.topRow = topRow;
    k.activeSide = ws.activeSide;
    return k;
}

int restoreView(Workspace& ws, const KeptView& kept) {
    Comparison& c = ws.comparison;
    const RowsByName by = indexNewRows(c);
    // Marks are only added, each on its own side; those the new comparison already has stay.
    for (const KeptRow& row : kept.rows)
        for (const Side s : kBothSides) {
            if (!row.mark[s] || row.name[s].empty())
                continue;
            const auto it = by[s].find(row.name[s]);
            if (it != by[s].end())
                c.setMark(s, std::size_t(it->second), true);
        }
    for (const Side s : kBothSides)
        ws.side(s).currentRow = followRow(by, kept, kept.currentRow[s]);
    ws.activeSide = kept.activeSide;
    // The totals depend on the marks, so this comes after them.
    for (const Side s : kBothSides)
        ws.ShowSideTotals(s);
    return std::max(0, followRow(by, kept, kept.topRow));
}

} // namespace quillfen
