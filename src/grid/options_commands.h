// The Options menu's time tolerance and Swap Sides over the workspace: what each changes,
// what it reads again, and how the marks and the current row come through.
#pragma once

#include "compare/compare.h"
#include "compare/comparison_pipeline.h"
#include "compare/workspace.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"
#include "prefs/options.h"

#include <optional>
#include <string>

namespace quillfen {

// What choosing a tolerance asks of the window.
struct ToleranceChoice {
    bool compareAgain = false;        // the rows the filter keeps depend on it
    std::optional<Message> notStored; // shown after that comparison: the choice still holds
};

// The tolerance becomes the options' and the comparison's at once. A new choice is stored
// before anything is compared, so that a comparison that fails cannot lose it.
ToleranceChoice chooseTolerance(Workspace& ws, Options& options, SettingsStore& store,
                                TimeTolerance tolerance);

// What switching Compare Contents asks of the window.
struct ContentsChoice {
    bool startPass = false;           // read the pairs of the shown comparison now
    bool compareAgain = false;        // pairs the filter let go come back only with a new read
    std::optional<Message> notStored; // the choice still holds until the program ends
};

// Stored first, as the tolerance is. On: the shown comparison's pairs are read. Off: the
// verdicts go at once (a pass under way has its results refused); where the filter of the
// shown rows let pairs of the same bytes go, the comparison runs again.
ContentsChoice chooseCompareContents(Workspace& ws, Options& options, SettingsStore& store,
                                     bool on);

// What Swap Sides does. Before a comparison, each list opens the directory highlighted in
// the other and the two are compared; after one, what was compared (the listed
// directories, the file patterns they were read with) is read again with the sides
// exchanged, by a ComparisonKind::Swapped run of this request.
struct SwapSidesPlan {
    std::optional<PerSide<std::string>> openLists;
    std::optional<CompareRequest> request;
};
SwapSidesPlan planSwapSides(const Workspace& ws);

} // namespace quillfen
