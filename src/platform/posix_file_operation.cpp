#include "platform/file_operation.h"

#include "platform/posix_commit_queue.h"
#include "platform/posix_copy_data.h"
#include "platform/posix_descriptor.h"
#include "platform/posix_file_facts.h"
#include "platform/posix_rename.h"
#include "platform/posix_temporary_name.h"
#include "platform/posix_trash_dir.h"
#include "platform/rename_file.h"
#include "platform/trash.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace quillfen {

namespace {

constexpr const char* kNotListedText = "The file has changed since it was listed";
constexpr const char* kDirectoryChangedText = "The directory has changed since it was listed";
constexpr const char* kChangedWhileCopiedText = "The file changed while it was copied";
constexpr const char* kSameFileText = "The source and the destination are the same file";
constexpr const char* kNotRegularText = "Not a regular file";
constexpr const char* kNoNameText = "No file name";
constexpr const char* kKeptText = "Copied, but the original was kept: ";

// Every file in flight may wait for its flush at once: the more flushes wait together,
// the more of them one journal commit serves.
constexpr std::size_t kCommitThreads = posix::kMaxFilesInFlight;
// A replacing copy this large starts writing itself out as it goes, so that its flush
// is short.
constexpr std::uint64_t kWriteBehindFrom = std::uint64_t(16) << 20;

std::string reasonOf(int err) {
    if (err == posix::kSourceShrunk)
        return kChangedWhileCopiedText;
    return std::generic_category().message(err);
}

using posix::Fd;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isListed(const struct stat& st, const FileIdentity& id) {
    return std::uint64_t(st.st_dev) == id.device && std::uint64_t(st.st_ino) == id.inode;
}

// Any write, truncation or change of times moves the change time.
bool unchangedSince(const struct stat& before, const struct stat& now) {
    return sameFile(before, now) && before.st_size == now.st_size &&
           before.st_mtim.tv_sec == now.st_mtim.tv_sec &&
           before.st_mtim.tv_nsec == now.st_mtim.tv_nsec &&
           before.st_ctim.tv_sec == now.st_ctim.tv_sec &&
           before.st_ctim.tv_nsec == now.st_ctim.tv_nsec;
}

bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string joined(const std::string& directory, const std::string& name) {
    return !directory.empty() && directory.back() == '/' ? directory + name
                                                         : directory + "/" + name;
}

DoneFile doneAt(DoneKind kind, std::string path, const ListedFile& after = {}) {
    DoneFile d;
    d.kind = kind;
    d.path = std::move(path);
    d.after = after;
    return d;
}

std::string temporaryName() {
    return ".qf-" + posix::randomLetters(12) + ".tmp";
}

// One copying thread's own: what it learnt of the file systems.
struct Worker {
    posix::CopyWorker copy;
    bool useUnnamed = true;
};

// A copy on its way into place: written, then (for a replacement or a move) flushed,
// checked against what was listed and renamed over its target.
struct Written {
    const SourceFile* source = nullptr;
    std::string target; // its name in the destination directory
    std::string temp;   // its temporary name there; empty while it has none
    Fd out;
    Fd in;              // a move's source, looked at again before it goes
    struct stat before; // the source as its copy began
    struct stat entry;  // a move's source entry (the link itself, for a link)
    bool removeSource = false;
    bool durable = false; // it replaces a file, or its source goes: flushed first
    bool alone = false;   // in flight with nothing else (after a full disk)
    std::uint64_t size = 0;
    ListedFile stamp; // the copy as it was written
};

// What the destination holds under a target name now, against what was listed.
struct TargetState {
    std::string refusal;  // why nothing may be written there; empty when it may
    bool exists = false;  // a file is there, to be replaced
    struct stat entry {}; // what is there (the link itself, for a link)
};

class Batch {
public:
    Batch(const FileOpRequest& request, Progress& op, FileOpResult& result)
        : request_(request), op_(op), result_(result), failures_(request.sources.size()),
          done_(request.sources.size()),
          inFlight_([this] { return op_.cancelRequested() || cancelled_; }),
          commits_(kCommitThreads) {}

