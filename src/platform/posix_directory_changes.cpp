#include "platform/directory_changes.h"

#include "platform/posix_descriptor.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <sys/inotify.h>
#include <unistd.h>

namespace quillfen {

namespace {

// Writes in place (IN_MODIFY) too: a file rewritten under its name moves no entry.
constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB |
                                IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                IN_ONLYDIR | IN_EXCL_UNLINK;

class InotifyChanges final : public DirectoryChanges {
public:
    InotifyChanges() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

    int readyDescriptor() const override { return fd_.get(); }

    void watch(std::size_t slot, const std::string& directory) override {
        int& wd = wd_[slot];
        if (wd >= 0 && fd_.get() >= 0)
            ::inotify_rm_watch(fd_.get(), wd);
        wd = -1;
        if (fd_.get() < 0 || directory.empty())
            return;
        wd = ::inotify_add_watch(fd_.get(), directory.c_str(), kMask);
        // Both sides on one inode is refused by the comparison; a second watch would only
        // share the first one's descriptor.
        if (wd >= 0 && wd == wd_[kSlots - 1 - slot])
            wd = -1;
    }

    bool watching(std::size_t slot) const override { return wd_[slot] >= 0; }

    bool takeChanges() override {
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
                // An overflow names no watch: either side may have changed.
                if (e->mask & IN_Q_OVERFLOW)
                    seen = true;
                else if (e->wd >= 0 && (e->wd == wd_[0] || e->wd == wd_[1]))
                    seen = true;
                // A directory that is gone ends its watch (IN_IGNORED follows); the refresh
                // finds it gone and reports it.
                if (e->mask & IN_IGNORED)
                    for (int& wd : wd_)
                        if (wd == e->wd)
                            wd = -1;
            }
        }
        return seen;
    }

private:
    posix::Fd fd_;
    std::array<int, kSlots> wd_{-1, -1};
};

} // namespace

std::unique_ptr<DirectoryChanges> makeDirectoryChanges() {
    return std::make_unique<InotifyChanges>();
}

} // namespace quillfen
