// One table: each operation a user runs, with the right side on each volume users
// synchronise to and the left on the normal disk. A cell passes when what the user saw is
// what happened: nothing lost, nothing refused that did not change, nothing left behind.
#include "engine_calls.h"
#include "helpers.h"
#include "support/real_volumes.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <set>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quillfen::volumes {
namespace {

using test::RealVolume;
using test::VolumeKind;
using Names = std::vector<std::string>;

// Exactly 100000000 seconds before kNew, so that no rounding of times by a volume can make an old
// file and its new version look equally old.
constexpr std::int64_t kOld = 1600000001;
constexpr long kOldNs = 987654321;
constexpr std::int64_t kNew = 1700000001; // odd seconds and nanoseconds: every volume rounds
constexpr long kNewNs = 123456789;
// Differs from 0644, which the old files get and which the umask gives a plain new file, so a copy
// that lost its source's mode shows up in expectCopied.
constexpr unsigned kSourceMode = 0640;
// Set for the whole process before the rig makes a file. toDisk works out 0666 & ~022 = 0644 from
// it, and under an inherited umask that expectation would depend on the shell that runs the tests.
constexpr mode_t kUmask = 022;

// --- looking at the result ---

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that is not there reads as a text no rig writes, path included. A missing file
    // therefore never compares equal to an expected content, and the failure message shows which
    // path was absent.
    if (!in)
        return "(no file " + path + ")";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Asks with lstat, so a symbolic link counts as being there even when its target is gone.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Puts a file's present state in the engine's own form, so that it can be compared field by field
// with what an Outcome recorded. If lstat fails the test is marked as failed and the stamp is all
// zeros; the caller goes on.
ListedFile stampOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path << ": " << std::strerror(errno);
    return {{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)},
            std::uint64_t(st.st_size),
            st.st_mtim.tv_sec,
            std::uint32_t(st.st_mtim.tv_nsec)};
}

unsigned modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Hidden names are included, since the engine's temporaries start with a dot and the checks for
// leftovers rely on seeing them. A directory that cannot be opened gives an empty list, which lets
// trashed() ask about trashes that may not exist.
Names namesIn(const std::string& dir) {
    Names names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        ::closedir(d);
    }
    // readdir promises no order; the tests compare whole lists with ==, and set_difference in
    // killedBatch needs sorted input.
    std::sort(names.begin(), names.end());
    return names;
}

// --- the rig of one cell ---

std::string newContent(const std::string& name) {
    return "the new version of " + name + "\n";
}
// Longer than newContent of the same name, so the two versions differ in size as well as in text:
// for plain.txt 45 bytes against 29.
std::string oldContent(const std::string& name) {
    return "the old, listed version of " + name + ", longer\n";
}

// The members are initialised in the order they are declared, so disk exists before left is made
// in it, and both directories exist before the constructor's body probes the volume. The volume is
// only referred to and must outlive the rig.
struct Rig {
    explicit Rig(RealVolume& v) : volume(v) {
        names = {"plain.txt", "second file.txt"};
        if (takesAnyBytes())
            names.push_back("caf\xe9 \xff.txt");
        // Sorted to compare directly with namesIn. It also decides which file is names[0], the one
        // the move and rename cells single out: the name that is not UTF-8 where the volume takes
        // it ("caf" sorts before "plain.txt"), otherwise plain.txt.
        std::sort(names.begin(), names.end());
    }

    // Whether the volume takes a name that is not UTF-8 (exFAT, FAT and NTFS keep UTF-16
    // names and refuse it, which is the volume's limit, not the engine's).
    bool takesAnyBytes() const {
        // Made in the volume's root rather than in right, whose list of names the cells compare
        // exactly. Any failure to create it counts as a refusal, and the cell then runs with the
        // two plain names.
        const std::string probe = volume.root() + "/probe-\xe9";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }

