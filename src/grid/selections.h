// The commands of the Selections menu: they set the marks of the active list in one
// step, by a rule for each row, and recount its totals.
#pragma once

#include "compare/workspace.h"

#include <array>

namespace quillfen {

enum class SelectionCommand {
    SelectAll,
    UnselectAll,
    ReverseSelection,
    SelectMatching,
    SelectDifferent,
    SelectDifferentSize,
    SelectDifferentDateTime,
    SelectNewer,
    SelectOlder,
};

struct SelectionMenuItem {
    SelectionCommand command;
    const char* name; // the menu item's object name; its caption is in the window's table
};

// The "&Selections" menu, in its order.
extern const std::array<SelectionMenuItem, 9> kSelectionsMenu;

// Walks the data rows of the active side once, gives each its new mark, then
// ShowSideTotals(activeSide). Blank rows are never marked; the other side's marks stay.
void RunSelection(Workspace& ws, SelectionCommand command);

} // namespace quillfen