    void run() {
        switch (request_.operation) {
        case FileOp::Copy:
        case FileOp::Move:
            copyOrMoveAll(request_.operation == FileOp::Move);
            break;
        case FileOp::Delete:
            for (const SourceFile& s : request_.sources) {
                if (stopped())
                    break;
                trash(s);
            }
            break;
        case FileOp::Rename:
            renameOne();
            break;
        }
        for (std::optional<FileFailure>& f : failures_)
            if (f)
                result_.failures.push_back(std::move(*f));
        for (std::optional<DoneFile>& d : done_)
            if (d)
                result_.done.push_back(std::move(*d));
        result_.cancelled = cancelled_;
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    bool stopped() {
        if (op_.cancelRequested())
            cancelled_ = true;
        return cancelled_;
    }

    // Each source is handled by one thread at a time, which alone writes its failure.
    void fail(const SourceFile& s, const std::string& reason) { failAt(s, s.path, reason); }
    // A failure that lies with the destination's file names that file.
    void failAt(const SourceFile& s, const std::string& shown, const std::string& reason) {
        failures_[std::size_t(&s - request_.sources.data())] = FileFailure{shown, reason};
        op_.fileDone();
    }
    void failTarget(const SourceFile& s, const std::string& target, const std::string& reason) {
        failAt(s, reason == kSameFileText ? s.path : joined(request_.destination, target), reason);
    }
    void done() { op_.fileDone(); }
    std::optional<DoneFile>& doneFor(const SourceFile& s) {
        return done_[std::size_t(&s - request_.sources.data())];
    }

    void noteFailure() {
        std::lock_guard lock(failureMutex_);
        if (!failure_)
            failure_ = std::current_exception();
        cancelled_ = true;
    }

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

    std::string targetOf(const SourceFile& s) const {
        const std::string name = s.targetName.empty() ? posix::baseName(s.path) : s.targetName;
        return isPlainName(name) && isPlainName(posix::baseName(s.path)) ? name : std::string();
    }

    // `sourceEntry` is the source's own entry (a move renames it), `source` the file its
    // data come from; either may be null.
    TargetState lookAtTarget(const SourceFile& s, const std::string& target,
                             const struct stat* sourceEntry, const struct stat* source) {
        struct stat entry;
        if (::fstatat(destFd_, target.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                return {}; // a listed file gone since: nothing is replaced
            return {reasonOf(errno), false};
        }
        struct stat followed = entry;
        const bool reachable =
            !S_ISLNK(entry.st_mode) || ::fstatat(destFd_, target.c_str(), &followed, 0) == 0;
        // rename() between two names of one file does nothing and reports success.
        if ((sourceEntry != nullptr && sameFile(entry, *sourceEntry)) ||
            (reachable && source != nullptr && sameFile(followed, *source)))
            return {kSameFileText, true};
        if (S_ISDIR(entry.st_mode))
            return {reasonOf(EISDIR), true};
        switch (s.target) {
        case ListedTarget::Unchecked:
            return {{}, true, entry};
        case ListedTarget::Absent:
            return {kNotListedText, true};
        case ListedTarget::Listed:
            if (posix::matchesStamp(entry, s.targetListed) ||
                (reachable && posix::matchesStamp(followed, s.targetListed)))
                return {{}, true, entry};
            return {kNotListedText, true};
        }
        return {kNotListedText, true};
    }

    // --- copy and move ---

    void copyOrMoveAll(bool move) {
        if (!openDestination())
            return;
        try {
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
        } catch (...) {
            noteFailure();
        }
        // What was copied before a Cancel is complete: it is still flushed and put in place.
        try {
            commits_.finish();
        } catch (...) {
            noteFailure();
        }
        ::close(destFd_);
        destFd_ = -1;
    }

    bool openDestination() {
        destFd_ = ::open(request_.destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        std::string why;
        if (destFd_ < 0) {
            why = "The destination directory cannot be opened: " + reasonOf(errno);
        } else if (request_.checkDestination) {
            struct stat st;
            if (!request_.destinationIdentity || ::fstat(destFd_, &st) != 0 ||
                !isListed(st, *request_.destinationIdentity))
                why = kDirectoryChangedText;
        }
        if (why.empty())
            return true;
        for (const SourceFile& s : request_.sources)
            fail(s, why);
        if (destFd_ >= 0)
            ::close(destFd_);
        destFd_ = -1;
        return false;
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
                    copyOne(request_.sources[i], nullptr, worker);
                }
            } catch (...) {
                noteFailure();
            }
        };
        std::vector<std::thread> helpers;
        for (std::size_t t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break; // fewer threads, the same work
            }
        }
        work();
        for (std::thread& t : helpers)
            t.join();
    }