    // New versions, on the disk or in a directory of the volume.
    void newFiles(const std::string& dir, bool onVolume) const {
        for (const std::string& n : names) {
            if (onVolume)
                volume.file(dir, n, newContent(n), kNew, kNewNs, kSourceMode);
            else
                disk.file(dir.substr(disk.path().size() + 1) + "/" + n, newContent(n), kNew,
                          kSourceMode);
        }
        // The disk's files were written with whole seconds only, so a second pass adds the
        // nanoseconds. Without it the source would carry .000000000 and expectCopied, which
        // measures from kNewNs, would find every copy 123456789 ns off on a volume with fine time
        // steps.
        if (!onVolume)
            for (const std::string& n : names) {
                const timespec t[2] = {{kNew, kNewNs}, {kNew, kNewNs}};
                ::utimensat(AT_FDCWD, (dir + "/" + n).c_str(), t, 0);
            }
    }
    void oldFiles(const std::string& dir, const Names& which) const {
        for (const std::string& n : which)
            volume.file(dir, n, oldContent(n), kOld, kOldNs, 0644);
    }

    // Every file in the trashes a file of the volume can go to: path and content.
    std::map<std::string, std::string> trashed() const {
        // Three places are searched: the home trash under XDG_DATA_HOME, if that is set, and at
        // the top of the volume and of the disk both forms of a per-user trash, such as
        // .Trash-1000/files and .Trash/1000/files. Keys are full paths, so equal names in two
        // trashes stay two entries.
        std::vector<std::string> dirs;
        const char* data = std::getenv("XDG_DATA_HOME");
        if (data)
            dirs.push_back(std::string(data) + "/Trash/files");
        for (const std::string& top : {volume.root(), disk.path()})
            for (const std::string& n : namesIn(top)) {
                if (n.rfind(".Trash-", 0) == 0)
                    dirs.push_back(top + "/" + n + "/files");
                if (n == ".Trash")
                    for (const std::string& u : namesIn(top + "/.Trash"))
                        dirs.push_back(top + "/.Trash/" + u + "/files");
            }
        std::map<std::string, std::string> files;
        for (const std::string& d : dirs)
            for (const std::string& n : namesIn(d))
                files[d + "/" + n] = readFile(d + "/" + n);
        return files;
    }
    // Looks by content and not by name, because a trash may store a file under another name when
    // its own is taken. The contents include the file's name, so one file of the rig is not
    // mistaken for another.
    bool inTrash(const std::string& content) const {
        for (const auto& [path, text] : trashed())
            if (text == content)
                return true;
        return false;
    }

    RealVolume& volume;
    test::TempDir disk;
    std::string left = disk.dir("left");
    std::string right = volume.dir("right");
    Names names;
};

// The engine recorded what the volume stored: the times as kept, the identity where the
// volume keeps one.
void expectRecorded(const Rig& r, const Outcome& o, const std::string& path) {
    // Only an operation that reports Done owes a record; one that failed or was refused may come
    // without it.
    if (!o.after) {
        if (o.kind == Outcome::Done)
            ADD_FAILURE() << path << ": the operation recorded nothing of the file it left";
        return;
    }
    // A missing file is for expectCopied to report; going on would only add a second failure from
    // stampOf.
    if (!exists(path))
        return;
    const ListedFile now = stampOf(path);
    EXPECT_EQ(o.after->size, now.size) << path;
    EXPECT_EQ(o.after->mtimeSeconds, now.mtimeSeconds) << path << ": recorded, stored";
    EXPECT_EQ(o.after->mtimeNanoseconds, now.mtimeNanoseconds)
        << path << ": what the engine recorded is not what the volume stored";
    // Where inode numbers may change between two looks at the same file, a differing identity says
    // nothing about the engine, so only size and times are held to the record there.
    if (r.volume.traits().stableInodes) {
        EXPECT_EQ(o.after->identity, now.identity) << path;
    }
}

