// The one scroll bar between the grids: its range, its steps, and the top row that a
// position stands for. Both grids always show the same top row.
#pragma once

namespace quillfen {

inline constexpr int kScrollSingleStep = 1;
inline constexpr int kScrollPageStep = 5;
inline constexpr int kInitialScrollMaximum = 100; // before the first comparison

struct ScrollRange {
    int minimum = 0;
    int maximum = kInitialScrollMaximum;
    bool operator==(const ScrollRange&) const = default;
};

// What a comparison sets: the data rows that do not fit at once (none when all fit);
// the position goes to 0. Resizing the window later leaves the range alone.
ScrollRange scrollRangeAfterComparison(int dataRows, int fullyVisibleRows);

// A position beyond an end is taken as that end.
int clampPosition(const ScrollRange& range, int position);

// Top rows are data-row indices: position p stands for the p-th data row (the grid's
// row p + 1, under the header), and back.
inline int topRowForPosition(int position) {
    return position;
}

// The thumb after a key release in a grid: the position that stands for the grid's top
// row, kept within the range (a grid that scrolled past it is then brought back).
int thumbPositionForTopRow(const ScrollRange& range, int topRow);

} // namespace quillfen
