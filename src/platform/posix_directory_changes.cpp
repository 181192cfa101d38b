#include "platform/directory_changes.h"

#include "platform/posix_descriptor.h"
#include "platform/posix_volume_traits.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <linux/magic.h>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <utility>

namespace quillfen {

namespace {

// Writes in place (IN_MODIFY) too: a file rewritten under its name moves no entry.
constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB |
                                IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                IN_ONLYDIR | IN_EXCL_UNLINK;
// An ancestor of a directory that is gone: only the name on the way back to it matters.
constexpr std::uint32_t kAwaitMask =
    IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Events that concern the watched directory itself, not one of its entries.
constexpr std::uint32_t kSelfMask = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
// Past this many names a whole read costs no more than reading each again.
constexpr std::size_t kMostNames = 100000;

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
        // Another directory (or none): nothing seen so far tells what changed in it.
        if (wd != wd_ || !awaited.empty())
            lostTrack();
        wd_ = wd;
        asked_ = directory;
        awaited_ = std::move(awaited);
        trusted_ = wd_ >= 0 && awaited_.empty() && eventsReliable(directory);
        return err;
    }

    // The directory last asked for, watched or awaited.
    const std::string& asked() const { return asked_; }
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
                if (concerns(*e)) {
                    seen = true;
                    note(*e);
                }
                // A directory that is gone ends its watch (IN_IGNORED follows); the refresh
                // finds it gone and watches again.
                if ((e->mask & IN_IGNORED) && e->wd == wd_)
                    wd_ = -1, awaited_.clear();
            }
        }
        return seen;
    }

    ChangedNames takeNames() {
        ChangedNames out{std::exchange(names_, {}), everything_ || !trusted_};
        everything_ = false;
        return out;
    }

private:
    // What one event says changed. Its name is the entry's: inotify gives the bytes the
    // directory holds, whatever they are.
    void note(const inotify_event& e) {
        // The directory's own attributes (e.len == 0) may decide whether it can be read.
        if ((e.mask & (IN_Q_OVERFLOW | kSelfMask)) != 0 || !awaited_.empty() || e.len == 0) {
            lostTrack();
            return;
        }
        if (everything_)
            return;
        if (names_.size() >= kMostNames) {
            lostTrack();
            return;
        }
        names_.emplace_back(e.name);
    }
    void lostTrack() {
        everything_ = true;
        names_.clear();
        names_.shrink_to_fit();
    }
    // Whether the volume of the directory reports every change to it: by the mount's type
    // where the mount table names it, and by the file system's own magic number, which
    // holds where the device number is not the mount's (a btrfs subvolume).
    static bool eventsReliable(const std::string& directory) {
        struct stat st;
        struct statfs fs;
        if (::stat(directory.c_str(), &st) != 0 || ::statfs(directory.c_str(), &fs) != 0)
            return false;
        static constexpr unsigned long kServedElsewhere[] = {
            FUSE_SUPER_MAGIC, NFS_SUPER_MAGIC,  SMB_SUPER_MAGIC,  CIFS_SUPER_MAGIC,
            SMB2_SUPER_MAGIC, V9FS_MAGIC,       CEPH_SUPER_MAGIC, AFS_SUPER_MAGIC,
            CODA_SUPER_MAGIC, OCFS2_SUPER_MAGIC};
        for (const unsigned long magic : kServedElsewhere)
            if (static_cast<unsigned long>(fs.f_type) == magic)
                return false;
        return posix::volumeTraits(st.st_dev).reliableEvents;
    }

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
    std::string asked_;
    std::string awaited_;            // the name in the watched ancestor on the way to the directory
    std::vector<std::string> names_; // named by the changes since the names were taken
    // Changes may have been missed since then; a slot starts so: what came before its
    // watch is unknown.
    bool everything_ = true;
    bool trusted_ = false; // its volume reports every change
};

// New watches made on a slot of their own each, away from the slots in use.
class NewWatches final : public SlowWatches {
public:
    static constexpr std::size_t kSlots = DirectoryChanges::kSlots;

    NewWatches(const void* owner, const std::array<std::optional<std::string>, kSlots>& directories)
        : owner_(owner), directories_(directories) {}

    void make() override {
        for (std::size_t i = 0; i < made_.size(); ++i) {
            if (!directories_[i])
                continue;
            made_[i] = std::make_unique<Slot>();
            errors_[i] = made_[i]->watch(*directories_[i]);
            // What is queued by now the reading that follows covers.
            (void)made_[i]->takeChanges();
        }
        done_ = true;
    }

