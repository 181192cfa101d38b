// Moving files to the trash of their own volume and taking an operation back, on POSIX
// calls only.
#include "platform/file_operation.h"
#include "platform/posix_descriptor.h"
#include "platform/posix_file_facts.h"
#include "platform/posix_rename.h"
#include "platform/posix_temporary_name.h"
#include "platform/posix_trash_dir.h"
#include "platform/trash.h"
#include "platform/volume_trash.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quillfen {

namespace {

using posix::Fd;

PutBackResult failed(int err) {
    return {PutBack::Failed, std::generic_category().message(err)};
}

// A file taken from its name to a temporary one beside it, so that what is checked is what
// is then acted on; given back to its name unless it is let go.
class Claim {
public:
    // Only opens the parent directory; the file stays where it is until take. A failed open is
    // remembered in openError_, as later calls may overwrite errno.
    explicit Claim(const std::string& path)
        : dir_(::open(posix::parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
          openError_(dir_.get() < 0 ? errno : 0), name_(posix::baseName(path)) {}

    int dir() const { return dir_.get(); }
    int openError() const { return openError_; }
    const std::string& name() const { return name_; }

    // 0, or the error of taking it (ENOENT: nothing there).
    int take() {
        if (dir_.get() < 0)
            return openError_;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string temp = ".qf-" + posix::randomLetters(12) + ".undo";
            const int err =
                posix::renameToOwnName(dir_.get(), name_.c_str(), dir_.get(), temp.c_str());
            if (err == 0) {
                temp_ = temp;
                return 0;
            }
            if (err != EEXIST)
                return err;
        }
        return EEXIST;
    }
    bool is(const ListedFile& expected) const {
        struct stat st;
        return ::fstatat(dir_.get(), temp_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
               posix::matchesAfterRename(st, expected);
    }
    // Moves the claimed file to the trash under its own name.
    int trash(posix::TrashDir& trash, const std::string& path, TrashEntry& entry) {
        const int err = trash.put(dir_.get(), temp_, path, entry);
        if (err == 0)
            temp_.clear();
        return err;
    }
    // Leaves the claimed file under a name of its own beside the restored one.
    void keepVisible() {
        const std::string kept = name_ + ".undone-" + posix::randomLetters(6);
        if (posix::renameNoReplace(dir_.get(), temp_.c_str(), dir_.get(), kept.c_str()) == 0)
            temp_.clear();
    }
    // Gives the file back its name; where another took it meanwhile, it keeps the
    // temporary one rather than replace that.
    ~Claim() {
        if (!temp_.empty())
            posix::renameNoReplace(dir_.get(), temp_.c_str(), dir_.get(), name_.c_str());
    }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;

private:
    // Must stay before openError_: members are initialised in this order, and errno has to be read
    // right after the open.
    Fd dir_;
    int openError_;
    std::string name_;
    std::string temp_;
};

class PosixVolumeTrash final : public VolumeTrash {
public:
    // What a copy made goes to the trash, never away for good: the copy may be all that
    // is left of its source.
    PutBackResult removeCreated(const std::string& path, const ListedFile& expected) override {
        Claim claim(path);
        if (const int err = claim.take())
            return err == ENOENT ? PutBackResult{PutBack::Missing, {}} : failed(err);
        if (!claim.is(expected))
            return {PutBack::Changed, {}};
        posix::TrashDir trash(claim.dir(), posix::parentOf(path));
        if (!trash.unusable().empty())
            return {PutBack::Failed, trash.unusable()};
        TrashEntry entry;
        if (const int err = claim.trash(trash, path, entry))
            return failed(err);
        return {};
    }

    PutBackResult restore(const TrashEntry& entry, const std::string& path,
                          const std::optional<ListedFile>& current) override {
        struct stat st;
        if (::lstat(entry.file.c_str(), &st) != 0 || !posix::matchesAfterRename(st, entry.stamp))
            return {PutBack::TrashGone, {}};
        Claim claim(path);
        bool taken = false;
        if (current) {
            const int err = claim.take();
            if (err != 0 && err != ENOENT) // a file gone since: its place is free
                return failed(err);
            taken = err == 0;
            if (taken && !claim.is(*current))
                return {PutBack::Changed, {}};
        } else if (claim.dir() < 0) {
            return failed(claim.openError());
        }
        const int err =
            posix::renameNoReplace(AT_FDCWD, entry.file.c_str(), claim.dir(), claim.name().c_str());
        if (err == EEXIST)
            return {PutBack::Occupied, {}};
        if (err != 0)
            return failed(err);
        ::unlink(entry.info.c_str());
        // The copy that stood there goes to the trash in its turn: Undo destroys nothing.
        if (taken) {
            posix::TrashDir trash(claim.dir(), posix::parentOf(path));
            TrashEntry replaced;
            if (!trash.unusable().empty() || claim.trash(trash, path, replaced) != 0)
                claim.keepVisible();
        }
        return {};
    }

    PutBackResult moveBack(const std::string& path, const ListedFile& expected,
                           const std::string& to) override {
        // lstat looks at a link itself, as the rename below moves the link and not its target.
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0)
            return errno == ENOENT ? PutBackResult{PutBack::Missing, {}} : failed(errno);
        if (!posix::matchesStamp(st, expected))
            return {PutBack::Changed, {}};
        const int err = posix::renameNoReplace(AT_FDCWD, path.c_str(), AT_FDCWD, to.c_str());
        if (err == EEXIST)
            return {PutBack::Occupied, {}};
        // EXDEV alone leads on to the copy, because a rename cannot cross volumes; success and
        // other errors end here.
        if (err != EXDEV)
            return err == 0 ? PutBackResult{} : failed(err);
        return copyBack(path, expected, to);
    }

private:
    // Across volumes the engine's own move: a complete copy with its times, then the
    // file's removal, and never over another file.
    static PutBackResult copyBack(const std::string& path, const ListedFile& expected,
                                  const std::string& to) {
        SourceFile s;
        s.path = path;
        s.checkIdentity = true;
        s.listed = expected;
        s.targetName = posix::baseName(to);
        s.target = ListedTarget::Absent;
        FileOpRequest request{{s}, posix::parentOf(to), FileOp::Move};
        const FileOpResult r = systemFileOperations().perform(request, nullptr);
        if (r.ok)
            return {};
        const FileOutcome& f = r.files.front();
        if (f.refusal == Refusal::FileChanged || f.refusal == Refusal::CaseTwin)
            return {PutBack::Occupied, {}};
        return {PutBack::Failed, reasonOf(f)};
    }
};

} // namespace

VolumeTrash& systemVolumeTrash() {
    static PosixVolumeTrash trash;
    return trash;
}

TrashOutcome moveToTrash(const std::string& path, const ListedFile* listed) {
    TrashOutcome out;
    const std::string parent = posix::parentOf(path);
    const Fd dir(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        out.error = errno;
        return out;
    }
    posix::TrashDir trash(dir.get(), parent);
    if (!trash.unusable().empty()) {
        out.reason = trash.unusable();
        return out;
    }
    const std::string name = posix::baseName(path);
    TrashEntry made;
    if (const int err = trash.put(dir.get(), name, path, made)) {
        out.error = err;
        return out;
    }
    // What went in is what was listed, the link itself or its target; a file saved under
    // the name meanwhile goes back.
    struct stat st, target;
    const bool listedOne =
        listed == nullptr ||
        (::lstat(made.file.c_str(), &st) == 0 && posix::matchesAfterRename(st, *listed)) ||
        (::stat(made.file.c_str(), &target) == 0 && posix::matchesAfterRename(target, *listed));
    if (!listedOne) {
        trash.giveBack(made, dir.get(), name); // else it stays in the trash, unharmed
        out.changed = true;
        return out;
    }
    out.entry = std::move(made);
    return out;
}

} // namespace quillfen
