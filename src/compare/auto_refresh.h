// Refresh Automatically's rules, apart from the window that schedules it: when a refresh
// is due, what each side watches, and when it gives up on a side and whether that is news
// to say or was said already. A refresh itself is a ComparisonKind::Refresh run.
#pragma once

#include "compare/compare.h"
#include "compare/comparison_pipeline.h"
#include "compare/refresh_schedule.h"
#include "compare/refresh_watch.h"
#include "compare/workspace.h"
#include "platform/directory_reader.h"
#include "platform/prompter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillfen {

// What the window does after a step: stop watching these sides (until the next
// comparison), then show the messages.
struct RefreshStep {
    PerSide<bool> unwatch{};
    std::vector<Message> messages;
};

class AutoRefresh {
public:
    // Turned on over this workspace: every side may be reported again, and a side the shown
    // rows could not be read from is not watched. Returns the directories to watch.
    PerSide<std::string> started(const Workspace& ws);
    // Turned off: nothing is pending.
    void stopped() { schedule_.read(); }

    // The directories each side watches of these: none for a side given up on.
    PerSide<std::string> watchedOf(const PerSide<std::string>& directories) const;
    // The watches as just made: what cannot be watched is said once.
    std::optional<Message> watchesMade(const PerSide<SideWatch>& made) {
        return reports_.noted(made);
    }

    // A change was seen; when the refresh is due; whether one is.
    void changed(std::int64_t nowMs) { schedule_.changed(nowMs); }
    std::optional<std::int64_t> dueAt() const { return schedule_.dueAt(); }
    bool pending() const { return schedule_.pending(); }

    // A comparison other than a refresh begins (F5, Swap Sides, after a command): each side
    // is tried and watched again.
    void comparisonBegins();
    // Any comparison's read begins: every change seen so far is in it.
    void readBegins() { schedule_.read(); }
    // Its rows are shown: a side it could not read said so itself, and is given up on.
    RefreshStep comparisonShown(const Workspace& ws);

    // The refresh's check refused: the same directory on both sides gives up on both; a
    // directory that cannot be opened is awaited, the rows stay.
    RefreshStep refused(const CompareCheck& check, const Workspace& ws, DirectoryReader& reader);
    // Its read failed with this text: the rows stay, the failing sides are awaited.
    RefreshStep failed(const std::string& text, const Workspace& ws, DirectoryReader& reader);
    // Its rows are shown: a side it could not read is given up on, and said once; a side it
    // could read is news again if it fails later.
    RefreshStep shown(const ComparisonShown& shown);

private:
    RefreshStep giveUp(std::optional<Side> side, const Message& message); // none: both

    PerSide<bool> said_{}; // this side's failure is reported
    PerSide<bool> held_{}; // and the side is unwatched until a comparison
    WatchReports reports_;
    RefreshSchedule schedule_;
};

} // namespace quillfen
