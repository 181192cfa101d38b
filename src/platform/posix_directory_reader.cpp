#include "platform/directory_reader.h"

#include "platform/posix_cpus.h"
#include "platform/posix_directory_stream.h"
#include "platform/posix_volume_traits.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quillfen {

namespace {

using posix::lastError;

EntryKind kindOf(mode_t mode) {
    if (S_ISREG(mode))
        return EntryKind::RegularFile;
    if (S_ISDIR(mode))
        return EntryKind::Directory;
    return EntryKind::Special;
}

void fill(DirectoryEntry& e, const struct stat& st) {
    e.size = static_cast<std::uint64_t>(st.st_size);
    e.mtimeSeconds = st.st_mtim.tv_sec;
    e.mtimeNanoseconds = static_cast<std::uint32_t>(st.st_mtim.tv_nsec);
    e.mode = st.st_mode;
    e.device = st.st_dev;
    e.inode = st.st_ino;
}

// 0 when the facts are in `e`; ENOENT when the name is gone since readdir saw it; any
// other errno when the directory's entries cannot be looked at (a directory that may be
// read but not searched): then the listing is not complete.
int statEntry(int dirFd, const char* name, unsigned char type, DirectoryEntry& e) {
    struct stat st;
    // No automount: a name that names an automount point is a directory either way.
    if (::fstatat(dirFd, name, &st, AT_NO_AUTOMOUNT) == 0) {
        e.kind = kindOf(st.st_mode);
        fill(e, st);
        // A move acts on a link itself: whether the name was one is part of what was seen.
        struct stat own;
        e.link = type == DT_LNK ||
                 (type == DT_UNKNOWN &&
                  ::fstatat(dirFd, name, &own, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) == 0 &&
                  S_ISLNK(own.st_mode));
        return 0;
    }
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) == 0) {
        // A link whose target cannot be reached is listed with its own facts.
        e.kind = S_ISLNK(st.st_mode) ? EntryKind::Dangling : kindOf(st.st_mode);
        e.link = S_ISLNK(st.st_mode);
        fill(e, st);
        return 0;
    }
    return errno != 0 ? errno : EIO;
}

// Names read from the directory, waiting for their facts. The facts of a batch are
// fetched by whoever takes the next index, so several threads can share one batch.
struct Batch {
    static constexpr std::size_t kSize = 1024;

    std::string names; // each name followed by its NUL
    std::vector<std::uint32_t> offsets;
    std::vector<unsigned char> types; // readdir's d_type of each name
    std::vector<DirectoryEntry> entries;
    std::vector<int> failure; // statEntry's result for each name
    std::atomic<std::size_t> next{0};
    // Kept by FetchHelpers under its mutex: facts fetched so far, threads inside fetch().
    std::size_t done = 0;
    unsigned working = 0;

    Batch() {
        names.reserve(kSize * 32);
        offsets.reserve(kSize);
    }
    std::size_t size() const { return offsets.size(); }
    void add(std::string_view name, unsigned char type) {
        offsets.push_back(static_cast<std::uint32_t>(names.size()));
        types.push_back(type);
        names.append(name);
        names.push_back('\0');
    }
    void clear() {
        names.clear();
        offsets.clear();
        types.clear();
        next.store(0, std::memory_order_relaxed);
        done = 0;
    }
    const char* nameAt(std::size_t i) const { return names.data() + offsets[i]; }
    void prepare() {
        entries.assign(size(), DirectoryEntry{});
        failure.assign(size(), 0);
    }
    bool claimable() const { return next.load(std::memory_order_relaxed) < size(); }
    // Fetches facts until none are left to claim; returns how many this thread fetched.
    std::size_t fetch(int dirFd) {
        // A few names per claim: with several threads, one claim per name makes the
        // counter's cache line the busiest memory of the listing.
        constexpr std::size_t kClaim = 16;
        std::size_t fetched = 0;
        for (std::size_t from;
             (from = next.fetch_add(kClaim, std::memory_order_relaxed)) < size();) {
            const std::size_t to = std::min(from + kClaim, size());
            for (std::size_t i = from; i < to; ++i)
                failure[i] = statEntry(dirFd, nameAt(i), types[i], entries[i]);
            fetched += to - from;
        }
        return fetched;
    }
};

