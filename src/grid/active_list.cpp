#include "grid/active_list.h"

namespace quillfen {

const std::array<const char*, kMarkerHeight> kActiveMarker = {
    ".............", //
    ".............", //
    ".............", //
    "...........R.", //
    "..........RR.", //
    ".........RRR.", //
    "R.......RRR..", //
    "RR.....RRR...", //
    "RRR...RRR....", //
    ".RRR.RRR.....", //
    "..RRRRR......", //
    "...RRR.......", //
    "....R........", //
    ".............", //
    ".............", //
    ".............", //
};

namespace {

bool isDataRow(const Workspace& ws, int row) {
    return row >= 0 && std::size_t(row) < ws.comparison.rows.size();
}

// The flip of a check box, and the rule that follows every flip: only a file row keeps
// a mark. The side's totals follow the one file instead of a recount of every row.
void flipMark(Workspace& ws, Side side, int row) {
    Comparison& c = ws.comparison;
    const std::size_t r = std::size_t(row);
    const FileEntry* file = c.fileAt(side, r);
    if (file == nullptr) {
        c.setMark(side, r, false); // flipped on and undone at once
        return;
    }
    const bool marked = !c.marked(side, r);
    c.setMark(side, r, marked);
    followMark(ws.side(side).totals, file->size, marked);
}

} // namespace

void enterGrid(Workspace& ws, Side side) {
    ws.activeSide = side;
    ws.side(ws.otherSide()).currentRow = kHeaderRow;
}

bool hasCheckBox(const Workspace& ws, int row) {
    return ws.compared && isDataRow(ws, row);
}

void clickCell(Workspace& ws, Side side, int row, Column col) {
    if (ws.activeSide != side)
        enterGrid(ws, side);
    if (col == colCheck && hasCheckBox(ws, row))
        flipMark(ws, side, row);
    if (isDataRow(ws, row))
        ws.side(side).currentRow = row;
}

bool toggleCurrentMark(Workspace& ws) {
    const int row = ws.side(ws.activeSide).currentRow;
    if (!hasCheckBox(ws, row))
        return false;
    flipMark(ws, ws.activeSide, row);
    return true;
}

bool popupOpens(const Workspace& ws, Side side, MouseButton button) {
    if (button != MouseButton::Right)
        return false;
    const int row = ws.side(side).currentRow;
    return isDataRow(ws, row) && ws.comparison.hasFile(side, std::size_t(row));
}

bool checkContentEnabled(const Workspace& ws) {
    const int row = ws.side(ws.activeSide).currentRow;
    if (!isDataRow(ws, row))
        return false;
    const Comparison& c = ws.comparison;
    const std::size_t r = std::size_t(row);
    // Two blank sides have equal (empty) keys and sizes, but there is nothing to check.
    const FileEntry* left = c.fileAt(Side::Left, r);
    const FileEntry* right = c.fileAt(Side::Right, r);
    return left != nullptr && right != nullptr && sameMatchKey(c, r) && left->size == right->size;
}

} // namespace quillfen
