// How a grid cell is drawn: its difference colours, its alignment and its hint, decided
// anew at every paint from the cells of both sides.
#pragma once

#include "compare/formats.h"
#include "compare/rows.h"
#include "prefs/settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillfen {

// Rows of the grid logic are data-row indices of the Comparison, as in
// SideState::currentRow; the header row is kHeaderRow.
inline constexpr int kHeaderRow = -1;

inline constexpr WinColor kSilver = 0x00C0C0C0; // the ground of colCheck

// A colour left empty keeps the one the grid chose (window, header or highlight).
struct CellColors {
    std::optional<WinColor> foreground;
    std::optional<WinColor> background;
    bool operator==(const CellColors&) const = default;
};

// What the colours of a cell of `side` tell of the other side's copy of its file. Reads the
// entries of both sides and compares them as their shown texts would compare, without
// building the texts. ContentsDiffer is the name of a pair of equal size whose bytes
// Compare Contents read and found different: in the size colours, and marked.
enum class CellDifference { None, SizeDiffers, Newer, Older, ContentsDiffer };
CellDifference cellDifference(const Comparison& c, Side side, int row, Column col);

// The same in words, for those who cannot see the colours: "size differs", "newer",
// "older", "contents differ"; empty for none.
std::string_view differenceText(CellDifference d);

// The colours of one cell of `side`.
CellColors cellColor(const Comparison& c, Side side, int row, Column col, const Settings& s);

enum class CellAlignment { Left, Right, Center };

CellAlignment cellAlignment(int row, Column col);

inline constexpr int kHintMargin = 3; // a text this close to the column's width gets a hint
inline constexpr int kHintDrop = 6;   // the hint stands this far below the cell's bottom

// The hint of a cell: its whole text when that is wider than the column minus the margin
// (textWidth measured in the grid's font); empty for no hint. Names and sizes get hints:
// the columns keep their widths, so a long name or a size of nine digits and more is cut.
std::string gridHint(Column col, std::string_view cellText, int textWidth, int columnWidth);

} // namespace quillfen
