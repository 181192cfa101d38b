// What the user changes while a comparison is read off the window's thread: the file
// patterns typed, each list's open and highlighted directory. The comparison's rows
// must not undo them when they arrive, so they are put back over what it shows.
#pragma once

#include "compare/workspace.h"

#include <string>

namespace quillfen {

struct UserControls {
    std::string fileSpec;
    PerSide<std::string> open, highlighted;
    bool operator==(const UserControls&) const = default;
};

UserControls userControls(const Workspace& ws);

// Which controls are the user's own again.
struct KeptControls {
    bool fileSpec = false;
    PerSide<bool> list{false, false};
};

// After the rows were applied: the controls the user changed between `atBegin` (as the
// read began) and `beforeApply` get back what the user left in them.
KeptControls keepUserControls(Workspace& ws, const UserControls& atBegin,
                              const UserControls& beforeApply);

} // namespace quillfen
