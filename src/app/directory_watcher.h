// Watches the two compared directories and says, from the event loop, when either changed
// (platform/directory_changes.h says what counts as a change).
#pragma once

#include "compare/side.h"
#include "platform/directory_changes.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <system_error>

class QSocketNotifier;

namespace quillfen {

class DirectoryWatcher final : public QObject {
    Q_OBJECT
public:
    DirectoryWatcher(std::unique_ptr<DirectoryChanges> changes, QObject* parent = nullptr);
    ~DirectoryWatcher() override;

    // Watches `directory` for the side in place of what it watched, or awaits its return
    // when it is not there; an empty path leaves the side unwatched. The error says why
    // the side watches nothing.
    std::error_code watch(Side side, const std::string& directory);
    // Both sides at once; sides given each other's directories keep their watches.
    PerSide<std::error_code> watchBoth(const PerSide<std::string>& directories);
    // As watchBoth, except that a side whose watch would be new keeps what it watched
    // until the plan's slow part, made on any thread, is installed here.
    struct Plan {
        PerSide<std::error_code> errors; // of the sides watched at once
        std::shared_ptr<SlowWatches> slow;
    };
    Plan planBoth(const PerSide<std::string>& directories);
    PerSide<std::optional<std::error_code>> install(SlowWatches& slow);
    void unwatch(Side side) { (void)watch(side, {}); }
    bool watching(Side side) const;
    bool awaiting(Side side) const;
    // Reads and drops every change queued so far: a reading that starts now covers them.
    void discardPending() { (void)takeChanges(); }
    // Takes every change queued so far, and what they named on each side since the last
    // time: a reading that starts now covers them.
    PerSide<ChangedNames> takeChanges();

signals:
    void changed();

private:
    std::unique_ptr<DirectoryChanges> changes_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace quillfen
