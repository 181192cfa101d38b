// What a refresh keeps of the view: the marks, each side's current row and the top row,
// carried by the files' names from the old rows to the new ones.
#pragma once

#include "compare/workspace.h"

#include <string>
#include <vector>

namespace quillfen {

struct KeptRow {
    PerSide<std::string> name; // each side's name bytes; empty on a blank side
    PerSide<bool> mark{false, false};
};

struct KeptView {
    std::vector<KeptRow> rows;
    PerSide<int> currentRow{0, 0}; // -1: the header
    int topRow = 0;
    Side activeSide = Side::Left;
};

KeptView keepView(const Workspace& ws, int topRow);

// Puts the kept view onto the workspace's new rows: a mark stays on the file of its name
// on its side; the current row and the top row follow their row, or the nearest kept row
// after it (before it at the end) when it is gone. Returns the top row to show. The side
// totals are counted again.
int restoreView(Workspace& ws, const KeptView& kept);

} // namespace quillfen
