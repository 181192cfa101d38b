// The marks of the data rows and the active list: which grid the commands act on, how a
// click or Space changes a mark, when the context menu opens and what it enables.
#pragma once

#include "compare/workspace.h"
#include "grid/cell_colors.h"

#include <array>

namespace quillfen {

// A grid received the input focus: it becomes the active list, and the other grid's
// current row goes to the header so that none of its data rows is highlighted.
void enterGrid(Workspace& ws, Side side);

// Data rows carry a check box from the first comparison on; before it the one
// placeholder row has none.
bool hasCheckBox(const Workspace& ws, int row);

// A left press on a cell of `side`, after the grid took the focus: a check box flips,
// a data row becomes current, a blank row never stays marked. The side's totals follow
// each flip by the one file it marks or unmarks; they are kept equal to a full recount,
// so the window shows them after any cell's click (the header included).
void clickCell(Workspace& ws, Side side, int row, Column col);

// Space in the active list flips the mark of its current row like a click on its box;
// false when there is no box to flip (the header is current).
bool toggleCurrentMark(Workspace& ws);

enum class MouseButton { Left, Right, Middle };

// Whether a press of `button` in the grid of `side` (already the active list) opens the
// context menu: only the right button, and only while the current row holds a file.
// The menu acts on the current row; the press does not move it.
bool popupOpens(const Workspace& ws, Side side, MouseButton button);

// "Chec&k Content" is enabled when the current row of the active list pairs two files
// of one name and one size.
bool checkContentEnabled(const Workspace& ws);

// The active-list marker shown in the colCheck header of the active list: a red tick,
// its silver ground ('.') transparent.
inline constexpr int kMarkerWidth = 13;
inline constexpr int kMarkerHeight = 16;
inline constexpr WinColor kMarkerColor = 0x000000FF; // red
extern const std::array<const char*, kMarkerHeight> kActiveMarker;

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// Centred across the cell, 1 pixel below its top edge.
inline Point markerOrigin(int cellLeft, int cellTop, int cellWidth) {
    return {cellLeft + (cellWidth - kMarkerWidth) / 2, cellTop + 1};
}

// The hint's place: the cell's left edge, kHintDrop below its bottom edge.
inline Point hintOrigin(int cellLeft, int cellBottom) {
    return {cellLeft, cellBottom + kHintDrop};
}

} // namespace quillfen
