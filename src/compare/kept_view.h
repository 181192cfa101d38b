// What a refresh keeps of the view: the marks, each side's current row and the top row,
// carried by the files' names from the old rows to the new ones.
#pragma once

#include "compare/workspace.h"

namespace quillfen {

struct KeptView {
    PerSide<int> currentRow{0, 0}; // -1: the header
    int topRow = 0;
    Side activeSide = Side::Left;
};

KeptView keepView(const Workspace& ws, int topRow);

// Puts the kept view onto the workspace's new rows, read from `old` (the rows the view
// was kept from, with their marks): a mark stays on the file of its name on its side; the
// current row and the top row follow their row, or the nearest kept row after it (before
// it at the end) when it is gone. Returns the top row to show. Both comparisons must be
// in the order a comparison makes its rows (by match key), the new one unmarked with its
// totals counted; the marks put back are added to them.
int restoreView(Workspace& ws, const Comparison& old, const KeptView& kept);
// The same by one walk over both rows, whatever the marks; restoreView looks up a few
// marked rows and the kept rows alone instead, to the same result.
int restoreViewByWalk(Workspace& ws, const Comparison& old, const KeptView& kept);

// Swap Sides: the old rows and the kept view as seen from the other side (the listings,
// each row's files and marks, the current rows and the active list change sides), so that
// restoreView, given the comparison of the swapped directories, puts each mark and the
// current row back with its file. The top row stays.
void mirrorView(Comparison& old, KeptView& kept);

} // namespace quillfen
