#include "app/directory_watcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace quillfen {

namespace {

// Writes in place (IN_MODIFY) too: a file rewritten under its name moves no entry.
constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB |
                                IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                IN_ONLYDIR | IN_EXCL_UNLINK;

} // namespace

DirectoryWatcher::DirectoryWatcher(QObject* parent) : QObject(parent) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        return; // no watches: nothing refreshes by itself, the manual comparison still works
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readEvents(true); });
}

DirectoryWatcher::~DirectoryWatcher() {
    if (fd_ >= 0) {
        notifier_->setEnabled(false);
        ::close(fd_);
    }
}

void DirectoryWatcher::watch(Side side, const std::string& directory) {
    int& wd = wd_[side];
    if (wd >= 0 && fd_ >= 0)
        ::inotify_rm_watch(fd_, wd);
    wd = -1;
    if (fd_ < 0 || directory.empty())
        return;
    wd = ::inotify_add_watch(fd_, directory.c_str(), kMask);
    // Both sides on one inode is refused by the comparison; a second watch would only
    // share the first one's descriptor.
    const int theirs = wd_[other(side)];
    if (wd >= 0 && wd == theirs)
        wd = -1;
}

void DirectoryWatcher::discardPending() {
    if (fd_ >= 0)
        readEvents(false);
}

void DirectoryWatcher::readEvents(bool report) {
    alignas(inotify_event) char buffer[64 * 1024];
    bool seen = false;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            break;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + e->len);
            // An overflow names no watch: either side may have changed.
            if (e->mask & IN_Q_OVERFLOW)
                seen = true;
            else if (e->wd >= 0 && (e->wd == wd_.left() || e->wd == wd_.right()))
                seen = true;
            // A directory that is gone ends its watch (IN_IGNORED follows); the refresh
            // finds it gone and reports it.
            if (e->mask & IN_IGNORED)
                for (int& wd : wd_)
                    if (wd == e->wd)
                        wd = -1;
        }
    }
    if (seen && report)
        emit changed();
}

} // namespace quillfen