// A copied file: its content, its time as the volume keeps it, its mode.
void expectCopied(const Rig& r, const std::string& path, const std::string& name, unsigned mode) {
    if (!exists(path)) {
        ADD_FAILURE() << path << ": not there";
        return;
    }
    EXPECT_EQ(readFile(path), newContent(name)) << path;
    const ListedFile s = stampOf(path);
    // The distance in nanoseconds from the time given to the source. With two-second steps, a file
    // stored as 1700000000.0 gives -1123456789, whose size is below the step of 2000000000 and
    // passes; a file stamped with the time of copying is off by far more.
    const std::int64_t diff =
        (s.mtimeSeconds - kNew) * 1000000000 + (long(s.mtimeNanoseconds) - kNewNs);
    // The coarser of the two steps applies, because the file may have been copied in either
    // direction: a source on a coarse volume has lost its fine time before the disk ever sees it.
    const std::int64_t step =
        std::max(r.volume.traits().timeStepNs, test::traitsOf(VolumeKind::Disk).timeStepNs);
    EXPECT_LT(std::llabs(diff), step) << path << ": modification time off by " << diff << " ns";
    // A mode of 0 means the volume keeps no Unix modes, and nothing is checked.
    if (mode) {
        EXPECT_EQ(modeOf(path), mode) << path;
    }
}

unsigned modeOnVolume(const Rig& r) {
    return r.volume.traits().unixModes ? kSourceMode : 0;
}

void expectDone(const Batch& b, const std::string& source) {
    const Outcome& o = b.of(source);
    EXPECT_EQ(o.kind, Outcome::Done) << source << ": " << kindName(o.kind) << ": " << o.reason;
}

// With Keep Replaced Files in Trash on, a replaced file is in a trash; a file that could
// not be kept is not replaced. Either way it is never lost.
void expectKept(const Rig& r, const Outcome& o, const std::string& target,
                const std::string& name) {
    // An outcome other than Done must have left the target as it was, so the old content is looked
    // for under its own name and not in the trash.
    if (o.kind != Outcome::Done) {
        EXPECT_EQ(readFile(target), oldContent(name)) << target << ": refused, yet not kept";
        return;
    }
    EXPECT_TRUE(o.replaced) << target << ": the record does not say a file was replaced";
    // The message tells two cases apart: the old version lies in some trash though the record does
    // not say where, or it is in none of them and is lost.
    if (!o.keptAt) {
        ADD_FAILURE() << target << ": the replaced file was not kept in a trash ("
                      << (o.notKept.empty() ? "and nothing says why" : o.notKept) << ")"
                      << (r.inTrash(oldContent(name)) ? "" : "; the old version is lost");
        return;
    }
    EXPECT_EQ(readFile(*o.keptAt), oldContent(name)) << "the trash holds another file";
}

// Where no trash can keep a replaced file and the user has not said to replace plainly,
// nothing is replaced and each file says why.
void expectNotReplaced(const Rig& r, const Batch& b, const std::string& from, const Names& names) {
    // Takes the names that had an old version on the right, which need not be the whole batch: the
    // move cells pass names[0] alone, as their other files replace nothing and do move. One
    // refusal is enough to make the batch not ok.
    EXPECT_FALSE(b.ok);
    for (const std::string& n : names) {
        const Outcome& o = b.of(from + "/" + n);
        EXPECT_EQ(o.kind, Outcome::Failed) << n << ": " << kindName(o.kind);
        EXPECT_NE(o.reason.find("could not be kept in the trash"), std::string::npos) << o.reason;
        EXPECT_EQ(readFile(r.right + "/" + n), oldContent(n)) << n << ": replaced, not kept";
    }
}

// GTEST_SKIP returns from this helper only, not from the operation that called it. Each caller
// must ask IsSkipped() afterwards and return, or it would run on in a skipped test. The same holds
// for dropCachesOrSkip.
void skipWithoutTrash(const Rig& r) {
    if (!r.volume.traits().trash)
        GTEST_SKIP() << "no trash of the user's on this volume: the delete and replace cells "
                        "show the refusal";
}

void dropCachesOrSkip() {
    if (const std::string why = test::dropInodeCaches(); !why.empty())
        GTEST_SKIP() << why;
}

// --- the operations ---