    bool madeFor(const void* owner) const { return owner == owner_ && done_; }
    std::unique_ptr<Slot>& made(std::size_t i) { return made_[i]; }
    std::error_code error(std::size_t i) const { return errors_[i]; }

private:
    const void* owner_;
    std::array<std::optional<std::string>, kSlots> directories_;
    std::array<std::unique_ptr<Slot>, kSlots> made_;
    std::array<std::error_code, kSlots> errors_;
    std::atomic<bool> done_{false};
};

class InotifyChanges final : public DirectoryChanges {
public:
    InotifyChanges() : epoll_(::epoll_create1(EPOLL_CLOEXEC)) {
        if (epoll_.get() < 0)
            return;
        for (const Slot& s : slots_)
            listenTo(s);
    }

    int readyDescriptor() const override {
        return slots_[0].fd() < 0 && slots_[1].fd() < 0 ? -1 : epoll_.get();
    }

    std::error_code watch(std::size_t slot, const std::string& directory) override {
        if (epoll_.get() < 0)
            return {epollError_, std::system_category()};
        return slots_[slot].watch(directory);
    }

    // A new watch costs the kernel a walk over every entry of the directory it holds in
    // memory, a tenth of a second at a million.
    std::array<std::error_code, kSlots>
    watchBoth(const std::array<std::string, kSlots>& directories) override {
        swapIfSwapped(directories);
        return DirectoryChanges::watchBoth(directories);
    }

    // A slot asked again for its directory, or for none, is watched at once: the system
    // keeps the watch it has.
    WatchPlan planBoth(const std::array<std::string, kSlots>& directories) override {
        swapIfSwapped(directories);
        WatchPlan plan;
        std::array<std::optional<std::string>, kSlots> slow;
        bool anySlow = false;
        for (std::size_t slot = 0; slot < kSlots; ++slot) {
            if (epoll_.get() >= 0 && !directories[slot].empty() &&
                slots_[slot].asked() != directories[slot]) {
                slow[slot] = directories[slot];
                anySlow = true;
            } else {
                plan.errors[slot] = watch(slot, directories[slot]);
            }
        }
        if (anySlow)
            plan.slow = std::make_shared<NewWatches>(this, slow);
        return plan;
    }

    std::array<std::optional<std::error_code>, kSlots> install(SlowWatches& slow) override {
        std::array<std::optional<std::error_code>, kSlots> out;
        auto* made = dynamic_cast<NewWatches*>(&slow);
        if (made == nullptr || !made->madeFor(this))
            return out;
        for (std::size_t slot = 0; slot < kSlots; ++slot) {
            std::unique_ptr<Slot>& fresh = made->made(slot);
            if (!fresh)
                continue;
            if (slots_[slot].fd() >= 0)
                ::epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, slots_[slot].fd(), nullptr);
            slots_[slot] = std::move(*fresh);
            fresh.reset(); // closes the slot's old descriptor, and its watch with it
            listenTo(slots_[slot]);
            out[slot] = made->error(slot);
        }
        return out;
    }

    bool watching(std::size_t slot) const override { return slots_[slot].watching(); }
    bool awaiting(std::size_t slot) const override { return slots_[slot].awaiting(); }

    bool takeChanges() override {
        bool seen = false;
        for (Slot& s : slots_)
            seen = s.takeChanges() || seen;
        return seen;
    }

    ChangedNames takeNames(std::size_t slot) override { return slots_[slot].takeNames(); }

private:
    // Swapped sides: the slots change places with their watches and what those have seen,
    // instead of each watching anew.
    void swapIfSwapped(const std::array<std::string, kSlots>& directories) {
        static_assert(kSlots == 2);
        if (directories[0] != directories[1] && slots_[0].asked() == directories[1] &&
            slots_[1].asked() == directories[0])
            std::swap(slots_[0], slots_[1]);
    }

    void listenTo(const Slot& s) {
        if (epoll_.get() < 0 || s.fd() < 0)
            return;
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = s.fd();
        ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, s.fd(), &ev);
    }

    std::array<Slot, kSlots> slots_;
    posix::Fd epoll_;
    int epollError_ = epoll_.get() < 0 ? errno : 0;
};

} // namespace

std::unique_ptr<DirectoryChanges> makeDirectoryChanges() {
    return std::make_unique<InotifyChanges>();
}

} // namespace quillfen
