#include "platform/file_operation.h"

#include "platform/rename_file.h"
#include "platform/trash.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <random>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quillfen {

RunningOperation::RunningOperation(int operation, std::uint64_t bytesTotal, std::size_t filesTotal)
    : operation_(operation), bytesTotal_(bytesTotal), filesTotal_(filesTotal) {}

ProgressSnapshot RunningOperation::snapshot() const {
    ProgressSnapshot s;
    {
        std::lock_guard lock(mutex_);
        s.currentFile = currentFile_;
    }
    s.bytesDone = bytesDone_;
    s.bytesTotal = std::max(bytesTotal_, s.bytesDone);
    s.filesDone = filesDone_;
    s.filesTotal = filesTotal_;
    return s;
}

bool RunningOperation::finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

bool RunningOperation::waitFinished(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return finished_; });
}

void RunningOperation::waitFinished() const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return finished_; });
}

void RunningOperation::setOnFinished(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    if (finished_) {
        if (wake)
            wake();
        return;
    }
    wake_ = std::move(wake);
}

void RunningOperation::startFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    currentFile_ = path;
}

void RunningOperation::finish() {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        if (wake_)
            wake_();
        wake_ = nullptr;
    }
    changed_.notify_all();
}

namespace {

constexpr const char* kNotListedText = "The file has changed since it was listed";
constexpr const char* kSameFileText = "The source and the destination are the same file";
constexpr const char* kShrunkText = "The file became shorter while it was copied";
constexpr const char* kNotRegularText = "Not a regular file";
constexpr const char* kNoNameText = "No file name";

constexpr std::size_t kChunk = std::size_t(8) << 20;      // between two looks at Cancel
constexpr std::size_t kBufferSize = std::size_t(1) << 20; // the read/write fallback
// Replacing copies wait for one flush of the destination file system; these bound how
// much waits (and what a Cancel still has to flush).
constexpr std::uint64_t kPendingBytes = std::uint64_t(256) << 20;
constexpr std::size_t kPendingFiles = 2000;

constexpr int kShrunk = -2;
constexpr int kNoUnnamed = -3;

std::string reasonOf(int err) {
    if (err == kShrunk)
        return kShrunkText;
    return std::generic_category().message(err);
}

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting the error that a deferred write may surface only here.
    int close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isListed(const struct stat& st, const FileIdentity& id) {
    return std::uint64_t(st.st_dev) == id.device && std::uint64_t(st.st_ino) == id.inode;
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporaryName() {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = ".qf-";
    for (int i = 0; i < 12; ++i)
        name += kDigits[rng() % 36];
    return name + ".tmp";
}

// One copying thread's own: its buffer and what it learnt of the file systems.
struct Worker {
    std::vector<char> buffer;
    bool useCopyFileRange = true;
    bool tryClone = true;
    bool useUnnamed = true;
};

class Batch {
public:
    Batch(const FileOpRequest& request, RunningOperation& op, FileOpResult& result)
        : request_(request), op_(op), result_(result), reasons_(request.sources.size()) {}

    void run() {
        switch (request_.operation) {
        case FO_COPY:
        case FO_MOVE:
            copyOrMoveAll(request_.operation == FO_MOVE);
            break;
        case FO_DELETE:
            for (const SourceFile& s : request_.sources) {
                if (stopped())
                    break;
                trash(s);
            }
            break;
        case FO_RENAME:
            renameOne();
            break;
        }
        for (std::size_t i = 0; i < reasons_.size(); ++i)
            if (reasons_[i])
                result_.failures.push_back({request_.sources[i].path, *reasons_[i]});
        result_.cancelled = cancelled_;
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    struct Pending {
        const SourceFile* source;
        std::string temp;
        std::string name;
        bool removeSource;
        struct stat sourceEntry; // the source's own directory entry, as first seen
    };

    bool stopped() {
        if (op_.cancelRequested())
            cancelled_ = true;
        return cancelled_;
    }

    // Each source is handled by one thread, which alone writes its reason.
    void fail(const SourceFile& s, const std::string& reason) {
        reasons_[std::size_t(&s - request_.sources.data())] = reason;
        op_.fileDone();
    }
    void done() { op_.fileDone(); }

    // Empty when the path still names the file that was listed: its target, or the link
    // itself when the listing could not reach the target.
    std::string listedMismatch(const SourceFile& s, struct stat& entry) {
        if (::lstat(s.path.c_str(), &entry) != 0)
            return reasonOf(errno);
        if (!s.checkIdentity || isListed(entry, s.listed))
            return {};
        struct stat target;
        if (::stat(s.path.c_str(), &target) == 0 && isListed(target, s.listed))
            return {};
        return kNotListedText;
    }

    void copyOrMoveAll(bool move) {
        destFd_ = ::open(request_.destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (destFd_ < 0) {
            const std::string why =
                "The destination directory cannot be opened: " + reasonOf(errno);
            for (const SourceFile& s : request_.sources)
                fail(s, why);
            return;
        }
        if (move) {
            Worker worker;
            for (const SourceFile& s : request_.sources) {
                if (stopped())
                    break;
                op_.startFile(s.path);
                moveOne(s, worker);
            }
        } else {
            copyAll();
        }
        // What finished before a Cancel is kept: it is complete, it only waits for its flush.
        flushPending();
        ::close(destFd_);
        destFd_ = -1;
    }

    // Small files cost system calls more than bytes: a second thread hides their latency
    // (more only contend for the destination directory).
    void copyAll() {
        const std::size_t n = request_.sources.size();
        constexpr std::size_t kFilesPerThread = 64;
        constexpr std::size_t kMaxThreads = 2;
        const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
        const std::size_t threads = std::clamp<std::size_t>(
            std::min(n / kFilesPerThread, std::min(cores, kMaxThreads)), 1, kMaxThreads);
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            try {
                Worker worker;
                while (!stopped()) {
                    const std::size_t i = next++;
                    if (i >= n)
                        break;
                    op_.startFile(request_.sources[i].path);
                    copyOne(request_.sources[i], false, worker);
                }
            } catch (...) {
                std::lock_guard lock(pendingMutex_);
                if (!failure_)
                    failure_ = std::current_exception();
                cancelled_ = true;
            }
        };
        std::vector<std::thread> helpers;
        for (std::size_t t = 1; t < threads; ++t)
            helpers.emplace_back(work);
        work();
        for (std::thread& t : helpers)
            t.join();
    }

    void moveOne(const SourceFile& s, Worker& worker) {
        const std::string name = baseName(s.path);
        if (name.empty() || name == "." || name == "..")
            return fail(s, kNoNameText);
        struct stat entry;
        if (const std::string why = listedMismatch(s, entry); !why.empty())
            return fail(s, why);
        struct stat dest;
        if (::fstatat(destFd_, name.c_str(), &dest, AT_SYMLINK_NOFOLLOW) == 0) {
            struct stat sourceTarget, destTarget;
            // rename() between two names of one file does nothing and reports success.
            if (sameFile(dest, entry) || (::stat(s.path.c_str(), &sourceTarget) == 0 &&
                                          ::fstatat(destFd_, name.c_str(), &destTarget, 0) == 0 &&
                                          sameFile(sourceTarget, destTarget)))
                return fail(s, kSameFileText);
            if (S_ISDIR(dest.st_mode))
                return fail(s, reasonOf(EISDIR));
        }
        if (::renameat(AT_FDCWD, s.path.c_str(), destFd_, name.c_str()) == 0)
            return done();
        if (errno != EXDEV)
            return fail(s, reasonOf(errno));
        copyOne(s, true, worker);
    }

    void copyOne(const SourceFile& s, bool removeSource, Worker& worker) {
        const std::string name = baseName(s.path);
        if (name.empty() || name == "." || name == "..")
            return fail(s, kNoNameText);
        // The source's own entry is looked at again before it is removed.
        struct stat entry {};
        if (removeSource && ::lstat(s.path.c_str(), &entry) != 0)
            return fail(s, reasonOf(errno));
        // Non-blocking, so that a FIFO put in the file's place cannot hang the open.
        Fd in(::open(s.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (in.get() < 0)
            return fail(s, reasonOf(errno));
        struct stat st;
        if (::fstat(in.get(), &st) != 0)
            return fail(s, reasonOf(errno));
        if (s.checkIdentity && !isListed(st, s.listed))
            return fail(s, kNotListedText);
        if (!S_ISREG(st.st_mode))
            return fail(s, kNotRegularText);

        struct stat dest;
        bool replacing = ::fstatat(destFd_, name.c_str(), &dest, AT_SYMLINK_NOFOLLOW) == 0;
        if (replacing) {
            struct stat destTarget;
            if (::fstatat(destFd_, name.c_str(), &destTarget, 0) == 0) {
                if (sameFile(destTarget, st))
                    return fail(s, kSameFileText);
                if (S_ISDIR(destTarget.st_mode) && !S_ISLNK(dest.st_mode))
                    return fail(s, reasonOf(EISDIR));
            }
        }

        // A new file is written unnamed and linked under its name once complete: no
        // half-written file can ever be seen under the name, not even after a crash.
        if (!replacing && !removeSource && worker.useUnnamed) {
            const int err = copyUnnamed(in.get(), st, name, worker);
            if (err == 0)
                return done();
            if (err == ECANCELED) {
                cancelled_ = true;
                return;
            }
            if (err == EEXIST)
                replacing = true; // the name appeared meanwhile: replace it as any other
            else if (err != kNoUnnamed)
                return fail(s, reasonOf(err));
        }

        std::string temp;
        int tempFd = -1;
        for (int attempt = 0; attempt < 100 && tempFd < 0; ++attempt) {
            temp = temporaryName();
            tempFd = ::openat(destFd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (tempFd < 0 && errno != EEXIST)
                break;
        }
        if (tempFd < 0)
            return fail(s, reasonOf(errno));
        Fd out(tempFd);

        // Looking for holes costs two calls a file; a file with all its blocks has none.
        const bool mayHaveHoles = std::uint64_t(st.st_blocks) * 512 < std::uint64_t(st.st_size);
        int err = copyData(in.get(), out.get(), std::uint64_t(st.st_size), mayHaveHoles, worker);
        if (err == 0 && ::fchmod(out.get(), st.st_mode & 0777) != 0)
            err = errno;
        const timespec times[2] = {st.st_atim, st.st_mtim};
        if (err == 0 && ::futimens(out.get(), times) != 0)
            err = errno;
        const int closeErr = out.close();
        if (err == 0)
            err = closeErr;
        if (err != 0) {
            ::unlinkat(destFd_, temp.c_str(), 0);
            if (err == ECANCELED) {
                cancelled_ = true;
                return;
            }
            return fail(s, reasonOf(err));
        }

        // A new file needs no flush: nothing is lost if it does not survive a crash. One that
        // replaces a file, or whose source goes, must be on disk before the rename.
        if (!replacing && !removeSource) {
            if (::renameat(destFd_, temp.c_str(), destFd_, name.c_str()) != 0) {
                const int e = errno;
                ::unlinkat(destFd_, temp.c_str(), 0);
                return fail(s, reasonOf(e));
            }
            return done();
        }
        bool full;
        {
            std::lock_guard lock(pendingMutex_);
            pending_.push_back({&s, temp, name, removeSource, entry});
            pendingBytes_ += std::uint64_t(st.st_size);
            full = pendingBytes_ >= kPendingBytes || pending_.size() >= kPendingFiles;
        }
        if (full)
            flushPending();
    }

    // 0 once linked under `name`; kNoUnnamed when this file system cannot do it (then
    // nothing was made); EEXIST when the name exists; else the error, nothing left behind.
    int copyUnnamed(int in, const struct stat& st, const std::string& name, Worker& worker) {
        const int fd = ::openat(destFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOENT) {
                worker.useUnnamed = false;
                return kNoUnnamed;
            }
            return errno;
        }
        Fd out(fd);
        const bool mayHaveHoles = std::uint64_t(st.st_blocks) * 512 < std::uint64_t(st.st_size);
        if (const int err = copyData(in, fd, std::uint64_t(st.st_size), mayHaveHoles, worker))
            return err;
        if (::fchmod(fd, st.st_mode & 0777) != 0)
            return errno;
        const timespec times[2] = {st.st_atim, st.st_mtim};
        if (::futimens(fd, times) != 0)
            return errno;
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        if (::linkat(AT_FDCWD, self.c_str(), destFd_, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                return EEXIST;
            // Without /proc, naming the file by its descriptor needs a capability.
            if (::linkat(fd, "", destFd_, name.c_str(), AT_EMPTY_PATH) != 0) {
                if (errno == EEXIST)
                    return EEXIST;
                worker.useUnnamed = false;
                return kNoUnnamed;
            }
        }
        if (const int err = out.close()) {
            ::unlinkat(destFd_, name.c_str(), 0); // the name this call made, just now
            return err;
        }
        return 0;
    }

    void flushPending() {
        std::lock_guard flushing(flushMutex_);
        std::vector<Pending> batch;
        {
            // Everything taken here was closed before the flush below starts.
            std::lock_guard lock(pendingMutex_);
            batch.swap(pending_);
            pendingBytes_ = 0;
        }
        if (batch.empty())
            return;
        const int syncErr = ::syncfs(destFd_) == 0 ? 0 : errno;
        std::vector<const Pending*> renamed;
        for (const Pending& p : batch) {
            if (syncErr == 0 && ::renameat(destFd_, p.temp.c_str(), destFd_, p.name.c_str()) == 0) {
                if (p.removeSource)
                    renamed.push_back(&p);
                else
                    done();
                continue;
            }
            const int e = syncErr != 0 ? syncErr : errno;
            ::unlinkat(destFd_, p.temp.c_str(), 0);
            fail(*p.source, reasonOf(e));
        }
        if (!renamed.empty()) {
            // The new names must be durable too before a source goes.
            const int dirErr = ::fsync(destFd_) == 0 ? 0 : errno;
            for (const Pending* p : renamed)
                removeSource(*p, dirErr);
        }
    }

    void removeSource(const Pending& p, int dirErr) {
        const SourceFile& s = *p.source;
        if (dirErr != 0)
            return fail(s, "Copied, but the original was kept: " + reasonOf(dirErr));
        struct stat now;
        if (::lstat(s.path.c_str(), &now) != 0 || !sameFile(now, p.sourceEntry))
            return fail(s, std::string("Copied, but the original was kept: ") + kNotListedText);
        if (::unlink(s.path.c_str()) != 0)
            return fail(s, "Copied, but the original could not be removed: " + reasonOf(errno));
        done();
    }

    // 0, an errno value, ECANCELED or kShrunk. Holes stay holes.
    int copyData(int in, int out, std::uint64_t size, bool mayHaveHoles, Worker& w) {
        if (size == 0)
            return 0;
        if (op_.cancelRequested())
            return ECANCELED;
        if (w.tryClone) {
            if (::ioctl(out, FICLONE, in) == 0) {
                op_.addBytes(size);
                return 0;
            }
            // These say the file systems cannot share data; this thread stops asking.
            if (errno == EOPNOTSUPP || errno == ENOTTY || errno == EXDEV || errno == EINVAL ||
                errno == ENOSYS)
                w.tryClone = false;
        }
        if (!mayHaveHoles)
            return copyRange(in, out, 0, size, w);
        std::uint64_t pos = 0;
        while (pos < size) {
            if (op_.cancelRequested())
                return ECANCELED;
            off_t data = ::lseek(in, off_t(pos), SEEK_DATA);
            if (data < 0) {
                if (errno == ENXIO)
                    break; // only a hole is left
                data = off_t(pos);
            }
            if (std::uint64_t(data) >= size)
                break;
            off_t end = ::lseek(in, data, SEEK_HOLE);
            if (end < 0 || std::uint64_t(end) > size || end <= data)
                end = off_t(size);
            op_.addBytes(std::uint64_t(data) - pos);
            if (const int err = copyRange(in, out, std::uint64_t(data), std::uint64_t(end), w))
                return err;
            pos = std::uint64_t(end);
        }
        if (pos >= size)
            return 0;
        op_.addBytes(size - pos); // a hole at the end: the size alone makes it
        return ::ftruncate(out, off_t(size)) == 0 ? 0 : errno;
    }

    int copyRange(int in, int out, std::uint64_t from, std::uint64_t end, Worker& w) {
        while (from < end) {
            if (op_.cancelRequested())
                return ECANCELED;
            const std::size_t chunk = std::size_t(std::min<std::uint64_t>(end - from, kChunk));
            if (w.useCopyFileRange) {
                loff_t inOff = loff_t(from), outOff = loff_t(from);
                const ssize_t n = ::copy_file_range(in, &inOff, out, &outOff, chunk, 0);
                if (n > 0) {
                    from += std::uint64_t(n);
                    op_.addBytes(std::uint64_t(n));
                    continue;
                }
                if (n == 0)
                    return kShrunk;
                if (errno == EINTR)
                    continue;
                if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP &&
                    errno != EBADF && errno != ETXTBSY)
                    return errno;
                w.useCopyFileRange = false; // the file systems cannot do it: plain reads
            }
            if (w.buffer.empty())
                w.buffer.resize(kBufferSize);
            const ssize_t n =
                ::pread(in, w.buffer.data(), std::min(chunk, w.buffer.size()), off_t(from));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            if (n == 0)
                return kShrunk;
            if (const int err = writeAll(out, w.buffer.data(), std::size_t(n), from))
                return err;
            from += std::uint64_t(n);
            op_.addBytes(std::uint64_t(n));
        }
        return 0;
    }

    static int writeAll(int fd, const char* data, std::size_t n, std::uint64_t at) {
        while (n > 0) {
            const ssize_t w = ::pwrite(fd, data, n, off_t(at));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            if (w == 0)
                return EIO;
            data += w;
            n -= std::size_t(w);
            at += std::uint64_t(w);
        }
        return 0;
    }

    void trash(const SourceFile& s) {
        op_.startFile(s.path);
        struct stat entry;
        if (const std::string why = listedMismatch(s, entry); !why.empty())
            return fail(s, why);
        std::string reason;
        if (!moveToTrash(s.path, reason))
            return fail(s, reason);
        op_.addBytes(s.listedSize);
        done();
    }

    void renameOne() {
        if (request_.sources.size() != 1) {
            for (const SourceFile& s : request_.sources)
                fail(s, "Only one file can be renamed at a time");
            return;
        }
        const SourceFile& s = request_.sources.front();
        op_.startFile(s.path);
        struct stat entry;
        if (const std::string why = listedMismatch(s, entry); !why.empty())
            return fail(s, why);
        if (const std::error_code e = systemFileRenamer().rename(s.path, request_.destination))
            return fail(s, e.message());
        done();
    }

    const FileOpRequest& request_;
    RunningOperation& op_;
    FileOpResult& result_;
    std::vector<std::optional<std::string>> reasons_;
    std::atomic<bool> cancelled_{false};
    std::exception_ptr failure_;
    int destFd_ = -1;
    std::mutex pendingMutex_;
    std::vector<Pending> pending_;
    std::uint64_t pendingBytes_ = 0;
    std::mutex flushMutex_;
};

class PosixFileOperations final : public FileOperationEngine {
public:
    FileOpResult perform(const FileOpRequest& request, OperationProgress* progress) override {
        FileOpResult result;
        if (request.operation < FO_MOVE || request.operation > FO_RENAME || request.sources.empty())
            return result;
        result.acted = true;
        std::uint64_t bytes = 0;
        for (const SourceFile& s : request.sources)
            bytes += s.listedSize;
        RunningOperation op(request.operation, bytes, request.sources.size());
        std::exception_ptr failure;
        std::thread worker([&] {
            try {
                Batch(request, op, result).run();
            } catch (...) {
                failure = std::current_exception();
            }
            op.finish();
        });
        try {
            if (progress != nullptr)
                progress->watch(op);
        } catch (...) {
            op.cancel();
            op.waitFinished();
            worker.join();
            throw;
        }
        op.waitFinished();
        worker.join();
        if (failure)
            std::rethrow_exception(failure);
        result.ok = result.failures.empty() && !result.cancelled;
        return result;
    }
};

} // namespace

FileOperationEngine& systemFileOperations() {
    static PosixFileOperations engine;
    return engine;
}

} // namespace quillfen