// Threads fetching facts beside the reading thread: on a warm cache a listing is the
// kernel's stat work, which a few threads share almost perfectly. The reading thread
// queues batch after batch and goes on reading names; it fetches facts itself only while
// it waits for the oldest batch, so that neither it nor the helpers stand idle.
class FetchHelpers {
public:
    // Each helper works through a descriptor of its own: threads that share one make
    // every stat call bounce its reference count between their caches. Throws
    // std::system_error when not even one thread can be had.
    FetchHelpers(int dirFd, unsigned count) {
        helpers_.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            const int own = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            try {
                helpers_.push_back(
                    {own, std::thread([this, fd = own >= 0 ? own : dirFd] { loop(fd); })});
            } catch (const std::system_error&) {
                if (own >= 0)
                    ::close(own);
                if (helpers_.empty())
                    throw;
                break; // fewer helpers
            }
        }
    }
    ~FetchHelpers() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (Helper& h : helpers_) {
            h.thread.join();
            if (h.ownFd >= 0)
                ::close(h.ownFd);
        }
    }
    FetchHelpers(const FetchHelpers&) = delete;
    FetchHelpers& operator=(const FetchHelpers&) = delete;

    // The helpers take up the batch after those started before it.
    void start(Batch& batch) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(&batch);
        }
        wake_.notify_all();
    }
    // Whether all of the batch's facts are in and no helper touches it any more.
    bool finished(const Batch& batch) {
        std::lock_guard lock(mutex_);
        return complete(batch);
    }
    // Takes part in the batch; returns when it is finished.
    void finish(Batch& batch, int callerFd) {
        const std::size_t fetched = batch.fetch(callerFd);
        std::unique_lock lock(mutex_);
        batch.done += fetched;
        done_.wait(lock, [&] { return complete(batch); });
        std::erase(queue_, &batch);
    }

