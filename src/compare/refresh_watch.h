// What Refresh Automatically watches and what it says about it: the directories the shown
// rows were read from, followed wherever a comparison or Swap Sides takes them; a side it
// cannot watch is reported once, and the menu item tells of it for as long as it lasts.
#pragma once

#include "compare/workspace.h"
#include "platform/prompter.h"
#include "platform/ui_text.h"

#include <optional>
#include <string>
#include <system_error>

namespace quillfen {

inline constexpr const char* kRefreshCaption = QF_TR_NOOP("Menu", "&Refresh Automatically");

// The directories a refresh reads and watches: the listed ones, once a comparison ran.
PerSide<std::string> refreshDirectories(const Workspace& ws);

// How a side's watch came out when it was made.
struct SideWatch {
    std::string directory;
    std::error_code error; // why nothing is watched; none when it is watched
};

// Says once that a side cannot be watched: again only after it could be, or for another
// directory or reason.
class WatchReports {
public:
    // The sides' watches as just made: one message naming each side newly unwatchable.
    std::optional<Message> noted(const PerSide<SideWatch>& sides);
    void forget() { reported_ = {}; }

private:
    PerSide<std::optional<SideWatch>> reported_;
};

// The menu item's caption: it names the sides that are not watched while it is on.
std::string refreshMenuCaption(bool on, const PerSide<bool>& notWatched);

} // namespace quillfen