void copyNew(Rig& r) {
    r.newFiles(r.left, false);
    // Keeping is on although there is nothing to replace. The batch must succeed even on a volume
    // without a trash, because a new name needs none.
    const Batch b = copyListed(listDirectory(r.left), r.names, listDirectory(r.right), true);
    EXPECT_TRUE(b.ok) << b.describe();
    for (const std::string& n : r.names) {
        expectDone(b, r.left + "/" + n);
        expectCopied(r, r.right + "/" + n, n, modeOnVolume(r));
        expectRecorded(r, b.of(r.left + "/" + n), r.right + "/" + n);
    }
    EXPECT_EQ(namesIn(r.right), r.names) << "only the files, no temporary";
}

void replace(Rig& r, bool keep, bool dropCaches) {
    r.newFiles(r.left, false);
    r.oldFiles(r.right, r.names);
    // Both sides are listed before the caches are dropped. The engine then has to recognise the
    // listed files by what the volume reports after reading its inodes anew, as happens when a
    // listing has stood open for a while.
    const ListedDir from = listDirectory(r.left), to = listDirectory(r.right);
    if (dropCaches) {
        dropCachesOrSkip();
        if (::testing::Test::IsSkipped())
            return;
    }
    const auto trashBefore = r.trashed();
    const Batch b = copyListed(from, r.names, to, keep);
    // Without a trash this cell is not skipped: the refusal itself is what it checks.
    if (keep && !r.volume.traits().trash) {
        expectNotReplaced(r, b, r.left, r.names);
        return;
    }
    EXPECT_TRUE(b.ok) << b.describe();
    for (const std::string& n : r.names) {
        const Outcome& o = b.of(r.left + "/" + n);
        expectDone(b, r.left + "/" + n);
        if (o.kind == Outcome::Done) {
            expectCopied(r, r.right + "/" + n, n, modeOnVolume(r));
            expectRecorded(r, o, r.right + "/" + n);
        }
        if (keep)
            expectKept(r, o, r.right + "/" + n, n);
    }
    if (!keep) {
        // Compared by number with the count taken before the batch, since a trash need not be
        // empty when the cell starts.
        EXPECT_EQ(r.trashed().size(), trashBefore.size()) << "nothing goes to the trash";
    }
    EXPECT_EQ(namesIn(r.right), r.names) << "only the files, no temporary";
}

void moveWithin(Rig& r) {
    const std::string from = r.volume.dir("from");
    r.newFiles(from, true);
    // Only the first name exists on the right, so one batch holds both kinds of move: one that
    // replaces a file and others that take a free name.
    r.oldFiles(r.right, {r.names[0]});
    const Batch b = moveListed(listDirectory(from), r.names, listDirectory(r.right), true);
    // The batch is mixed here: the first file is refused and stays in from, while the others,
    // which replace nothing, have still moved.
    if (!r.volume.traits().trash) {
        expectNotReplaced(r, b, from, {r.names[0]});
        EXPECT_EQ(namesIn(from), Names{r.names[0]}) << "the one not moved stays";
        return;
    }
    EXPECT_TRUE(b.ok) << b.describe();
    for (const std::string& n : r.names) {
        expectDone(b, from + "/" + n);
        expectCopied(r, r.right + "/" + n, n, modeOnVolume(r));
        expectRecorded(r, b.of(from + "/" + n), r.right + "/" + n);
    }
    expectKept(r, b.of(from + "/" + r.names[0]), r.right + "/" + r.names[0], r.names[0]);
    EXPECT_EQ(namesIn(from), Names{}) << "the sources have moved";
    EXPECT_EQ(namesIn(r.right), r.names);
}

// The same mix as moveWithin, but with the sources on the disk. Where the two sides are different
// file systems a rename cannot cross, so the content has to be copied and the source removed; that
// is why time and mode are checked on the result as for a copy.
void moveAcross(Rig& r) {
    r.newFiles(r.left, false);
    r.oldFiles(r.right, {r.names[0]});
    const Batch b = moveListed(listDirectory(r.left), r.names, listDirectory(r.right), true);
    if (!r.volume.traits().trash) {
        expectNotReplaced(r, b, r.left, {r.names[0]});
        EXPECT_EQ(namesIn(r.left), Names{r.names[0]}) << "the one not moved stays";
        return;
    }
    EXPECT_TRUE(b.ok) << b.describe();
    for (const std::string& n : r.names) {
        expectDone(b, r.left + "/" + n);
        expectCopied(r, r.right + "/" + n, n, modeOnVolume(r));
        expectRecorded(r, b.of(r.left + "/" + n), r.right + "/" + n);
    }
    expectKept(r, b.of(r.left + "/" + r.names[0]), r.right + "/" + r.names[0], r.names[0]);
    EXPECT_EQ(namesIn(r.left), Names{}) << "the sources have moved";
    EXPECT_EQ(namesIn(r.right), r.names);
}