private:
    struct Helper {
        int ownFd;
        std::thread thread;
    };

    static bool complete(const Batch& batch) {
        return batch.done == batch.size() && batch.working == 0;
    }

    // The oldest batch with facts left to claim; batches with none leave the queue.
    Batch* claimable() {
        while (!queue_.empty() && !queue_.front()->claimable())
            queue_.pop_front();
        for (Batch* b : queue_)
            if (b->claimable())
                return b;
        return nullptr;
    }

    void loop(int fd) {
        std::unique_lock lock(mutex_);
        for (;;) {
            Batch* batch = nullptr;
            wake_.wait(lock, [&] { return stop_ || (batch = claimable()) != nullptr; });
            if (stop_)
                return;
            ++batch->working;
            lock.unlock();
            const std::size_t fetched = batch->fetch(fd);
            lock.lock();
            batch->done += fetched;
            --batch->working;
            if (complete(*batch))
                done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Batch*> queue_; // started, in reading order; may hold finished ones
    bool stop_ = false;
    std::vector<Helper> helpers_; // last: the threads run once the rest is set up
};

// Enough that the helpers always have a batch to work on while names are read.
constexpr std::size_t kBatchesInFlight = 8;

Batch* take(std::vector<Batch*>& spare) {
    Batch* b = spare.back();
    spare.pop_back();
    return b;
}

// Helpers per directory. Both sides are read at once, each by its own thread: on a
// machine of two cores one helper each already fills them. Beyond six threads a side the
// kernel's lookups in the one directory gain little more.
unsigned helpersPerSide() {
    const unsigned cores = posix::usableCpus();
    return std::clamp(cores / 2, 2u, 6u) - 1;
}

class PosixDirectoryReader final : public DirectoryReader {
public:
    std::error_code list(const std::string& directory,
                         const std::function<bool(std::string_view)>& wanted,
                         const std::function<void(const DirectoryEntry&)>& found) override {
        std::optional<FileIdentity> read;
        return listIdentified(directory, wanted, found, read);
    }

    std::error_code listIdentified(const std::string& directory,
                                   const std::function<bool(std::string_view)>& wanted,
                                   const std::function<void(const DirectoryEntry&)>& found,
                                   std::optional<FileIdentity>& read) override {
        read.reset();
        posix::forgetVolumeTraits(); // a comparison is where a new volume is first met
        posix::DirectoryStream dir(directory);
        if (dir.error())
            return dir.error();
        if (FileIdentity self; posix::directoryIdentity(dir.fd(), self))
            read = self;
        if (const std::error_code err = dir.startReading())
            return err;
        const int fd = dir.fd();
        // Batches in flight: while the helpers fetch the facts of the older ones, this
        // thread reads the names of the next. Entries are still delivered in readdir order.
        std::array<Batch, kBatchesInFlight> batches;
        std::vector<Batch*> spare;
        spare.reserve(batches.size());
        for (Batch& b : batches)
            spare.push_back(&b);
        std::deque<Batch*> inFlight; // started on the helpers, not yet delivered, oldest first
        Batch* reading = take(spare);
        std::optional<FetchHelpers> helper; // after the batches and `dir`: they stop first
        bool helperFailed = false;
        std::error_code statFailure; // the first entry that could not be looked at

        auto deliver = [&](Batch& batch) {
            for (std::size_t i = 0; i < batch.size() && !statFailure; ++i) {
                if (batch.failure[i] == ENOENT)
                    continue; // removed since readdir saw it
                if (batch.failure[i] != 0) {
                    statFailure = {batch.failure[i], std::generic_category()};
                    break;
                }
                DirectoryEntry& e = batch.entries[i];
                e.name = std::string_view(batch.nameAt(i));
                found(e);
            }
            batch.clear();
        };
        auto deliverOldest = [&] {
            Batch* oldest = inFlight.front();
            helper->finish(*oldest, fd);
            inFlight.pop_front();
            deliver(*oldest);
            spare.push_back(oldest);
        };
        // A small directory is read on this thread alone; one that fills a batch gets the
        // helpers.
        auto readingFull = [&] {
            if (!helper && !helperFailed) {
                try {
                    helper.emplace(fd, helpersPerSide());
                } catch (const std::system_error&) {
                    helperFailed = true; // no thread to be had: read alone
                }
            }
            reading->prepare();
            if (!helper) {
                reading->fetch(fd);
                deliver(*reading);
                return;
            }
            helper->start(*reading);
            inFlight.push_back(reading);
            while (!inFlight.empty() && helper->finished(*inFlight.front()))
                deliverOldest();
            if (spare.empty())
                deliverOldest();
            reading = take(spare);
        };

        const std::error_code result = dir.forEach([&](std::string_view name, unsigned char type) {
            // Directories and special files are never listed: skip them before any stat.
            if (type == DT_DIR || type == DT_FIFO || type == DT_SOCK || type == DT_CHR ||
                type == DT_BLK)
                return;
            // The copy engine's temporary files are never the user's.
            if (posix::isTemporaryFileName(name))
                return;
            if (statFailure || !wanted(name))
                return; // after a failure nothing more is needed than the end of the names
            reading->add(name, type);
            if (reading->size() == Batch::kSize)
                readingFull();
        });
        if (helper && reading->size() != 0) {
            reading->prepare();
            helper->start(*reading);
            inFlight.push_back(reading);
        } else {
            reading->prepare();
            reading->fetch(fd);
            deliver(*reading);
        }
        while (!inFlight.empty())
            deliverOldest();
        return statFailure ? statFailure : result;
    }

    bool readNamed(const std::string& directory, const FileIdentity& listed,
                   const std::vector<std::string>& names,
                   const std::function<void(const DirectoryEntry&)>& found,
                   FileIdentity& now) override {
        posix::forgetVolumeTraits(); // as a whole read would
        // Opened for reading, as a whole read opens it: a directory that can no longer be
        // read is left to the whole read to report.
        const posix::DirectoryStream dir(directory);
        if (dir.error() || !posix::directoryIdentity(dir.fd(), now) ||
            !posix::matchesDirectory(dir.fd(), listed))
            return false;
        for (const std::string& name : names) {
            // Never an entry of the directory; the engine's temporary files are never listed.
            if (name.empty() || name == "." || name == ".." ||
                name.find('/') != std::string::npos || name.find('\0') != std::string::npos ||
                posix::isTemporaryFileName(name))
                continue;
            DirectoryEntry e;
            const int failure = statEntry(dir.fd(), name.c_str(), DT_UNKNOWN, e);
            if (failure == ENOENT)
                continue;
            if (failure != 0)
                return false;
            e.name = name;
            found(e);
        }
        return true;
    }

    std::error_code identify(const std::string& directory, FileIdentity& out) override {
        // A path descriptor needs no read permission, as stat() did not (but tells no
        // generation).
        int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 && errno == EACCES)
            fd = ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return lastError();
        const bool known = posix::directoryIdentity(fd, out);
        const std::error_code err = known ? std::error_code() : lastError();
        ::close(fd);
        return err;
    }
};

} // namespace

DirectoryReader& systemDirectoryReader() {
    static PosixDirectoryReader reader;
    return reader;
}

} // namespace quillfen
