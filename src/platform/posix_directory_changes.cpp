#include "platform/directory_changes.h"

#include "platform/posix_descriptor.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace quillfen {

namespace {

// Writes in place (IN_MODIFY) too: a file rewritten under its name moves no entry.
constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB |
                                IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                IN_ONLYDIR | IN_EXCL_UNLINK;
// An ancestor of a directory that is gone: only the name on the way back to it matters.
constexpr std::uint32_t kAwaitMask =
    IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

std::error_code lastError() {
    return {errno, std::system_category()};
}

// The parent of an absolute or relative path, and the name in it; "" when there is none.
std::pair<std::string, std::string> splitLast(const std::string& path) {
    std::size_t end = path.size();
    while (end > 1 && path[end - 1] == '/')
        --end;
    const std::size_t cut = path.rfind('/', end - 1);
    if (cut == std::string::npos || end <= 1)
        return {{}, {}};
    return {cut == 0 ? "/" : path.substr(0, cut), path.substr(cut + 1, end - cut - 1)};
}

// One inotify instance per slot: the two sides never share a watch descriptor, so that
// swapping them, or one side's directory being an ancestor the other awaits, cannot end
// or change the other's watch.
class Slot {
public:
    Slot()
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), initError_(fd_.get() < 0 ? errno : 0) {}

    int fd() const { return fd_.get(); }

    std::error_code watch(const std::string& directory) {
        if (fd_.get() < 0)
            return {initError_, std::system_category()};
        int wd = -1;
        std::string awaited;
        std::error_code err;
        if (!directory.empty()) {
            wd = ::inotify_add_watch(fd_.get(), directory.c_str(), kMask);
            if (wd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
                // Gone: the nearest ancestor that is there waits for the way back.
                std::string path = directory;
                for (;;) {
                    auto [parent, name] = splitLast(path);
                    if (parent.empty()) {
                        err = std::make_error_code(std::errc::no_such_file_or_directory);
                        break;
                    }
                    wd = ::inotify_add_watch(fd_.get(), parent.c_str(), kAwaitMask);
                    if (wd >= 0) {
                        awaited = std::move(name);
                        break;
                    }
                    if (errno != ENOENT && errno != ENOTDIR) {
                        err = lastError();
                        break;
                    }
                    path = std::move(parent);
                }
            } else if (wd < 0) {
                err = lastError();
            }
        }
        // The same inode keeps its descriptor (the mask is replaced); any other is let go.
        if (wd_ >= 0 && wd_ != wd)
            ::inotify_rm_watch(fd_.get(), wd_);
        wd_ = wd;
        awaited_ = std::move(awaited);
        return err;
    }

    bool watching() const { return wd_ >= 0 && awaited_.empty(); }
    bool awaiting() const { return wd_ >= 0 && !awaited_.empty(); }

    bool takeChanges() {
        if (fd_.get() < 0)
            return false;
        alignas(inotify_event) char buffer[64 * 1024];
        bool seen = false;
        for (;;) {
            const ssize_t n = ::read(fd_.get(), buffer, sizeof buffer);
            if (n <= 0) {
                if (n < 0 && errno == EINTR)
                    continue;
                break;
            }
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + e->len);
                seen = seen || concerns(*e);
                // A directory that is gone ends its watch (IN_IGNORED follows); the refresh
                // finds it gone and watches again.
                if ((e->mask & IN_IGNORED) && e->wd == wd_)
                    wd_ = -1, awaited_.clear();
            }
        }
        return seen;
    }

private:
    bool concerns(const inotify_event& e) const {
        // An overflow names no watch: the directory may have changed.
        if (e.mask & IN_Q_OVERFLOW)
            return true;
        if (e.wd < 0 || e.wd != wd_)
            return false;
        if (awaited_.empty() || (e.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)))
            return true;
        return e.len > 0 && std::string_view(e.name) == awaited_;
    }

    posix::Fd fd_;
    int initError_;
    int wd_ = -1;
    std::string awaited_; // the name in the watched ancestor on the way to the directory
};

class InotifyChanges final : public DirectoryChanges {
public:
    InotifyChanges() : epoll_(::epoll_create1(EPOLL_CLOEXEC)) {
        if (epoll_.get() < 0)
            return;
        for (const Slot& s : slots_) {
            if (s.fd() < 0)
                continue;
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.fd = s.fd();
            ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, s.fd(), &ev);
        }
    }

    int readyDescriptor() const override {
        return slots_[0].fd() < 0 && slots_[1].fd() < 0 ? -1 : epoll_.get();
    }

    std::error_code watch(std::size_t slot, const std::string& directory) override {
        if (epoll_.get() < 0)
            return {epollError_, std::system_category()};
        return slots_[slot].watch(directory);
    }

    bool watching(std::size_t slot) const override { return slots_[slot].watching(); }
    bool awaiting(std::size_t slot) const override { return slots_[slot].awaiting(); }

    bool takeChanges() override {
        bool seen = false;
        for (Slot& s : slots_)
            seen = s.takeChanges() || seen;
        return seen;
    }

private:
    std::array<Slot, kSlots> slots_;
    posix::Fd epoll_;
    int epollError_ = epoll_.get() < 0 ? errno : 0;
};

} // namespace

std::unique_ptr<DirectoryChanges> makeDirectoryChanges() {
    return std::make_unique<InotifyChanges>();
}

} // namespace quillfen