    void moveOne(const SourceFile& s, Worker& worker) {
        const std::string target = targetOf(s);
        if (target.empty())
            return fail(s, kNoNameText);
        struct stat entry;
        if (const std::string why = listedMismatch(s, entry); !why.empty())
            return fail(s, why);
        struct stat source;
        const bool reachable = ::stat(s.path.c_str(), &source) == 0;
        const TargetState t = lookAtTarget(s, target, &entry, reachable ? &source : nullptr);
        if (!t.refusal.empty())
            return failTarget(s, target, t.refusal);
        DoneFile d =
            doneAt(DoneKind::Moved, joined(request_.destination, target), posix::stampOf(entry));
        d.from = s.path;
        std::string refusal;
        const int err = putInPlace(AT_FDCWD, s.path.c_str(), target, t, d, refusal);
        if (!refusal.empty())
            return failTarget(s, target, refusal);
        if (err == 0) {
            doneFor(s) = std::move(d);
            return done();
        }
        if (err == EEXIST)
            return failTarget(s, target, kNotListedText);
        if (err != EXDEV)
            return fail(s, reasonOf(err));
        copyOne(s, &entry, worker);
    }

    // `moveEntry`: the source's entry, for a move whose source goes once the copy is in
    // place; null for a copy.
    void copyOne(const SourceFile& s, const struct stat* moveEntry, Worker& worker) {
        const std::string target = targetOf(s);
        if (target.empty())
            return fail(s, kNoNameText);
        // Non-blocking, so that a FIFO put in the file's place cannot hang the open.
        Fd in(::open(s.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (in.get() < 0)
            return fail(s, reasonOf(errno));
        struct stat before;
        if (::fstat(in.get(), &before) != 0)
            return fail(s, reasonOf(errno));
        if (s.checkIdentity && !isListed(before, s.listed))
            return fail(s, kNotListedText);
        if (!S_ISREG(before.st_mode))
            return fail(s, kNotRegularText);
        // Looked at before the copy, so that a refusal costs no copying; and again at the
        // moment of the replacement.
        const TargetState t = lookAtTarget(s, target, moveEntry, &before);
        if (!t.refusal.empty())
            return failTarget(s, target, t.refusal);

        auto w = std::make_unique<Written>();
        w->source = &s;
        w->target = target;
        w->before = before;
        w->removeSource = moveEntry != nullptr;
        if (w->removeSource)
            w->entry = *moveEntry;
        w->durable = t.exists || w->removeSource;
        w->size = std::uint64_t(before.st_size);
        for (int attempt = 0;; ++attempt) {
            w->alone = attempt > 0;
            if (!(w->alone ? inFlight_.acquireAlone(w->size) : inFlight_.acquire(w->size)))
                break;
            const int err = write(*w, in.get(), worker);
            if (err == 0) {
                if (w->removeSource)
                    w->in = std::move(in);
                return place(std::move(w));
            }
            discard(*w);
            // Others' temporaries may hold the space this one needs: once more, alone.
            if ((err == ENOSPC || err == EDQUOT) && attempt == 0 && request_.sources.size() > 1)
                continue;
            if (err == ECANCELED)
                break;
            return fail(s, reasonOf(err));
        }
        cancelled_ = true;
    }

    // Writes the whole copy, with the source's mode and times, into an unnamed file or a
    // temporary one. 0, or the error; the caller discards what is left.
    int write(Written& w, int in, Worker& worker) {
        int fd = -1;
        const mode_t mode = w.before.st_mode & 0777;
        // A new file is written unnamed and linked under its name once complete: no
        // half-written file can ever be seen under the name, not even after a crash.
        if (!w.durable && worker.useUnnamed) {
            fd = ::openat(destFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            if (fd < 0) {
                if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
                    return errno;
                worker.useUnnamed = false;
            }
        }
        if (fd < 0)
            fd = posix::createTemporaryFile(destFd_, mode, temporaryName, w.temp);
        if (fd < 0)
            return errno;
        w.out = Fd(fd);
        const struct stat& st = w.before;
        // Looking for holes costs two calls a file; a file with all its blocks has none.
        const bool mayHaveHoles = std::uint64_t(st.st_blocks) * 512 < std::uint64_t(st.st_size);
        posix::CopyHooks hooks;
        hooks.cancelled = [this] { return op_.cancelRequested(); };
        hooks.copied = [this](std::uint64_t n) { op_.addBytes(n); };
        hooks.writeBehind = w.durable && w.size >= kWriteBehindFrom;
        if (const int err = posix::copyFileData(in, fd, w.size, mayHaveHoles, worker.copy, hooks))
            return err;
        // Each change of an inode waits for the journal while flushes commit it: the mode is
        // set only where the creation's umask took bits away.
        struct stat made;
        if (::fstat(fd, &made) != 0)
            return errno;
        if ((made.st_mode & 07777) != (st.st_mode & 0777) && ::fchmod(fd, st.st_mode & 0777) != 0)
            return errno;
        const timespec times[2] = {st.st_atim, st.st_mtim};
        if (::futimens(fd, times) != 0)
            return errno;
        w.stamp = {{std::uint64_t(made.st_dev), std::uint64_t(made.st_ino)},
                   w.size,
                   st.st_mtim.tv_sec,
                   std::uint32_t(st.st_mtim.tv_nsec)};
        // The copy is the source only if nothing wrote to the source meanwhile.
        struct stat now;
        if (::fstat(in, &now) != 0)
            return errno;
        if (!unchangedSince(st, now))
            return posix::kSourceShrunk;
        return 0;
    }

    void discard(Written& w) {
        w.out.close();
        if (!w.temp.empty())
            ::unlinkat(destFd_, w.temp.c_str(), 0);
        w.temp.clear();
        if (w.alone)
            inFlight_.releaseAlone(w.size);
        else
            inFlight_.release(w.size);
    }

    // A new file goes under its name at once; a replacement or a move waits for its
    // flush on a committing thread (or here, when it is the only file).
    void place(std::unique_ptr<Written> w) {
        if (!w->durable) {
            const int err = linkNew(*w);
            if (err == 0) {
                discard(*w);
                doneFor(*w->source) =
                    doneAt(DoneKind::Created, joined(request_.destination, w->target), w->stamp);
                return done();
            }
            if (err != EEXIST || w->source->target != ListedTarget::Unchecked) {
                discard(*w);
                if (err == EEXIST)
                    return failTarget(*w->source, w->target, kNotListedText);
                return fail(*w->source, reasonOf(err));
            }
            w->durable = true; // a file appeared under the name: replaced as any other
        }
        if (request_.sources.size() == 1 || w->alone)
            return commit(*w);
        Written* raw = w.release();
        commits_.push([this, raw] {
            std::unique_ptr<Written> owned(raw);
            commit(*owned);
        });
    }

    // Links a new file under its target, never replacing: EEXIST when the name is taken.
    int linkNew(Written& w) {
        if (!w.temp.empty()) {
            if (const int err = w.out.close())
                return err;
            const int err =
                posix::renameNoReplace(destFd_, w.temp.c_str(), destFd_, w.target.c_str());
            if (err == 0)
                w.temp.clear();
            return err;
        }
        if (const int err = linkUnnamed(w, w.target))
            return err;
        if (const int err = w.out.close()) {
            ::unlinkat(destFd_, w.target.c_str(), 0); // the name this call made, just now
            return err;
        }
        return 0;
    }

    int linkUnnamed(Written& w, const std::string& name) {
        const std::string self = "/proc/self/fd/" + std::to_string(w.out.get());
        if (::linkat(AT_FDCWD, self.c_str(), destFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno == EEXIST)
            return EEXIST;
        // Without /proc, naming the file by its descriptor needs a capability.
        if (::linkat(w.out.get(), "", destFd_, name.c_str(), AT_EMPTY_PATH) == 0)
            return 0;
        return errno;
    }

    // The copy's own flush, then, if the target is still what was listed, its rename;
    // for a move the new name's flush and the source's removal.
    void commit(Written& w) {
        struct Release {
            Batch& batch;
            Written& w;
            ~Release() { batch.discard(w); }
        } release{*this, w};
        const SourceFile& s = *w.source;
        if (w.out.get() < 0) // a new file's temporary, closed before a name appeared
            w.out = Fd(::openat(destFd_, w.temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        int err = w.out.get() >= 0 && ::fdatasync(w.out.get()) == 0 ? 0 : errno;
        if (err == 0 && w.temp.empty()) {
            const std::string temp = temporaryName();
            err = linkUnnamed(w, temp);
            if (err == 0)
                w.temp = temp;
        }
        if (err == 0)
            err = w.out.close();
        if (err != 0)
            return fail(s, reasonOf(err));
        const TargetState t =
            lookAtTarget(s, w.target, w.removeSource ? &w.entry : nullptr, &w.before);
        if (!t.refusal.empty())
            return failTarget(s, w.target, t.refusal);
        DoneFile d = doneAt(t.exists ? DoneKind::Replaced : DoneKind::Created,
                            joined(request_.destination, w.target), w.stamp);
        std::string refusal;
        err = putInPlace(destFd_, w.temp.c_str(), w.target, t, d, refusal);
        if (!refusal.empty())
            return failTarget(s, w.target, refusal);
        if (err == EEXIST)
            return failTarget(s, w.target, kNotListedText);
        if (err != 0)
            return fail(s, reasonOf(err));
        w.temp.clear();
        // The copy is in place: taken back as a copy unless its source goes too.
        doneFor(s) = std::move(d);
        if (w.removeSource)
            return removeSource(w);
        done();
    }

    // Puts `from` under the target's name: over the file `t` found there, else only while
    // the name is still free (EEXIST when a file took it since).
    int putInPlace(int fromDir, const char* from, const std::string& target, const TargetState& t,
                   DoneFile& d, std::string& refusal) {
        return t.exists ? replaceTarget(fromDir, from, target, t, d, refusal)
                        : posix::renameNoReplace(fromDir, from, destFd_, target.c_str());
    }

    // Renames `from` over the target that `t` found, first keeping the file there in the
    // trash when asked, by a hard link: the target's name never goes missing, and a file
    // that took its place since the look is not replaced. 0 or the rename's error; a
    // refusal is set instead when the target changed.
    int replaceTarget(int fromDir, const char* from, const std::string& target,
                      const TargetState& t, DoneFile& d, std::string& refusal) {
        d.replaced = true;
        posix::TrashDir* trash = nullptr;
        TrashEntry kept;
        if (request_.keepReplaced) {
            trash = trashDir();
            d.notKept = trash->unusable();
            if (d.notKept.empty()) {
                const std::string path = joined(request_.destination, target);
                const int err = trash->put(destFd_, target, path, true, kept);
                // The kernel links another's file only for one who may read and write it.
                if (err == EPERM)
                    return exchangeKeeping(fromDir, from, target, t, d, refusal, *trash);
                if (err != 0) {
                    d.notKept = "It could not be kept in the trash: " + reasonOf(err);
                    trash = nullptr;
                } else if (kept.stamp.identity.device != std::uint64_t(t.entry.st_dev) ||
                           kept.stamp.identity.inode != std::uint64_t(t.entry.st_ino)) {
                    trash->takeOut(kept);
                    refusal = kNotListedText;
                    return 0;
                }
            } else {
                trash = nullptr;
            }
        }
        if (::renameat(fromDir, from, destFd_, target.c_str()) != 0) {
            const int err = errno;
            if (trash != nullptr)
                trash->takeOut(kept);
            return err;
        }
        if (trash != nullptr)
            d.trashed = std::move(kept);
        return 0;
    }

    // The replacement and the replaced file change names in one step, and the replaced
    // one then goes from the replacement's old name to the trash: the target's name never
    // goes missing here either.
    int exchangeKeeping(int fromDir, const char* from, const std::string& target,
                        const TargetState& t, DoneFile& d, std::string& refusal,
                        posix::TrashDir& trash) {
        if (::renameat2(fromDir, from, destFd_, target.c_str(), RENAME_EXCHANGE) != 0) {
            d.notKept = "It could not be kept in the trash: " + reasonOf(EPERM);
            return ::renameat(fromDir, from, destFd_, target.c_str()) == 0 ? 0 : errno;
        }
        struct stat displaced;
        if (::fstatat(fromDir, from, &displaced, AT_SYMLINK_NOFOLLOW) != 0 ||
            !sameFile(displaced, t.entry)) {
            ::renameat2(fromDir, from, destFd_, target.c_str(), RENAME_EXCHANGE);
            refusal = kNotListedText;
            return 0;
        }
        TrashEntry kept;
        if (const int err =
                trash.put(fromDir, from, joined(request_.destination, target), false, kept)) {
            // As a plain replacement would have.
            d.notKept = "It could not be kept in the trash: " + reasonOf(err);
            ::unlinkat(fromDir, from, 0);
            return 0;
        }
        d.trashed = std::move(kept);
        return 0;
    }

    posix::TrashDir* trashDir() {
        std::call_once(trashOpened_, [this] {
            trash_ = std::make_unique<posix::TrashDir>(destFd_, request_.destination);
        });
        return trash_.get();
    }

    void removeSource(const Written& w) {
        const SourceFile& s = *w.source;
        // The new name must be durable too before the source goes.
        if (::fsync(destFd_) != 0)
            return fail(s, kKeptText + reasonOf(errno));
        struct stat now;
        if (::fstat(w.in.get(), &now) != 0 || !unchangedSince(w.before, now))
            return fail(s, std::string(kKeptText) + kChangedWhileCopiedText);
        if (::lstat(s.path.c_str(), &now) != 0 || !sameFile(now, w.entry))
            return fail(s, std::string(kKeptText) + kNotListedText);
        if (::unlink(s.path.c_str()) != 0)
            return fail(s, "Copied, but the original could not be removed: " + reasonOf(errno));
        if (std::optional<DoneFile>& d = doneFor(s)) {
            d->kind = DoneKind::Moved;
            d->from = s.path;
        }
        done();
    }

    // --- delete and rename ---

    void trash(const SourceFile& s) {
        op_.startFile(s.path);
        struct stat entry;
        if (const std::string why = listedMismatch(s, entry); !why.empty())
            return fail(s, why);
        std::string reason;
        TrashEntry trashed;
        if (!moveToTrash(s.path, reason, &trashed))
            return fail(s, reason);
        doneFor(s) = doneAt(DoneKind::Deleted, s.path);
        doneFor(s)->trashed = std::move(trashed);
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
    Progress& op_;
    FileOpResult& result_;
    std::vector<std::optional<FileFailure>> failures_;
    std::vector<std::optional<DoneFile>> done_; // like failures_, one slot a source
    std::once_flag trashOpened_;
    std::unique_ptr<posix::TrashDir> trash_; // the destination volume's, once needed
    std::atomic<bool> cancelled_{false};
    std::mutex failureMutex_;
    std::exception_ptr failure_;
    int destFd_ = -1;
    posix::InFlight inFlight_;
    posix::CommitQueue commits_; // last: its threads end before the rest goes
};

class PosixFileOperations final : public FileOperationEngine {
public:
    FileOpResult perform(const FileOpRequest& request, ProgressWaiter* waiter) override {
        FileOpResult result;
        if (request.sources.empty())
            return result;
        std::uint64_t bytes = 0;
        for (const SourceFile& s : request.sources)
            bytes += s.listedSize;
        Progress op(activityOf(request.operation), bytes, request.sources.size());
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
            if (waiter != nullptr)
                waiter->wait(op);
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