// Onto the disk, from the volume: a volume without Unix modes gives the user's umask, not
// the 0777 it reports.
void toDisk(Rig& r, bool move) {
    r.newFiles(r.right, true);
    // The source's 0640 where the volume can hold it, otherwise 0666 & ~022 = 0644.
    const unsigned expectedMode = r.volume.traits().unixModes ? kSourceMode : (0666 & ~kUmask);
    const ListedDir from = listDirectory(r.right), to = listDirectory(r.left);
    const Batch b =
        move ? moveListed(from, r.names, to, true) : copyListed(from, r.names, to, true);
    EXPECT_TRUE(b.ok) << b.describe();
    for (const std::string& n : r.names) {
        expectDone(b, r.right + "/" + n);
        expectCopied(r, r.left + "/" + n, n, expectedMode);
    }
    // The source directory is the one place where the two operations differ: empty after a move,
    // untouched after a copy.
    EXPECT_EQ(namesIn(r.right), move ? Names{} : r.names);
    EXPECT_EQ(namesIn(r.left), r.names);
}

void trash(Rig& r, bool dropCaches) {
    r.oldFiles(r.right, r.names);
    // Listed before the caches are dropped, for the same reason as in replace.
    const ListedDir side = listDirectory(r.right);
    if (dropCaches) {
        dropCachesOrSkip();
        if (::testing::Test::IsSkipped())
            return;
    }
    const Batch b = trashListed(side, r.names);
    if (!r.volume.traits().trash) {
        // Never deleted for good in place of the trash: refused, with the reason.
        EXPECT_FALSE(b.ok);
        for (const std::string& n : r.names) {
            EXPECT_EQ(b.of(r.right + "/" + n).kind, Outcome::Failed);
            EXPECT_FALSE(b.of(r.right + "/" + n).reason.empty());
            EXPECT_EQ(readFile(r.right + "/" + n), oldContent(n));
        }
        return;
    }
    EXPECT_TRUE(b.ok) << b.describe();
    for (const std::string& n : r.names) {
        const Outcome& o = b.of(r.right + "/" + n);
        expectDone(b, r.right + "/" + n);
        if (o.kind != Outcome::Done) {
            EXPECT_EQ(readFile(r.right + "/" + n), oldContent(n)) << "not trashed, yet gone";
            continue;
        }
        ASSERT_TRUE(o.keptAt) << n << ": trashed, but the record says nowhere";
        EXPECT_EQ(readFile(*o.keptAt), oldContent(n));
        // Both parts are taken from where the file was kept, not from its old name, which the
        // trash may have changed. From /v/.Trash-1000/files/plain.txt come /v/.Trash-1000 and
        // plain.txt, so the record is expected at /v/.Trash-1000/info/plain.txt.trashinfo.
        const std::string trashDir = o.keptAt->substr(0, o.keptAt->rfind("/files/"));
        const std::string base = o.keptAt->substr(o.keptAt->rfind('/') + 1);
        EXPECT_TRUE(exists(trashDir + "/info/" + base + ".trashinfo"))
            << "no .trashinfo: the file manager cannot restore it";
    }
    EXPECT_EQ(namesIn(r.right), Names{});
}

