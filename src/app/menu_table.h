// The main menu and the file context menu as data: object names, captions with their
// access letters, and shortcuts.
#pragma once

#include <vector>

namespace quillfen {

struct MenuEntry {
    const char* name = nullptr; // nullptr for a separator
    const char* caption = "";
    const char* shortcut = ""; // QKeySequence's portable text, "" for none
};

struct MenuDefinition {
    const char* name;
    const char* caption;
    std::vector<MenuEntry> items;
};

const std::vector<MenuDefinition>& mainMenuTable();
const std::vector<MenuEntry>& popupMenuTable();

} // namespace quillfen
