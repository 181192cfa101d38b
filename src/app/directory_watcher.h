// Watches the two compared directories with inotify and says when either changed: an
// entry made, written, changed, moved or removed, the directory itself gone, or more
// changes than the kernel could queue. It tells no more than that: a refresh reads both
// directories whole.
#pragma once

#include "compare/side.h"

#include <QObject>

#include <array>
#include <string>

class QSocketNotifier;

namespace quillfen {

class DirectoryWatcher final : public QObject {
    Q_OBJECT
public:
    explicit DirectoryWatcher(QObject* parent = nullptr);
    ~DirectoryWatcher() override;

    // Watches `directory` for the side in place of what it watched; an empty path, or
    // one that cannot be watched, leaves the side unwatched.
    void watch(Side side, const std::string& directory);
    void unwatch(Side side) { watch(side, {}); }
    bool watching(Side side) const { return wd_[side] >= 0; }
    // Reads and drops every change queued so far: a reading that starts now covers them.
    void discardPending();

signals:
    void changed();

private:
    void readEvents(bool report);

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    PerSide<int> wd_{-1, -1};
};

} // namespace quillfen