void renameOne(Rig& r) {
    r.oldFiles(r.right, r.names);
    const ListedDir side = listDirectory(r.right);
    const std::string first = r.names[0], second = r.names[1];
    const std::error_code e = renameListed(side, first, "renamed.txt");
    EXPECT_FALSE(e) << "rename: " << e.message();
    EXPECT_EQ(readFile(r.right + "/renamed.txt"), oldContent(first));
    EXPECT_FALSE(exists(r.right + "/" + first));
    // A name that is taken is never replaced, whether or not the volume has a no-replace
    // rename.
    const std::error_code taken = renameListed(listDirectory(r.right), second, "renamed.txt");
    // The directory was listed again after the first rename, so the refusal is owed to the taken
    // name and not to a listing that has gone out of date.
    EXPECT_TRUE(taken) << "renamed over an existing file";
    EXPECT_EQ(readFile(r.right + "/renamed.txt"), oldContent(first));
    EXPECT_EQ(readFile(r.right + "/" + second), oldContent(second));
}

// Every step must have been taken back and none left alone. The reasons for those left alone are
// gathered first, so that either failure prints them.
void expectUndone(const Undone& u, std::size_t count) {
    std::string left;
    for (const std::string& l : u.leftAlone)
        left += l + "\n";
    EXPECT_EQ(u.undone, count) << left;
    EXPECT_TRUE(u.leftAlone.empty()) << left;
}

// Needs a trash because undoing a copy means removing a file, and the copy has to end there rather
// than be deleted.
void undoCopy(Rig& r) {
    skipWithoutTrash(r);
    if (::testing::Test::IsSkipped())
        return;
    r.newFiles(r.left, false);
    const Batch b = copyListed(listDirectory(r.left), r.names, listDirectory(r.right), true);
    ASSERT_TRUE(b.ok) << b.describe();
    expectUndone(undo(b), r.names.size());
    EXPECT_EQ(namesIn(r.right), Names{}) << "the copies are taken back";
    for (const std::string& n : r.names) {
        EXPECT_TRUE(r.inTrash(newContent(n))) << n << ": Undo deleted a copy for good";
        EXPECT_EQ(readFile(r.left + "/" + n), newContent(n));
    }
}

void undoReplace(Rig& r) {
    skipWithoutTrash(r);
    if (::testing::Test::IsSkipped())
        return;
    r.newFiles(r.left, false);
    r.oldFiles(r.right, r.names);
    // Stamps as the volume stored them, after its rounding. The restored file can therefore be
    // compared for equality, with no allowance for the time step as in expectCopied.
    std::map<std::string, ListedFile> before;
    for (const std::string& n : r.names)
        before[n] = stampOf(r.right + "/" + n);
    const Batch b = copyListed(listDirectory(r.left), r.names, listDirectory(r.right), true);
    ASSERT_TRUE(b.ok) << b.describe();
    // Undo works both ways here: the old version returns from the trash to its name, and the copy
    // that had replaced it goes to the trash.
    expectUndone(undo(b), r.names.size());
    for (const std::string& n : r.names) {
        EXPECT_EQ(readFile(r.right + "/" + n), oldContent(n)) << "the old version is back";
        const ListedFile now = stampOf(r.right + "/" + n);
        EXPECT_EQ(now.mtimeSeconds, before[n].mtimeSeconds);
        EXPECT_EQ(now.mtimeNanoseconds, before[n].mtimeNanoseconds);
        EXPECT_TRUE(r.inTrash(newContent(n))) << n << ": Undo deleted the copy for good";
    }
    EXPECT_EQ(namesIn(r.right), r.names);
}

// Runs on volumes without a trash as well: the right side starts empty, so the move replaces
// nothing, and undoing it sends the files back to the left instead of removing them.
void undoMove(Rig& r) {
    r.newFiles(r.left, false);
    const Batch b = moveListed(listDirectory(r.left), r.names, listDirectory(r.right), true);
    ASSERT_TRUE(b.ok) << b.describe();
    expectUndone(undo(b), r.names.size());
    EXPECT_EQ(namesIn(r.right), Names{});
    EXPECT_EQ(namesIn(r.left), r.names);
    for (const std::string& n : r.names)
        EXPECT_EQ(readFile(r.left + "/" + n), newContent(n));
}

