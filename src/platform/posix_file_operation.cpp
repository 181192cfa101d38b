#include "platform/file_operation.h"

#include "platform/posix_commit_queue.h"
#include "platform/posix_copy_data.h"
#include "platform/posix_cpus.h"
#include "platform/posix_descriptor.h"
#include "platform/posix_directory_stream.h"
#include "platform/posix_file_facts.h"
#include "platform/posix_rename.h"
#include "platform/posix_temporary_name.h"
#include "platform/posix_trash_dir.h"
#include "platform/posix_volume_traits.h"
#include "platform/trash.h"
#include "platform/ui_text.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace quillfen {

namespace {

// Flushes that wait together share a journal commit, so the committers are sized by the
// disk, not by the CPUs: they sleep in their flushes. Measured with 10,000 small files over
// existing copies, each copy's writing started as it was written: on ext4 and btrfs images
// 15 committers took a third of the time of 2, and as much on 2 CPUs as on 15; xfs gains
// nothing past 4 and loses nothing up to 15.
constexpr std::size_t kCommitThreads = 16;
// A replacing copy this large starts writing itself out as it goes, so that its flush
// is short.
constexpr std::uint64_t kWriteBehindFrom = std::uint64_t(16) << 20;

using posix::Fd;

// When this process started: a temporary older than that, which no writer holds, was
// left by a run that ended before it.
const timespec& startedAt() {
    static const timespec started = [] {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        return now;
    }();
    return started;
}

bool startedBefore(const timespec& t) {
    const timespec& s = startedAt();
    return t.tv_sec < s.tv_sec || (t.tv_sec == s.tv_sec && t.tv_nsec < s.tv_nsec);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Any write, truncation or change of times moves the change time.
bool unchangedSince(const struct stat& before, const struct stat& now) {
    return sameFile(before, now) && before.st_size == now.st_size &&
           before.st_mtim.tv_sec == now.st_mtim.tv_sec &&
           before.st_mtim.tv_nsec == now.st_mtim.tv_nsec &&
           before.st_ctim.tv_sec == now.st_ctim.tv_sec &&
           before.st_ctim.tv_nsec == now.st_ctim.tv_nsec;
}

// The same data as when the copy began, by what a rename leaves alone.
bool sameContentStamp(const struct stat& before, const struct stat& now) {
    return before.st_dev == now.st_dev && before.st_size == now.st_size &&
           before.st_mtim.tv_sec == now.st_mtim.tv_sec &&
           before.st_mtim.tv_nsec == now.st_mtim.tv_nsec &&
           (before.st_ino == now.st_ino || !posix::volumeTraits(now.st_dev).stableInodes);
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

// Permission and owner changes that a volume without Unix modes refuses.
bool noModesHere(int err) {
    return err == ENOSYS || err == EPERM || err == EOPNOTSUPP || err == ENOTSUP;
}

// The name under which a file the engine could not give back stays in view: never the
// temporary pattern, which is cleaned away.
std::string rescueName(const std::string& target) {
    const std::string base = target.size() > 200 ? target.substr(0, 200) : target;
    return base + ".saved-" + posix::randomLetters(6);
}

// Gives the file at `at` (in `atDir`) back its `name` in `nameDir`, never over another
// file; where one took that name meanwhile, it stays in view under a rescue name beside `at`.
void giveBackName(int atDir, const std::string& at, int nameDir, const std::string& name) {
    if (posix::renameNoReplace(atDir, at.c_str(), nameDir, name.c_str()) != 0)
        ::renameat(atDir, at.c_str(), atDir, rescueName(name).c_str());
}

// The same, for a path whose directory is not open.
void giveBackPath(int atDir, const std::string& at, const std::string& path) {
    const Fd dir(::open(posix::parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        ::renameat(atDir, at.c_str(), atDir, rescueName(posix::baseName(path)).c_str());
    else
        giveBackName(atDir, at, dir.get(), posix::baseName(path));
}

// Does the directory hold an entry of exactly these bytes? (A volume that ignores case
// finds "readme.txt" under "README.TXT".)
bool holdsExactName(int dirFd, const std::string& name) {
    posix::DirectoryStream dir(dirFd, ".");
    if (dir.error() || dir.startReading())
        return true;
    bool found = false;
    dir.forEach([&](std::string_view entry, unsigned char) { found = found || entry == name; });
    return found;
}

// One copying thread's own: what it learnt of the file systems.
struct Worker {
    posix::CopyWorker copy;
    bool useUnnamed = true;
};

// A copy on its way into place: written, then (for a replacement or a move) flushed,
// checked against what was listed and put over its target.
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
    ListedFile stamp;                  // the copy as the volume stored it
    bool replaces = false;             // a file was there when the copy began
    posix::TrashDir::Reservation kept; // the replaced file's trash entry, its info written
};

// What the destination holds under a target name now, against what was listed.
struct TargetState {
    Refusal refusal = Refusal::None; // why nothing may be written there
    int error = 0;                   // or the error of looking
    bool exists = false;             // a file is there, to be replaced
    struct stat entry {};            // what is there (the link itself, for a link)
    bool ok() const { return refusal == Refusal::None && error == 0; }
};

// How a replacement ended.
struct Placed {
    Refusal refusal = Refusal::None;
    int error = 0;
};

class Batch {
public:
    Batch(const FileOpRequest& request, Progress& op, FileOpResult& result)
        : request_(request), op_(op), result_(result), files_(request.sources.size()),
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
        }
        result_.files = std::move(files_);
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

    // Each source is handled by one thread at a time, which alone writes its outcome.
    FileOutcome& outcomeOf(const SourceFile& s) {
        return files_[std::size_t(&s - request_.sources.data())];
    }
    void finish(const SourceFile& s, FileOutcome f) {
        if (f.done && !f.done->afterChanged)
            readBackChangeTime(*f.done);
        outcomeOf(s) = std::move(f);
        op_.fileDone();
    }
    // The change time Undo checks the placed file by, read back by name once it is in place:
    // the rename that placed it moved it. A file that is not the one placed by then gets
    // one that nothing matches.
    static void readBackChangeTime(DoneFile& d) {
        if (d.kind == DoneKind::Deleted)
            return;
        struct stat st;
        if (::lstat(d.path.c_str(), &st) == 0 && posix::matchesStamp(st, d.after))
            d.afterChanged = posix::changeTimeOf(st);
        else
            d.afterChanged = ChangeTime{-1, 1000000000};
    }
    // What a copy was made from, for Undo's look at the source.
    static void madeFrom(DoneFile& d, const Written& w) {
        d.source = CopiedFrom{w.source->path, posix::knownOf(w.before)};
    }

    static FileOutcome outcome(Outcome kind, const std::string& shown, int err = 0) {
        FileOutcome f;
        f.outcome = kind;
        f.error = err;
        f.shown = shown;
        return f;
    }
    void refuse(const SourceFile& s, Refusal why, const std::string& shown, int err = 0) {
        FileOutcome f = outcome(Outcome::Refused, shown, err);
        f.refusal = why;
        finish(s, std::move(f));
    }
    // A refusal that lies with the destination's file names that file.
    void refuseTarget(const SourceFile& s, const std::string& target, Refusal why, int err = 0) {
        refuse(s, why, why == Refusal::SameFile ? s.path : joined(request_.destination, target),
               err);
    }
    void failWith(const SourceFile& s, int err, const std::string& shown, bool onFuse = false,
                  std::string detail = {}) {
        FileOutcome f = outcome(Outcome::Failed, shown, err);
        f.onFuse = onFuse;
        f.detail = std::move(detail);
        finish(s, std::move(f));
    }
    void fail(const SourceFile& s, int err) { failWith(s, err, s.path); }
    // A failure of writing into the destination names the destination's file; a full
    // volume whose trash holds what was replaced or deleted there says so.
    void failTarget(const SourceFile& s, const std::string& target, int err) {
        failWith(s, err, joined(request_.destination, target), destTraits_.fuse,
                 err == ENOSPC || err == EDQUOT ? fullVolumeText(err) : std::string());
    }

    std::string fullVolumeText(int err) {
        std::call_once(trashCounted_, [this] { trashBytes_ = trashDir()->bytesHeld(); });
        if (trashBytes_ < (std::uint64_t(1) << 20))
            return {};
        return fillText(uiText("Platform",
                               "The volume is full (%1); its trash holds %2 MB that emptying it "
                               "would free"),
                        {std::generic_category().message(err),
                         std::to_string((trashBytes_ + (std::uint64_t(1) << 19)) >> 20)});
    }
    void failTarget(const SourceFile& s, const std::string& target, const TargetState& t) {
        if (t.error != 0)
            return failTarget(s, target, t.error);
        refuseTarget(s, target, t.refusal);
    }
    void skip(const SourceFile& s) { finish(s, outcome(Outcome::Skipped, s.path)); }
    void succeed(const SourceFile& s, DoneFile d) {
        FileOutcome f = outcome(Outcome::Done, s.path);
        f.done = std::move(d);
        finish(s, std::move(f));
    }

    void noteFailure() {
        std::lock_guard lock(failureMutex_);
        if (!failure_)
            failure_ = std::current_exception();
        cancelled_ = true;
    }

    // Still the file that was listed under the path: its target, or the link itself when
    // the listing could not reach the target. Sets `entry` to the entry (the link itself).
    Refusal listedMismatch(const SourceFile& s, struct stat& entry, int& err) {
        err = 0;
        if (::lstat(s.path.c_str(), &entry) != 0) {
            err = errno;
            return Refusal::None;
        }
        if (!s.checkIdentity || posix::matchesStamp(entry, s.listed))
            return Refusal::None;
        // Through a link only where a link was listed: a file swapped for a link to itself
        // would otherwise be moved or trashed as the link, its data left behind.
        struct stat target;
        if (S_ISLNK(entry.st_mode) && s.listedLink && ::stat(s.path.c_str(), &target) == 0 &&
            posix::matchesStamp(target, s.listed))
            return Refusal::None;
        return Refusal::FileChanged;
    }

    std::string targetOf(const SourceFile& s) const {
        const std::string name = s.targetName.empty() ? posix::baseName(s.path) : s.targetName;
        return isPlainName(name) && isPlainName(posix::baseName(s.path)) ? name : std::string();
    }

    // The file the look found is the one that may be replaced: the listed one, or (for a
    // destination that was not listed) what the look saw.
    bool isExpected(const SourceFile& s, const TargetState& t, const struct stat& st,
                    const char* name, int dirFd) const {
        const ListedFile expected =
            s.target == ListedTarget::Listed ? s.targetListed : posix::stampOf(t.entry);
        if (posix::matchesAfterRename(st, expected))
            return true;
        struct stat followed;
        return s.target == ListedTarget::Listed && S_ISLNK(st.st_mode) &&
               ::fstatat(dirFd, name, &followed, 0) == 0 &&
               posix::matchesAfterRename(followed, expected);
    }

    // `sourceEntry` is the source's own entry (a move renames it), `source` the file its
    // data come from; either may be null.
    TargetState lookAtTarget(const SourceFile& s, const std::string& target,
                             const struct stat* sourceEntry, const struct stat* source) {
        TargetState t;
        if (::fstatat(destFd_, target.c_str(), &t.entry, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                t.error = errno;
            return t; // a listed file gone since: nothing is replaced
        }
        t.exists = true;
        struct stat followed = t.entry;
        const bool reachable =
            !S_ISLNK(t.entry.st_mode) || ::fstatat(destFd_, target.c_str(), &followed, 0) == 0;
        // rename() between two names of one file does nothing and reports success.
        if ((sourceEntry != nullptr && sameFile(t.entry, *sourceEntry)) ||
            (reachable && source != nullptr && sameFile(followed, *source))) {
            t.refusal = Refusal::SameFile;
            return t;
        }
        if (S_ISDIR(t.entry.st_mode)) {
            t.error = EISDIR;
            return t;
        }
        switch (s.target) {
        case ListedTarget::Unchecked:
            return t;
        case ListedTarget::Absent:
            t.refusal = destIgnoresCase() && !holdsExactName(destFd_, target)
                            ? Refusal::CaseTwin
                            : Refusal::FileChanged;
            return t;
        case ListedTarget::Listed:
            if (posix::matchesStamp(t.entry, s.targetListed) ||
                (reachable && posix::matchesStamp(followed, s.targetListed)))
                return t;
            break;
        }
        t.refusal = Refusal::FileChanged;
        return t;
    }

    // FAT and exFAT find a name under any letter case.
    bool destIgnoresCase() const { return !destTraits_.unixModes && !destTraits_.stableInodes; }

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
        if (destFd_ < 0) {
            const int err = errno;
            // The directory refused: it is what the message names.
            const std::string why =
                fillText(uiText("Platform", "The destination directory cannot be opened: %1"),
                         {std::generic_category().message(err)});
            for (const SourceFile& s : request_.sources)
                failWith(s, err, request_.destination, false, why);
            return false;
        }
        struct stat dir;
        if (::fstat(destFd_, &dir) == 0)
            destTraits_ = posix::volumeTraits(dir.st_dev);
        if (request_.checkDestination &&
            (!request_.destinationIdentity ||
             !posix::matchesDirectory(destFd_, *request_.destinationIdentity))) {
            for (const SourceFile& s : request_.sources)
                refuse(s, Refusal::DirectoryChanged, request_.destination);
            ::close(destFd_);
            destFd_ = -1;
            return false;
        }
        removeStaleTemporaries();
        return true;
    }

    // A temporary that a killed run left: older than this process, and no writer holds it.
    // Once a directory for each run: what is older than this process cannot appear later.
    void removeStaleTemporaries() {
        if (FileIdentity self; posix::directoryIdentity(destFd_, self)) {
            static std::mutex mutex;
            static std::vector<FileIdentity> cleaned;
            std::lock_guard lock(mutex);
            if (std::find(cleaned.begin(), cleaned.end(), self) != cleaned.end())
                return;
            cleaned.push_back(self);
        }
        std::vector<std::string> stale;
        {
            posix::DirectoryStream dir(destFd_, ".");
            if (dir.error() || dir.startReading())
                return;
            dir.forEach([&](std::string_view name, unsigned char) {
                if (posix::isTemporaryFileName(name))
                    stale.emplace_back(name);
            });
        }
        for (const std::string& name : stale) {
            const Fd t(
                ::openat(destFd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            struct stat st, now;
            if (t.get() < 0 || ::fstat(t.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
                !startedBefore(st.st_ctim) || ::flock(t.get(), LOCK_EX | LOCK_NB) != 0)
                continue;
            if (::fstatat(destFd_, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
                sameContentStamp(st, now))
                ::unlinkat(destFd_, name.c_str(), 0);
        }
    }

    // Small files cost system calls more than bytes: a second thread hides their latency
    // (more only contend for the destination directory).
    void copyAll() {
        const std::size_t n = request_.sources.size();
        constexpr std::size_t kFilesPerThread = 64;
        constexpr std::size_t kMaxThreads = 2;
        const std::size_t cores = posix::usableCpus();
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

    // Records the file now under the target's name as the volume keeps it (its times to the
    // volume's precision, its change time), for Undo: one look, right after it was placed.
    // Some FUSE drivers of FAT give a renamed file the current time: its own goes back first.
    void recordPlaced(DoneFile& d, const std::string& target, const ListedFile& asked,
                      const struct stat& times) const {
        if (!destTraits_.renameKeepsTimes) {
            const timespec ts[2] = {times.st_atim, times.st_mtim};
            ::utimensat(destFd_, target.c_str(), ts, AT_SYMLINK_NOFOLLOW);
        }
        struct stat st;
        if (::fstatat(destFd_, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            d.after = asked;
            return;
        }
        d.after = posix::stampOf(st);
        d.afterChanged = posix::changeTimeOf(st);
    }

    void moveOne(const SourceFile& s, Worker& worker) {
        const std::string target = targetOf(s);
        if (target.empty())
            return refuse(s, Refusal::NoName, s.path);
        struct stat entry;
        int err = 0;
        if (const Refusal why = listedMismatch(s, entry, err); why != Refusal::None)
            return refuse(s, why, s.path);
        if (err != 0)
            return fail(s, err);
        struct stat source;
        const bool reachable = ::stat(s.path.c_str(), &source) == 0;
        const TargetState t = lookAtTarget(s, target, &entry, reachable ? &source : nullptr);
        if (!t.ok())
            return failTarget(s, target, t);
        if (t.exists && request_.replaced == Replaced::Skip)
            return skip(s);
        DoneFile d = doneAt(DoneKind::Moved, joined(request_.destination, target));
        d.from = s.path;
        if (!t.exists) {
            err = moveToFreeName(s.path, target);
            if (err == 0) {
                recordPlaced(d, target, posix::stampOf(entry), entry);
                return succeed(s, std::move(d));
            }
            if (err == EEXIST)
                return refuseTarget(s, target, Refusal::FileChanged);
            if (err != EXDEV)
                return fail(s, err);
            return copyOne(s, &entry, worker);
        }
        // Over a file: the source first gets a second name beside the target (or, without
        // hard links, takes one), so that the file it displaces is what is checked and kept,
        // and a file saved over the target meanwhile never costs the source.
        const std::string temp = posix::asideName();
        const bool linked = ::linkat(AT_FDCWD, s.path.c_str(), destFd_, temp.c_str(), 0) == 0;
        if (!linked) {
            if (errno == EXDEV)
                return copyOne(s, &entry, worker);
            err = posix::renameToOwnName(AT_FDCWD, s.path.c_str(), destFd_, temp.c_str());
            if (err == EXDEV)
                return copyOne(s, &entry, worker);
            if (err != 0)
                return fail(s, err);
        }
        const Placed placed = replaceTarget(s, temp, target, t, d, posix::stampOf(entry));
        if (placed.refusal == Refusal::None && placed.error == 0) {
            struct stat now;
            if (linked && ::lstat(s.path.c_str(), &now) == 0 &&
                posix::matchesStamp(now, posix::stampOf(entry)))
                ::unlink(s.path.c_str());
            recordPlaced(d, target, posix::stampOf(entry), entry);
            return succeed(s, std::move(d));
        }
        // Not moved after all: the source keeps (or gets back) its name.
        struct stat now;
        if (linked) {
            if (::fstatat(destFd_, temp.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
                posix::matchesStamp(now, posix::stampOf(entry)))
                ::unlinkat(destFd_, temp.c_str(), 0);
        } else {
            giveBackPath(destFd_, temp, s.path);
        }
        if (placed.refusal != Refusal::None)
            return refuseTarget(s, target, placed.refusal, placed.error);
        failTarget(s, target, placed.error);
    }

    // Moves the source to a name nothing holds. Where the volume has no rename that refuses
    // to replace, the source first takes a name of this program's own beside the target, so
    // that a file saved over the source meanwhile is never what a removal by name removes.
    int moveToFreeName(const std::string& path, const std::string& target) {
        if (::renameat2(AT_FDCWD, path.c_str(), destFd_, target.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        if (!posix::renameFlagsUnsupported(errno))
            return errno;
        const std::string aside = posix::asideName();
        if (const int err = posix::renameToOwnName(AT_FDCWD, path.c_str(), destFd_, aside.c_str()))
            return err;
        const int err = posix::renameNoReplace(destFd_, aside.c_str(), destFd_, target.c_str());
        if (err != 0)
            giveBackPath(destFd_, aside, path);
        return err;
    }

    // `moveEntry`: the source's entry, for a move whose source goes once the copy is in
    // place; null for a copy.
    void copyOne(const SourceFile& s, const struct stat* moveEntry, Worker& worker) {
        const std::string target = targetOf(s);
        if (target.empty())
            return refuse(s, Refusal::NoName, s.path);
        // Non-blocking, so that a FIFO put in the file's place cannot hang the open.
        Fd in(::open(s.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (in.get() < 0)
            return fail(s, errno);
        struct stat before;
        if (::fstat(in.get(), &before) != 0)
            return fail(s, errno);
        if (!S_ISREG(before.st_mode))
            return refuse(s, Refusal::NotRegular, s.path);
        // What is read is what was listed: a file saved or cut short since is not.
        if (s.checkIdentity && !posix::matchesStamp(before, s.listed))
            return refuse(s, Refusal::FileChanged, s.path);
        // Looked at before the copy, so that a refusal costs no copying; and again at the
        // moment of the replacement.
        const TargetState t = lookAtTarget(s, target, moveEntry, &before);
        if (!t.ok())
            return failTarget(s, target, t);
        if (t.exists && request_.replaced == Replaced::Skip)
            return skip(s);

        auto w = std::make_unique<Written>();
        w->source = &s;
        w->target = target;
        w->before = before;
        w->removeSource = moveEntry != nullptr;
        if (w->removeSource)
            w->entry = *moveEntry;
        w->durable = t.exists || w->removeSource;
        w->replaces = t.exists;
        w->size = std::uint64_t(before.st_size);
        for (int attempt = 0;; ++attempt) {
            w->alone = attempt > 0;
            if (!(w->alone ? inFlight_.acquireAlone(w->size) : inFlight_.acquire(w->size)))
                break;
            const posix::CopyEnd end = write(*w, in.get(), worker);
            if (end.ok()) {
                if (w->removeSource)
                    w->in = std::move(in);
                reserveTrashEntry(*w);
                return place(std::move(w));
            }
            discard(*w);
            if (end.sourceEnded)
                return refuse(s, Refusal::ChangedWhileCopied, s.path);
            // Others' temporaries may hold the space this one needs: once more, alone.
            if ((end.error == ENOSPC || end.error == EDQUOT) && attempt == 0 &&
                request_.sources.size() > 1)
                continue;
            if (end.error == ECANCELED)
                break;
            return failTarget(s, target, end.error);
        }
        cancelled_ = true;
    }

    // The replaced file's info is written as soon as its copy is, so that its writing goes
    // on beside the copy's and both reach the disk in the commit that the copy's flush waits
    // for.
    void reserveTrashEntry(Written& w) {
        if (keepsReplaced(w) && trashDir()->unusable().empty())
            trashDir()->reserve(joined(request_.destination, w.target), w.kept, true);
    }

    // The copy replaces a file that is to go to the trash.
    bool keepsReplaced(const Written& w) const {
        return w.replaces && request_.replaced == Replaced::Keep;
    }

    // The mode a copy gets: the source's; where the source's volume keeps no modes (it
    // reports 0777 for every file), that of a new file of the user's.
    static mode_t modeOfCopy(const struct stat& st) {
        const mode_t mode = st.st_mode & 0777;
        return posix::volumeTraits(st.st_dev).unixModes ? mode : 0666 & ~posix::userUmask();
    }

    // Writes the whole copy, with the source's mode and times, into an unnamed file or a
    // temporary one. The caller discards what is left on an error.
    posix::CopyEnd write(Written& w, int in, Worker& worker) {
        int fd = -1;
        const mode_t mode = modeOfCopy(w.before);
        // A new file is written unnamed and linked under its name once complete: no
        // half-written file can ever be seen under the name, not even after a crash. So is
        // a copy whose displaced file is to be kept: once flushed it is linked under a name
        // of its own, which the displaced file then takes, saving a rename off a temporary.
        if ((!w.durable || keepsReplaced(w)) && worker.useUnnamed) {
            fd = ::openat(destFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            if (fd < 0) {
                if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
                    return {errno};
                worker.useUnnamed = false;
            }
        }
        if (fd < 0) {
            fd = posix::createTemporaryFile(destFd_, mode, posix::temporaryFileName, w.temp);
            if (fd < 0)
                return {errno};
            // Held while it is written: a later run never takes it for a killed run's.
            ::flock(fd, LOCK_EX | LOCK_NB);
        }
        w.out = Fd(fd);
        const struct stat& st = w.before;
        // Looking for holes costs two calls a file; a file with all its blocks has none.
        const bool mayHaveHoles = std::uint64_t(st.st_blocks) * 512 < std::uint64_t(st.st_size);
        posix::CopyHooks hooks;
        hooks.cancelled = [this] { return op_.cancelRequested(); };
        hooks.copied = [this](std::uint64_t n) { op_.addBytes(n); };
        hooks.writeBehind = w.durable && w.size >= kWriteBehindFrom;
        if (const posix::CopyEnd end =
                posix::copyFileData(in, fd, w.size, mayHaveHoles, worker.copy, hooks);
            !end.ok())
            return end;
        // Each change of an inode waits for the journal while flushes commit it: the mode is
        // set only where the creation's umask took bits away. A volume without modes
        // refuses it, and its files have none to lose.
        struct stat made;
        if (::fstat(fd, &made) != 0)
            return {errno};
        if ((made.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0 && !noModesHere(errno))
            return {errno};
        const timespec times[2] = {st.st_atim, st.st_mtim};
        if (::futimens(fd, times) != 0 && errno != ENOSYS && errno != EOPNOTSUPP)
            return {errno};
        // The copy as it was asked to be; what the volume kept of it (NTFS 100 ns, exFAT
        // whole seconds) is read back once it is in place.
        w.stamp = {{std::uint64_t(made.st_dev), std::uint64_t(made.st_ino)},
                   w.size,
                   st.st_mtim.tv_sec,
                   std::uint32_t(st.st_mtim.tv_nsec)};
        // Its writing starts now, while others are copied: the flush before its rename then
        // finds it written, and flushes of many files share one journal commit.
        if (w.durable)
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        // The copy is the source only if nothing wrote to the source meanwhile.
        struct stat now;
        if (::fstat(in, &now) != 0)
            return {errno};
        if (!unchangedSince(st, now))
            return {0, true};
        return {};
    }

    void discard(Written& w) {
        if (!w.kept.name.empty())
            trashDir()->release(w.kept);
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
                DoneFile d = doneAt(DoneKind::Created, joined(request_.destination, w->target));
                recordPlaced(d, w->target, w->stamp, w->before);
                madeFrom(d, *w);
                return succeed(*w->source, std::move(d));
            }
            if (err != EEXIST || w->source->target != ListedTarget::Unchecked) {
                discard(*w);
                if (err == EEXIST)
                    return refuseTarget(*w->source, w->target, Refusal::FileChanged);
                return failTarget(*w->source, w->target, err);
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

    // The copy's own flush, then, if the target is still what was listed, its placement;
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
        // Mostly on the disk already, in the commit the copy's flush waited for; one that
        // cannot be flushed is given up, and the replacement reserves another.
        if (err == 0 && !w.kept.name.empty())
            trashDir()->flush(w.kept);
        if (err == 0 && w.temp.empty()) {
            const std::string temp =
                keepsReplaced(w) ? posix::asideName() : posix::temporaryFileName();
            err = linkUnnamed(w, temp);
            if (err == 0)
                w.temp = temp;
        }
        if (err == 0)
            err = w.out.close();
        if (err != 0)
            return failTarget(s, w.target, err);
        const TargetState t =
            lookAtTarget(s, w.target, w.removeSource ? &w.entry : nullptr, &w.before);
        if (!t.ok())
            return failTarget(s, w.target, t);
        if (t.exists && request_.replaced == Replaced::Skip)
            return skip(s);
        DoneFile d = doneAt(t.exists ? DoneKind::Replaced : DoneKind::Created,
                            joined(request_.destination, w.target));
        if (t.exists) {
            const Placed placed = replaceTarget(s, w.temp, w.target, t, d, w.stamp, &w.kept);
            if (placed.refusal != Refusal::None)
                return refuseTarget(s, w.target, placed.refusal, placed.error);
            if (placed.error != 0)
                return failTarget(s, w.target, placed.error);
        } else {
            err = posix::renameNoReplace(destFd_, w.temp.c_str(), destFd_, w.target.c_str());
            if (err == EEXIST)
                return refuseTarget(s, w.target, Refusal::FileChanged);
            if (err != 0)
                return failTarget(s, w.target, err);
        }
        w.temp.clear();
        recordPlaced(d, w.target, w.stamp, w.before);
        madeFrom(d, w);
        // The copy is in place: taken back as a copy unless its source goes too.
        if (w.removeSource)
            return removeSource(w, std::move(d));
        succeed(s, std::move(d));
    }

    // Swaps the names back after the file displaced was not the one to replace, and makes
    // sure that what then stands under `from` is the engine's own before anything removes
    // it: a file saved in between keeps a name in view.
    void undoExchange(const std::string& from, const std::string& target, const ListedFile& ours) {
        posix::exchangeNames(destFd_, from.c_str(), destFd_, target.c_str());
        struct stat now;
        if (::fstatat(destFd_, from.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            !posix::matchesStamp(now, ours))
            ::renameat(destFd_, from.c_str(), destFd_, rescueName(target).c_str());
    }

    // Puts the finished file `from` (a name in the destination directory) over the target
    // that `t` found, so that no file saved there since the look is ever destroyed: the two
    // change names in one step and the file displaced is checked; where the volume cannot
    // exchange names, the old file first steps aside (into the trash, or beside), is
    // checked, and only then does the new one take its name. The file displaced goes to the
    // trash when asked; one the trash cannot take stays where it was.
    Placed replaceTarget(const SourceFile& s, const std::string& from, const std::string& target,
                         const TargetState& t, DoneFile& d, const ListedFile& ours,
                         posix::TrashDir::Reservation* reserved = nullptr) {
        d.replaced = true;
        posix::TrashDir* trash = nullptr;
        if (request_.replaced == Replaced::Keep) {
            trash = trashDir();
            if (!trash->unusable().empty())
                return {Refusal::NotKept, ENOTSUP};
        }
        const std::string path = joined(request_.destination, target);
        // A file to be kept must never wait under a temporary's name, which a later run
        // cleans away: the copy steps to a name of its own first, and the file it displaces
        // takes that name.
        std::string at = from;
        if (trash != nullptr && posix::isTemporaryFileName(from)) {
            at = posix::asideName();
            if (::renameat(destFd_, from.c_str(), destFd_, at.c_str()) != 0)
                return {Refusal::None, errno};
        }
        const auto giveBackName = [&] {
            if (at != from)
                ::renameat(destFd_, at.c_str(), destFd_, from.c_str());
        };
        int err = posix::exchangeNames(destFd_, at.c_str(), destFd_, target.c_str());
        if (err == 0) {
            struct stat displaced;
            if (::fstatat(destFd_, at.c_str(), &displaced, AT_SYMLINK_NOFOLLOW) != 0 ||
                !isExpected(s, t, displaced, at.c_str(), destFd_)) {
                undoExchange(at, target, ours);
                giveBackName();
                return {Refusal::FileChanged, 0};
            }
            if (trash != nullptr) {
                TrashEntry kept;
                const int e = reserved != nullptr && !reserved->name.empty()
                                  ? trash->fill(*reserved, destFd_, at, kept)
                                  : trash->put(destFd_, at, path, kept);
                if (e != 0) {
                    undoExchange(at, target, ours);
                    giveBackName();
                    return {Refusal::NotKept, e};
                }
                d.trashed = std::move(kept);
            } else {
                ::unlinkat(destFd_, at.c_str(), 0);
            }
            return {};
        }
        giveBackName();
        if (err != ENOTSUP)
            return {Refusal::None, err};

        TrashEntry kept;
        std::string aside;
        if (trash != nullptr) {
            if (const int e = trash->put(destFd_, target, path, kept))
                return e == ENOENT ? Placed{Refusal::FileChanged, 0} : Placed{Refusal::NotKept, e};
            struct stat st;
            if (::lstat(kept.file.c_str(), &st) != 0 ||
                !isExpected(s, t, st, kept.file.c_str(), AT_FDCWD)) {
                trash->giveBack(kept, destFd_, target); // else it stays in the trash
                return {Refusal::FileChanged, 0};
            }
        } else {
            aside = posix::asideName();
            if (const int e =
                    posix::renameToOwnName(destFd_, target.c_str(), destFd_, aside.c_str()))
                return e == ENOENT ? Placed{Refusal::FileChanged, 0} : Placed{Refusal::None, e};
            struct stat st;
            if (::fstatat(destFd_, aside.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                !isExpected(s, t, st, aside.c_str(), destFd_)) {
                putBackAside(aside, target);
                return {Refusal::FileChanged, 0};
            }
        }
        err = posix::renameNoReplace(destFd_, from.c_str(), destFd_, target.c_str());
        if (err != 0) {
            if (trash != nullptr)
                trash->giveBack(kept, destFd_, target);
            else
                putBackAside(aside, target);
            return err == EEXIST ? Placed{Refusal::FileChanged, 0} : Placed{Refusal::None, err};
        }
        if (trash != nullptr) {
            d.trashed = std::move(kept);
        } else {
            // The new name first reaches the disk, then the old file goes.
            ::fsync(destFd_);
            ::unlinkat(destFd_, aside.c_str(), 0);
        }
        return {};
    }

    void putBackAside(const std::string& aside, const std::string& target) {
        giveBackName(destFd_, aside, destFd_, target);
    }

    posix::TrashDir* trashDir() {
        std::call_once(trashOpened_, [this] {
            trash_ = std::make_unique<posix::TrashDir>(destFd_, request_.destination);
        });
        return trash_.get();
    }

    // A move across volumes: once the copy and its name are on the disk, the source is
    // taken from its name, checked, and only then removed.
    void removeSource(const Written& w, DoneFile d) {
        const SourceFile& s = *w.source;
        // The copy is there either way, and Undo may take it back.
        const auto refusedWithCopy = [&](Refusal why, int err) {
            FileOutcome f = outcome(Outcome::Refused, s.path, err);
            f.refusal = why;
            f.done = std::move(d);
            finish(s, std::move(f));
        };
        const auto kept = [&](int err) { refusedWithCopy(Refusal::SourceKept, err); };
        if (::fsync(destFd_) != 0)
            return kept(errno);
        struct stat now;
        if (::fstat(w.in.get(), &now) != 0)
            return kept(errno);
        if (!unchangedSince(w.before, now))
            return refusedWithCopy(Refusal::ChangedWhileCopied, 0);
        const Fd dir(::open(posix::parentOf(s.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.get() < 0)
            return kept(errno);
        const std::string name = posix::baseName(s.path);
        const std::string aside = posix::asideName();
        if (const int err =
                posix::renameToOwnName(dir.get(), name.c_str(), dir.get(), aside.c_str()))
            return kept(err == ENOENT ? 0 : err);
        struct stat taken;
        const bool same = ::fstatat(dir.get(), aside.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0 &&
                          posix::matchesAfterRename(taken, posix::stampOf(w.entry));
        if (!same) {
            giveBackName(dir.get(), aside, dir.get(), name);
            return kept(0);
        }
        if (::unlinkat(dir.get(), aside.c_str(), 0) != 0) {
            const int err = errno;
            posix::renameNoReplace(dir.get(), aside.c_str(), dir.get(), name.c_str());
            return kept(err);
        }
        d.kind = DoneKind::Moved;
        d.from = s.path;
        succeed(s, std::move(d));
    }

    // --- delete ---

    void trash(const SourceFile& s) {
        op_.startFile(s.path);
        struct stat entry;
        int err = 0;
        if (const Refusal why = listedMismatch(s, entry, err); why != Refusal::None)
            return refuse(s, why, s.path);
        if (err != 0)
            return fail(s, err);
        TrashOutcome trashed = moveToTrash(s.path, s.checkIdentity ? &s.listed : nullptr);
        if (trashed.changed)
            return refuse(s, Refusal::FileChanged, s.path);
        if (!trashed.entry)
            return failWith(s, trashed.error, s.path, false, std::move(trashed.reason));
        DoneFile d = doneAt(DoneKind::Deleted, s.path);
        d.trashed = std::move(trashed.entry);
        op_.addBytes(s.listed.size);
        succeed(s, std::move(d));
    }

    const FileOpRequest& request_;
    Progress& op_;
    FileOpResult& result_;
    std::vector<FileOutcome> files_; // one a source
    std::once_flag trashOpened_;
    std::unique_ptr<posix::TrashDir> trash_; // the destination volume's, once needed
    std::once_flag trashCounted_;
    std::uint64_t trashBytes_ = 0;
    std::atomic<bool> cancelled_{false};
    std::mutex failureMutex_;
    std::exception_ptr failure_;
    int destFd_ = -1;
    posix::VolumeTraits destTraits_;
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
            bytes += s.listed.size;
        Progress op(activityOf(request.operation), bytes, request.sources.size());
        posix::forgetVolumeTraits();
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
        result.ok = !result.cancelled &&
                    std::all_of(result.files.begin(), result.files.end(), [](const FileOutcome& f) {
                        return f.outcome == Outcome::Done || f.outcome == Outcome::Skipped;
                    });
        return result;
    }

    std::string whyNotKept(const FileOpRequest& request) override {
        const Fd dir(::open(request.destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.get() < 0)
            return {}; // the operation itself will say why
        // Only a volume where a file would be replaced needs a trash.
        const bool replaces =
            std::any_of(request.sources.begin(), request.sources.end(), [&](const SourceFile& s) {
                if (s.target == ListedTarget::Absent)
                    return false;
                const std::string name =
                    s.targetName.empty() ? posix::baseName(s.path) : s.targetName;
                struct stat st;
                return isPlainName(name) &&
                       ::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
            });
        if (!replaces)
            return {};
        posix::TrashDir trash(dir.get(), request.destination);
        if (!trash.unusable().empty())
            return trash.unusable();
        struct statvfs fs;
        if (::fstatvfs(dir.get(), &fs) == 0 &&
            (fs.f_bavail == 0 || (fs.f_files != 0 && fs.f_favail == 0)))
            return uiText("Platform", "The volume is full");
        return {};
    }
};

} // namespace

FileOperationEngine& systemFileOperations() {
    startedAt(); // before any operation of this process
    static PosixFileOperations engine;
    return engine;
}

} // namespace quillfen
