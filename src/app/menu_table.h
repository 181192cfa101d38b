// The main menu and the file context menu as data: object names, captions with their
// access letters, and shortcuts.
#pragma once

#include <vector>

namespace quillfen {

struct MenuEntry {
    const char* name = nullptr; // nullptr for a separator, or a heading when it has a caption
    const char* caption = "";
    const char* shortcut = ""; // QKeySequence's portable text, "" for none
    // Its shortcut reaches the menu from a text box, in place of the box's own use of the
    // key. Function keys always do: no box edits with them.
    bool overTextBoxes = false;
};

// Whether a text box leaves this shortcut of an enabled menu item to the menu.
bool passesTextBoxes(const MenuEntry& entry, bool functionKey);

struct MenuDefinition {
    const char* name;
    const char* caption;
    std::vector<MenuEntry> items;
};

const std::vector<MenuDefinition>& mainMenuTable();
const std::vector<MenuEntry>& popupMenuTable();

} // namespace quillfen
