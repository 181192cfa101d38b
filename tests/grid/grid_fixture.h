// Comparisons built row by row for the grid tests: each row names the file of either
// side (or none) with its size and DOS time, and the true time of a date outside the
// DOS range.
#pragma once

#include "compare/pairing.h"
#include "compare/rows.h"
#include "compare/workspace.h"
#include "support/listed_file.h"

#include <optional>
#include <string>
#include <vector>

namespace quillfen::test {

struct FileSpec {
    std::string name;
    std::uint64_t size = 10;
    DosDateTime time = packDos({2001, 1, 1, 10, 0, 0});
    std::int64_t outOfRange = 0; // the true time when `time` is kNoDosDate ("N/A")
};

struct RowSpec {
    std::optional<FileSpec> left;
    std::optional<FileSpec> right;
};

// Rows exactly as given (a blank side faces the other side's file).
inline Comparison comparisonOf(const std::vector<RowSpec>& rows) {
    Comparison c;
    c.rows.clear();
    for (const RowSpec& r : rows) {
        ComparisonRow row;
        const PerSide<const std::optional<FileSpec>*> sides{&r.left, &r.right};
        for (const Side s : kBothSides) {
            const auto& f = *sides[s];
            if (!f)
                continue;
            row.entry[s] = std::int32_t(c.side(s).size());
            c.side(s).add(listedFile(f->name, f->size, f->time, f->outOfRange));
        }
        c.rows.push_back(row);
    }
    if (c.rows.empty())
        c.rows.push_back({});
    return c;
}

// A workspace after a comparison of these rows: totals counted, left grid active.
inline Workspace workspaceOf(const std::vector<RowSpec>& rows) {
    Workspace ws;
    ws.comparison = comparisonOf(rows);
    ws.compared = true;
    for (const Side s : kBothSides) {
        ws.side(s).currentRow = 0;
        ws.ShowSideTotals(s);
    }
    return ws;
}

// The match key of a row, from whichever side holds a file.
inline std::string rowKey(const Comparison& c, std::size_t row) {
    return matchKey(c.nameAt(c.hasFile(Side::Left, row) ? Side::Left : Side::Right, row));
}

} // namespace quillfen::test