void undoDelete(Rig& r) {
    skipWithoutTrash(r);
    if (::testing::Test::IsSkipped())
        return;
    r.oldFiles(r.right, r.names);
    std::map<std::string, ListedFile> before;
    for (const std::string& n : r.names)
        before[n] = stampOf(r.right + "/" + n);
    const Batch b = trashListed(listDirectory(r.right), r.names);
    ASSERT_TRUE(b.ok) << b.describe();
    expectUndone(undo(b), r.names.size());
    for (const std::string& n : r.names) {
        EXPECT_EQ(readFile(r.right + "/" + n), oldContent(n));
        EXPECT_EQ(stampOf(r.right + "/" + n).mtimeSeconds, before[n].mtimeSeconds);
    }
}

// A batch killed while it writes, then the next comparison and the next run, each a new
// program as after a crash: no temporary is listed (so none is synchronised), and the next
// operation in the directory removes what the killed one left.
void killedBatch(Rig& r) {
    // 160 files of 192 KiB make 30 MiB, enough work that the batch should still be busy when the
    // kill comes. Even numbers have an old version on the right, so 80 files are replacements and
    // 80 are new.
    constexpr int kFiles = 160;
    constexpr std::size_t kSize = 192 * 1024;
    std::set<std::string> names;
    for (int i = 0; i < kFiles; ++i) {
        const std::string n = targetName(i);
        std::string content(kSize, char('a' + i % 26));
        // The fill letter repeats every 26 files, so the name written over the start is what keeps
        // the contents of files 0 and 26 apart.
        content.replace(0, n.size(), n);
        r.disk.file("left/" + n, content, kNew);
        if (i % 2 == 0)
            r.volume.file(r.right, n, oldContent(n), kOld);
        names.insert(n);
    }
    // The watch is set before the helper starts, so that no creation is missed. Non-blocking
    // reads, with the short poll below, let the loop look at its deadline again even when nothing
    // happens.
    const int in = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(in, 0);
    ASSERT_GE(::inotify_add_watch(in, r.right.c_str(), IN_CREATE), 0);
    // Keeping where the user can have a trash; elsewhere the user said to replace plainly.
    const std::vector<std::string> vars = {"QVH_FROM=" + r.left, "QVH_TO=" + r.right,
                                           r.volume.traits().trash ? "QVH_KEEP=1" : "QVH_KEEP=0"};
    const std::string log = r.disk / "copy.log";
    const pid_t pid = startHelper("copy", vars, log);
    ASSERT_GT(pid, 0);
    int temporaries = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    alignas(inotify_event) char buf[16384];
    // Waits for the sixth name that is not one of the user's files. By then the batch is surely
    // writing, and with 160 files to do most of its work lies ahead.
    while (temporaries < 6 && std::chrono::steady_clock::now() < deadline) {
        pollfd p{in, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const ssize_t n = ::read(in, buf, sizeof buf);
        // One read can return several events of varying length, each a header followed by len
        // bytes of padded name, so the offset advances by both. A failed read gives -1 and the
        // loop is not entered.
        for (ssize_t off = 0; off < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + off);
            if (e->len > 0 && !names.count(e->name))
                ++temporaries;
            off += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
    ::kill(pid, SIGKILL);
    const int status = waitHelper(pid);
    ::close(in);
    // Death by signal 9 is expected as 128 + 9 = 137. Any other status means the batch finished or
    // failed by itself, and what follows would then say nothing about a killed run.
    ASSERT_EQ(status, 128 + SIGKILL)
        << "the batch ended before it could be killed: " << readFile(log);
    // Counted for the printed line only. A killed run may leave files behind; what is checked is
    // that the comparison does not list them and that the next run clears them away.
    Names left;
    for (const std::string& n : namesIn(r.right))
        if (!names.count(n))
            left.push_back(n);
    std::printf("[ killed  ] %s: %zu files the killed run left besides the user's\n",
                test::volumeName(r.volume.kind()), left.size());

    // A file caught stepping aside (".qf-….old") is a user's file and stays in view; the
    // engine's own temporaries never do.
    Names listedExtra;
    for (const std::string& n : comparedNames(r.right))
        if (!names.count(n) &&
            !(n.rfind(".qf-", 0) == 0 && n.size() > 4 && n.compare(n.size() - 4, 4, ".old") == 0))
            listedExtra.push_back(n);
    EXPECT_EQ(listedExtra, Names{}) << "the next comparison lists the killed run's temporaries";

    // The same variables as the killed run, so this one meets a half-finished right side: some
    // files already replaced, some old, some absent.
    const pid_t again = startHelper("copy", vars, log);
    ASSERT_GT(again, 0);
    EXPECT_EQ(waitHelper(again), 0) << "the next run: " << readFile(log);
    const Names all(names.begin(), names.end());
    const Names after = namesIn(r.right);
    Names stale;
    std::set_difference(after.begin(), after.end(), all.begin(), all.end(),
                        std::back_inserter(stale));
    // Files that stepped aside are the user's and may remain: .qf-x.old is taken off the list,
    // while .qf-x stays on it and fails the check.
    std::erase_if(stale, [](const std::string& n) {
        return n.rfind(".qf-", 0) == 0 && n.size() > 4 && n.compare(n.size() - 4, 4, ".old") == 0;
    });
    EXPECT_EQ(stale, Names{}) << "the next operation in the directory leaves the stale "
                                 "temporaries there ("
                              << stale.size() << ")";
    // Holds for files either run wrote. The contents are compared inside EXPECT_TRUE because
    // EXPECT_EQ would print both texts, 192 KiB each, for every file that differs.
    for (const std::string& n : all)
        EXPECT_TRUE(readFile(r.right + "/" + n) == readFile(r.left + "/" + n))
            << n << " is not the copy of its source";
}

// The name becomes the end of a test's name, where googletest takes only letters, digits and
// underscores, and it must be unique in the table.
struct Operation {
    const char* name;
    std::function<void(Rig&)> run;
};

// The tests refer to rows by index and their number is taken with std::size, so a new row adds its
// cell on every volume by itself.
const Operation kOperations[] = {
    {"copy_new", copyNew},
    {"replace_keeping", [](Rig& r) { replace(r, true, false); }},
    {"replace_not_keeping", [](Rig& r) { replace(r, false, false); }},
    {"replace_keeping_after_drop_caches", [](Rig& r) { replace(r, true, true); }},
    {"move_within_volume", moveWithin},
    {"move_from_disk", moveAcross},
    {"move_to_disk", [](Rig& r) { toDisk(r, true); }},
    {"copy_to_disk", [](Rig& r) { toDisk(r, false); }},
    {"delete_to_trash", [](Rig& r) { trash(r, false); }},
    {"delete_after_drop_caches", [](Rig& r) { trash(r, true); }},
    {"rename", renameOne},
    {"undo_copy", undoCopy},
    {"undo_replace", undoReplace},
    {"undo_move", undoMove},
    {"undo_delete", undoDelete},
    {"killed_batch_then_next_comparison", killedBatch},
};

// The second parameter is an index into kOperations.
class VolumeTable : public ::testing::TestWithParam<std::tuple<VolumeKind, std::size_t>> {};

TEST_P(VolumeTable, DoesWhatTheUserSaw) {
    const auto [kind, op] = GetParam();
    QUILLFEN_REAL_VOLUME(volume, kind);
    ::umask(kUmask);
    // Created after the umask is set, so the rig's directories and files are made under it, and
    // after the volume, so it is destroyed first.
    Rig rig(volume);
    kOperations[op].run(rig);
}

INSTANTIATE_TEST_SUITE_P(Volumes, VolumeTable,
                         ::testing::Combine(::testing::ValuesIn(test::allVolumeKinds()),
                                            ::testing::Range(std::size_t(0),
                                                             std::size(kOperations))),
                         [](const ::testing::TestParamInfo<VolumeTable::ParamType>& cell) {
                             // Gives names of the form volume_operation, so one row or one column
                             // of the table can be picked with a test filter.
                             return std::string(test::volumeName(std::get<0>(cell.param))) + "_" +
                                    kOperations[std::get<1>(cell.param)].name;
                         });

} // namespace
} // namespace quillfen::volumes
