/*
 * Runs real copies, moves and one trash request through systemFileOperations().perform and judges
 * them by what is then on disk. A test makes its files in temporary directories, records what a
 * listing would have seen in a FileOpRequest, often disturbs the disk, then performs the request
 * and compares contents, modes, times, names and failure reasons. That order matters: facts
 * recorded after the disturbance would describe the new state and hide it from the engine. Tests
 * needing a full volume, a size limit or a mount run in a child and report back as text, while
 * cancels and saves during a copy come from ProgressWaiter subclasses watching the running work.
 */
#include "platform/directory_reader.h"
#include "platform/file_operation.h"

#include "fault_injection.h"
#include "listed_facts.h"
#include "support/temp_dir.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quillfen {
namespace {

using test::inChild;
using test::namesIn;
using test::readAll;
using test::TempDir;

using Names = std::vector<std::string>;

// Builds a source as a directory listing would have recorded it at this moment. Tests that change
// a file behind the engine's back must call this before the change, since perform compares the
// file with these facts.
SourceFile listed(const std::string& path) {
    SourceFile s;
    s.path = path;
    struct stat st;
    // The facts are those of the file a link leads to; lstat steps in when stat fails, so a
    // dangling link still gets facts of its own. If both fail, checkIdentity is not set here and
    // the source goes in without recorded facts.
    if (::stat(path.c_str(), &st) == 0 || ::lstat(path.c_str(), &st) == 0) {
        s.checkIdentity = true;
        s.listed = test::factsOf(st);
    }
    struct stat own;
    // Whether the name itself is a link is kept apart from the facts above, which follow it. A
    // file and a link leading to that same file give the same device and inode, so this flag is
    // what tells them apart.
    s.listedLink = ::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    return s;
}

// The file a listing saw under this path, as the destination's partner.
ListedFile listedTarget(const std::string& path) {
    return test::followedFacts(path);
}

// Fills in only device and inode. If stat fails the expectation marks the test failed, and the
// zeroed struct gives an identity of zeros instead of stray memory.
FileIdentity identityOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

// Lists the sources and performs at once, so nothing can change in between, and it sets neither a
// destination identity nor a listed partner. Tests about changes since the listing build their own
// request, by hand or with copyRequest. The request lives on this stack frame, so the engine must
// be done with it before perform returns or throws.
FileOpResult run(FileOp operation, const std::vector<std::string>& paths,
                 const std::string& destination, ProgressWaiter* progress = nullptr) {
    FileOpRequest request;
    for (const std::string& p : paths)
        request.sources.push_back(listed(p));
    request.destination = destination;
    request.operation = operation;
    return systemFileOperations().perform(request, progress);
}

// Labels failed expectations in loops over operations; anything but Move and Copy, such as Delete,
// shows as "other".
const char* opName(FileOp op) {
    return op == FileOp::Move ? "move" : op == FileOp::Copy ? "copy" : "other";
}

// Uses lstat so that a link counts as present even when its target is gone.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Follows links, so a test that must know whether a name is itself a link calls lstat instead. A
// failed stat marks the test failed and returns a zeroed struct.
struct stat statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// Makes content whose pattern repeats every 251 bytes, a length that does not divide the usual
// block sizes, so a block written at the wrong place shows up. For example, a shift of 4096 bytes
// moves the pattern by 4096 % 251 = 80 places. The seed sets files of equal size apart.
std::string bytes(std::size_t n, char seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = char(seed + char(i % 251));
    return s;
}

// Joins the failures as one "path: reason" line each, for the message of a failed assertion; an
// empty text means none were reported.
std::string reasons(const FileOpResult& r) {
    std::string text;
    for (const FileFailure& f : failuresOf(r))
        text += f.path + ": " + f.reason + "\n";
    return text;
}

// A TempDir on /dev/shm, another file system than the temporary directory here.
struct OtherFileSystemDir {
    OtherFileSystemDir() : dir(make()) {}
    // Makes a TempDir below /dev/shm by pointing TMPDIR there just while it is constructed. The
    // variable is put back before returning, so the TempDirs made afterwards land in the usual
    // place and the two ends of a move can differ in file system. Whether they do depends on the
    // machine, so the tests compare st_dev and skip if they are equal.
    static TempDir* make() {
        const char* old = std::getenv("TMPDIR");
        // Copied before setenv, which may invalidate the pointer getenv returned. The pointer
        // itself is later only tested for null, to tell a variable that was unset from one that
        // was empty.
        const std::string saved = old ? old : "";
        ::setenv("TMPDIR", "/dev/shm", 1);
        auto* d = new TempDir;
        if (old)
            ::setenv("TMPDIR", saved.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        return d;
    }
    // The directory is owned through the pointer made in make(), so its removal from /dev/shm
    // happens here, when the test's scope ends.
    ~OtherFileSystemDir() { delete dir; }
    TempDir* dir;
};

// --- the contract ---

TEST(FileOperation, RefusesWithoutActingWithNoFiles) {
    // The source file exists but is not named in the request. An empty list is a failure, not a
    // success with nothing to do, and neither directory may be touched.
    TempDir src, dst;
    const std::string a = src.file("a.txt", "alpha");
    const FileOpResult empty = run(FileOp::Copy, {}, dst.path());
    EXPECT_FALSE(empty.ok);
    EXPECT_EQ(namesIn(dst.path()), Names{});
    EXPECT_EQ(readAll(a), "alpha");
}

// --- copy ---

TEST(FileOperation, CopyKeepsContentModeAndModificationTime) {
    struct Case {
        const char* name;
        std::size_t size;
        unsigned mode;
        std::int64_t mtime;
    };
    // Sizes run from nothing through one byte and one 4096-byte page to 3 MiB plus 17 bytes, which
    // ends in a partial block. Mode 0444 matters too: the copy must end up read-only although its
    // content had to be written first.
    const Case cases[] = {
        {"empty.txt", 0, 0644, 946684800},    {"one.bin", 1, 0600, 1000000000},
        {"page.dat", 4096, 0755, 1234567890}, {"big.dat", (3u << 20) + 17, 0444, 1700000000},
        {".hidden", 100, 0640, 315532800},
    };
    TempDir src, dst;
    std::vector<std::string> paths;
    for (const Case& c : cases)
        paths.push_back(src.file(c.name, bytes(c.size, c.name[0]), c.mtime, c.mode));
    const FileOpResult r = run(FileOp::Copy, paths, dst.path());
    ASSERT_TRUE(r.ok) << reasons(r);
    Names expected;
    for (const Case& c : cases) {
        const std::string out = dst / c.name;
        expected.push_back(c.name);
        EXPECT_EQ(readAll(out), bytes(c.size, c.name[0])) << c.name;
        // Masking with 07777 drops the file type bits and keeps the permission, set-id and sticky
        // bits, so the whole mode is compared and not just the rwx part.
        const struct stat st = statOf(out);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.name;
        EXPECT_EQ(st.st_mtim.tv_sec, c.mtime) << c.name;
        EXPECT_EQ(readAll(src / c.name), bytes(c.size, c.name[0])) << "source kept";
    }
    // namesIn gives its names sorted, so the expected list must be too; ".hidden" moves from last
    // to first. Comparing whole lists also catches a leftover file under an unexpected name.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dst.path()), expected) << "no temporary file is left";
}

// A destination of mode 0444 has to give way to the new file, and take its mode and time, without
// being opened for writing. The second pair has a link under the destination's name: writing
// through it would change target.txt, which nobody asked to replace.
TEST(FileOperation, CopyReplacesAnExistingFileEvenReadOnly) {
    TempDir src, dst;
    const std::string a = src.file("a.txt", "the new version", 1600000000, 0644);
    dst.file("a.txt", "the old version that was longer", 1500000000, 0444);
    const std::string other = dst.file("target.txt", "someone else's file");
    dst.link("b.txt", other);
    const std::string b = src.file("b.txt", "b new");

    const FileOpResult r = run(FileOp::Copy, {a, b}, dst.path());
    ASSERT_TRUE(r.ok) << reasons(r);
    EXPECT_EQ(readAll(dst / "a.txt"), "the new version");
    EXPECT_EQ(statOf(dst / "a.txt").st_mode & 0777, 0644u);
    EXPECT_EQ(statOf(dst / "a.txt").st_mtim.tv_sec, 1600000000);
    // A link at the destination is replaced itself; the file it pointed to is untouched.
    EXPECT_EQ(readAll(dst / "b.txt"), "b new");
    EXPECT_EQ(readAll(other), "someone else's file");
    EXPECT_EQ(namesIn(dst.path()), (Names{"a.txt", "b.txt", "target.txt"}));
}

TEST(FileOperation, CopyReadsTheTargetOfALinkedSource) {
    TempDir src, dst, elsewhere;
    const std::string target = elsewhere.file("real.txt", "linked content", 1300000000, 0600);
    const std::string link = src.link("link.txt", target);
    const FileOpResult r = run(FileOp::Copy, {link}, dst.path());
    ASSERT_TRUE(r.ok) << reasons(r);
    struct stat st;
    // lstat, because stat would follow a link and report a regular file even if the link itself
    // had been copied. The mode, content and time expected are those of the target, not of the
    // link.
    ASSERT_EQ(::lstat((dst / "link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(readAll(dst / "link.txt"), "linked content");
    EXPECT_EQ(st.st_mtim.tv_sec, 1300000000);
}

// File names are byte strings here: the cases hold invalid UTF-8, a control character and a tab.
// Any conversion on the way would give the output another name, and reading it back under the
// original bytes would fail.
TEST(FileOperation, NamesThatAreNotUtf8AreCopiedAndMovedByTheirBytes) {
    const std::string names[] = {"caf\xe9.txt", "\xff\xfe", "a\x01 b\tc", "\xc3\x28.dat"};
    TempDir src, dst, moved;
    std::vector<std::string> paths;
    for (const std::string& n : names)
        paths.push_back(src.file(n, "content of " + n));
    // The copy comes first because it leaves the sources in place; the move then uses the same
    // paths and must leave none of them.
    ASSERT_TRUE(run(FileOp::Copy, paths, dst.path()).ok);
    const FileOpResult m = run(FileOp::Move, paths, moved.path());
    ASSERT_TRUE(m.ok) << reasons(m);
    for (const std::string& n : names) {
        EXPECT_EQ(readAll(dst / n), "content of " + n);
        EXPECT_EQ(readAll(moved / n), "content of " + n);
        EXPECT_FALSE(exists(src / n));
    }
}

// The size is 5 x 2^30 = 5368709120 bytes, beyond what 32-bit offsets can hold. Only nine bytes
// are written, "middle" at 3 GiB and "end" in the last three bytes, so the copy must both find
// data far into the file and skip the gaps between.
TEST(FileOperation, SparseFileOfFiveGibibytesKeepsItsHoles) {
    TempDir src, dst;
    const std::uint64_t size = std::uint64_t(5) << 30;
    const std::string big = src.sparse("huge.img", size, 1400000000);
    {
        const int fd = ::open(big.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "middle", 6, off_t(3) << 30), 6);
        ASSERT_EQ(::pwrite(fd, "end", 3, off_t(size - 3)), 3);
        ASSERT_EQ(::close(fd), 0);
        // The writes above moved the modification time to now, so it is set again after the
        // descriptor is closed; otherwise the time expected of the copy would not be that of the
        // source.
        const timespec times[2] = {{1400000000, 0}, {1400000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, big.c_str(), times, 0), 0);
    }
    const FileOpResult r = run(FileOp::Copy, {big}, dst.path());
    ASSERT_TRUE(r.ok) << reasons(r);
    const struct stat st = statOf(dst / "huge.img");
    EXPECT_EQ(std::uint64_t(st.st_size), size);
    // st_blocks counts units of 512 bytes, whatever the file system's block size. A copy that
    // wrote out the zeros would take about 5 GiB; the 16 MiB bound leaves room for file systems
    // that allocate in large pieces.
    EXPECT_LT(std::uint64_t(st.st_blocks) * 512, std::uint64_t(16) << 20) << "holes kept";
    EXPECT_EQ(st.st_mtim.tv_sec, 1400000000);
    const int fd = ::open((dst / "huge.img").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char buf[6] = {};
    EXPECT_EQ(::pread(fd, buf, 6, off_t(3) << 30), 6);
    EXPECT_EQ(std::string(buf, 6), "middle");
    EXPECT_EQ(::pread(fd, buf, 3, off_t(size - 3)), 3);
    EXPECT_EQ(std::string(buf, 3), "end");
    // A read inside a hole, at 1 GiB, must give zeros. The buffer still holds bytes of the earlier
    // reads, so a read that delivered nothing would not pass as zeros.
    EXPECT_EQ(::pread(fd, buf, 6, off_t(1) << 30), 6);
    EXPECT_EQ(std::string(buf, 6), std::string(6, '\0'));
    ::close(fd);
}

// Of 400 files, those with i % 97 == 5 vanish after the listing: 5, 102, 199, 296 and 393, hence
// five failures. Failure k must name source 5 + 97 * k, so the order of the request has to survive
// however the work is arranged. The numbers start at 1000 to give every name four digits, which
// makes sorted order and numeric order agree.
TEST(FileOperation, ManyFilesAreAllCopiedAndTheirFailuresKeepTheirOrder) {
    TempDir src, dst;
    std::vector<std::string> paths;
    Names expected;
    for (int i = 0; i < 400; ++i) {
        const std::string name = "f" + std::to_string(1000 + i);
        paths.push_back(src.file(name, bytes(std::size_t(i * 37 % 5000), char(i)), 1000000000 + i));
        if (i % 3 == 0)
            dst.file(name, "old " + name); // replaced, after the flush
        if (i % 97 != 5)
            expected.push_back(name);
    }
    FileOpRequest request;
    for (const std::string& p : paths)
        request.sources.push_back(listed(p));
    request.destination = dst.path();
    request.operation = FileOp::Copy;
    // Removed only after the request was filled, so the engine meets sources that were listed and
    // are gone. Of the five, 102 and 393 divide by 3 and had an old copy in the destination, which
    // must remain; the destination thus ends with 395 + 2 = 397 names.
    for (int i = 5; i < 400; i += 97) {
        ASSERT_EQ(::unlink(paths[std::size_t(i)].c_str()), 0);
        if (i % 3 == 0)
            expected.push_back("f" + std::to_string(1000 + i)); // its old copy stays
    }
    std::sort(expected.begin(), expected.end());
    const FileOpResult r = systemFileOperations().perform(request, nullptr);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(failuresOf(r).size(), 5u);
    for (std::size_t k = 0; k < failuresOf(r).size(); ++k)
        EXPECT_EQ(failuresOf(r)[k].path, paths[5 + 97 * k]);
    EXPECT_EQ(namesIn(dst.path()), expected);
    for (int i = 0; i < 400; ++i) {
        const std::string name = "f" + std::to_string(1000 + i);
        if (i % 97 == 5) {
            if (i % 3 == 0) {
                EXPECT_EQ(readAll(dst / name), "old " + name);
            }
            continue;
        }
        EXPECT_EQ(readAll(dst / name), bytes(std::size_t(i * 37 % 5000), char(i))) << name;
        EXPECT_EQ(statOf(dst / name).st_mtim.tv_sec, 1000000000 + i) << name;
    }
}

// --- the same file twice ---

TEST(FileOperation, SourceAndDestinationTheSameFileAreRefusedWithBothIntact) {
    // The three files reach themselves in different ways: a through its own directory, b through a
    // link in the destination, c through a second hard link. Replacing and then removing the
    // source could destroy the only copy, so both operations must refuse and leave all names in
    // place.
    for (const FileOp op : {FileOp::Copy, FileOp::Move}) {
        TempDir src, dst;
        const std::string a = src.file("a.txt", "precious a");
        const std::string b = src.file("b.txt", "precious b");
        const std::string c = src.file("c.txt", "precious c");
        dst.link("b.txt", b);                                     // a link to the source
        ASSERT_EQ(::link(c.c_str(), (dst / "c.txt").c_str()), 0); // a second name of it
        const FileOpResult self = run(op, {a}, src.path());       // its own directory
        const FileOpResult other = run(op, {b, c}, dst.path());
        EXPECT_FALSE(self.ok);
        EXPECT_FALSE(other.ok);
        ASSERT_EQ(failuresOf(self).size(), 1u);
        // Both files of the second request must fail. Entry 1, whose reason is compared below, is
        // c, the hard link: rename on two names of one file succeeds and does nothing, so a move
        // that relied on it would claim a success.
        ASSERT_EQ(failuresOf(other).size(), 2u);
        EXPECT_EQ(failuresOf(self)[0].reason, "The source and the destination are the same file");
        EXPECT_EQ(failuresOf(other)[1].reason, "The source and the destination are the same file");
        EXPECT_EQ(readAll(a), "precious a") << opName(op);
        EXPECT_EQ(readAll(b), "precious b") << opName(op);
        EXPECT_EQ(readAll(c), "precious c") << opName(op);
        EXPECT_EQ(readAll(dst / "b.txt"), "precious b") << opName(op);
        EXPECT_EQ(readAll(dst / "c.txt"), "precious c") << opName(op);
        EXPECT_EQ(namesIn(src.path()), (Names{"a.txt", "b.txt", "c.txt"})) << opName(op);
        EXPECT_EQ(namesIn(dst.path()), (Names{"b.txt", "c.txt"})) << opName(op);
    }
}

// The two paths differ as text but lead to one directory. Rename does not work across mount points
// even within one file system, so a move taking that for another volume would copy the file onto
// itself and then remove the source, the only copy. Device and inode are the same through both
// paths.
TEST(FileOperation, TheSameDirectoryThroughABindMountIsRefused) {
    TempDir base;
    const std::string dir = base.dir("real");
    const std::string view = base.dir("view");
    const std::string a = base.file("real/a.txt", "bound");
    // The checks inside return text because an expectation that fails in a forked child is not
    // seen by the parent's test run. An empty text means success.
    const std::string text = inChild([&]() -> std::string {
        if (std::string why = test::bindMount(dir, view); !why.empty())
            return why;
        for (const FileOp op : {FileOp::Copy, FileOp::Move}) {
            const FileOpResult r = run(op, {a}, view);
            if (r.ok || failuresOf(r).size() != 1)
                return std::string(opName(op)) + " was not refused";
            if (readAll(a) != "bound" || namesIn(view) != Names{"a.txt"})
                return "the file was damaged";
        }
        return {};
    });
    // A child that could not set up its fault answers with "SKIP:" and a cause, and the test is
    // then skipped. This must come before the comparison with the empty text, which would count
    // the cause as a failure.
    if (text.rfind("SKIP:", 0) == 0)
        GTEST_SKIP() << text;
    EXPECT_EQ(text, "");
    EXPECT_EQ(readAll(a), "bound");
}

// --- faults ---

TEST(FileOperation, AFullDiskLeavesTheOldDestinationByteForByte) {
    // The volume holds 1 MiB and already carries an old a.bin of 300000 bytes. The 3 MiB and 2 MiB
    // sources cannot fit, the 13 bytes of the last one can, but only if the space taken by the
    // failed attempts has been given back.
    TempDir src, base;
    const std::string small = base.dir("small");
    const std::string big = src.file("a.bin", bytes(3u << 20, 'n'));
    const std::string fresh = src.file("new.bin", bytes(2u << 20, 'f'));
    const std::string fits = src.file("fits.txt", "this one fits");
    const std::string text = inChild([&]() -> std::string {
        if (std::string why = test::mountSmallTmpfs(small, "size=1m"); !why.empty())
            return why;
        const std::string old = bytes(300000, 'o');
        const int fd = ::open((small + "/a.bin").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0640);
        if (fd < 0 || ::write(fd, old.data(), old.size()) != ssize_t(old.size()) || ::close(fd))
            return "cannot make the old file";
        // The file that fits comes last on purpose: a batch that stopped at the first full volume
        // would not reach it. All checks on the small volume stay in the child, because the mount
        // is private to it.
        const FileOpResult r = run(FileOp::Copy, {big, fresh, fits}, small);
        if (r.ok)
            return "a copy onto a full disk reported success";
        if (failuresOf(r).size() != 2)
            return "expected two failures, got:\n" + reasons(r);
        if (failuresOf(r)[0].reason != "The volume is full (No space left on device)")
            return "reason: " + failuresOf(r)[0].reason;
        if (readAll(small + "/a.bin") != old)
            return "the old destination was damaged";
        if (readAll(small + "/fits.txt") != "this one fits")
            return "the file that fits was not copied";
        if (namesIn(small) != Names{"a.bin", "fits.txt"}) {
            std::string names;
            for (const auto& n : namesIn(small))
                names += n + " ";
            return "left behind: " + names;
        }
        return {};
    });
    if (text.rfind("SKIP:", 0) == 0)
        GTEST_SKIP() << text;
    EXPECT_EQ(text, "");
    EXPECT_EQ(readAll(big), bytes(3u << 20, 'n'));
}

// A volume filled by what its trash keeps says so: emptying the trash is what helps.
TEST(FileOperation, AVolumeFullOfItsTrashSaysSo) {
    // The volume has 3 MiB, of which the trash takes 2 MiB, so less than 1 MiB is left for a 2 MiB
    // file. The reason must then name the 2 MB that emptying would free, in addition to the plain
    // message of a full volume.
    TempDir src, base;
    const std::string small = base.dir("small");
    const std::string fresh = src.file("new.bin", bytes(2u << 20, 'f'));
    const std::string text = inChild([&]() -> std::string {
        if (std::string why = test::mountSmallTmpfs(small, "size=3m"); !why.empty())
            return why;
        // The home trash on the same volume, holding 2 MB of what was deleted there.
        const std::string data = small + "/data";
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        // Parents come before children, since mkdir makes one level at a time; the empty entry
        // makes the data directory itself. XDG_DATA_HOME was set in the child only, so the home
        // trash of the test process is not involved.
        for (const char* sub : {"", "/Trash", "/Trash/files", "/Trash/info"})
            ::mkdir((data + sub).c_str(), 0700);
        const std::string held = bytes(2u << 20, 't');
        const int fd =
            ::open((data + "/Trash/files/old.bin").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, held.data(), held.size()) != ssize_t(held.size()) || ::close(fd))
            return "cannot fill the trash";
        const std::string dst = small + "/dst";
        ::mkdir(dst.c_str(), 0755);
        const FileOpResult r = run(FileOp::Copy, {fresh}, dst);
        if (r.ok || failuresOf(r).size() != 1)
            return "a copy onto a full volume did not fail alone";
        if (failuresOf(r)[0].reason !=
            "The volume is full (No space left on device); its trash holds 2 MB that emptying "
            "it would free")
            return "reason: " + failuresOf(r)[0].reason;
        return {};
    });
    if (text.rfind("SKIP:", 0) == 0)
        GTEST_SKIP() << text;
    EXPECT_EQ(text, "");
}

// Of the four inodes, the volume's root directory takes one and the old f0 another, which leaves
// two for temporaries and new names. Six sources cannot all fit, but which ones fail depends on
// when temporaries are made and renamed. The test therefore fixes no number and derives the
// expected names from the failures reported.
TEST(FileOperation, RunningOutOfInodesFailsEachFileThatFindsNoneAndLeavesNoTemporary) {
    TempDir src, base;
    const std::string small = base.dir("small");
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i)
        paths.push_back(src.file("f" + std::to_string(i), "content " + std::to_string(i)));
    const std::string text = inChild([&]() -> std::string {
        if (std::string why = test::mountSmallTmpfs(small, "nr_inodes=4"); !why.empty())
            return why;
        const int fd = ::open((small + "/f0").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, "old", 3) != 3 || ::close(fd) != 0)
            return "cannot make the old file";
        const FileOpResult r = run(FileOp::Copy, paths, small);
        if (r.ok || failuresOf(r).empty())
            return "copies without inodes reported success";
        for (const FileFailure& f : failuresOf(r))
            if (f.reason != "The volume is full (No space left on device)")
                return f.path + ": " + f.reason;
        // Marks failures by position in paths. The reported paths lie in the destination, so the
        // last component is put under the source directory to find its index: ".../small/f3"
        // becomes src / "f3", index 3.
        std::vector<bool> failed(paths.size(), false);
        // Each failure names the file that could not be written, in the destination.
        for (const FileFailure& f : failuresOf(r))
            failed[std::size_t(
                std::find(paths.begin(), paths.end(), src / f.path.substr(f.path.rfind('/') + 1)) -
                paths.begin())] = true;
        Names expected;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const std::string name = "f" + std::to_string(i);
            const std::string got = readAll(small + "/" + name);
            // f0 is expected even when its copy failed, because its old version must stay; another
            // name may exist only if its copy succeeded, and must then be complete.
            if (!failed[i] || i == 0)
                expected.push_back(name);
            if (!failed[i] && got != "content " + std::to_string(i))
                return name + " is not complete";
            if (failed[i] && i == 0 && got != "old")
                return "the old f0 was damaged";
        }
        if (namesIn(small) != expected)
            return "a temporary file or a partial copy was left behind";
        return {};
    });
    if (text.rfind("SKIP:", 0) == 0)
        GTEST_SKIP() << text;
    EXPECT_EQ(text, "");
}

// The limit of 1 MiB stops a 3 MiB copy in its middle, after data was already written. It applies
// to the child alone, and the directories are ordinary ones, so the parent can check afterwards
// that the old 10000 bytes and their time remain and no partial file does.
TEST(FileOperation, AFileSizeLimitLeavesTheOldDestinationAndNoTemporaryFile) {
    TempDir src, dst;
    const std::string a = src.file("a.bin", bytes(3u << 20, 'x'));
    const std::string old = bytes(10000, 'o');
    dst.file("a.bin", old, 1200000000, 0600);
    const std::string text = inChild([&]() -> std::string {
        if (!test::limitFileSize(1u << 20))
            return "SKIP: setrlimit";
        const FileOpResult r = run(FileOp::Copy, {a}, dst.path());
        if (r.ok || failuresOf(r).size() != 1)
            return "the copy past the limit did not fail";
        return failuresOf(r)[0].reason == "File too large" ? ""
                                                           : "reason: " + failuresOf(r)[0].reason;
    });
    if (text.rfind("SKIP:", 0) == 0)
        GTEST_SKIP() << text;
    EXPECT_EQ(text, "");
    EXPECT_EQ(readAll(dst / "a.bin"), old);
    EXPECT_EQ(statOf(dst / "a.bin").st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(namesIn(dst.path()), Names{"a.bin"});
    EXPECT_EQ(readAll(a), bytes(3u << 20, 'x'));
}

// "plain" is a file, so "plain/sub" cannot be opened as a directory. The cause is one for the
// whole batch, yet each source gets its own failure, so a caller can account for both files.
TEST(FileOperation, ADestinationThatCannotExistFailsEveryFile) {
    TempDir src, dst;
    const std::string a = src.file("a.txt", "a");
    const std::string b = src.file("b.txt", "b");
    const std::string notDir = dst.file("plain");
    for (const FileOp op : {FileOp::Copy, FileOp::Move}) {
        const FileOpResult r = run(op, {a, b}, notDir + "/sub");
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(failuresOf(r).size(), 2u) << "every file attempted";
        EXPECT_EQ(failuresOf(r)[0].reason,
                  "The destination directory cannot be opened: Not a directory");
    }
    EXPECT_EQ(readAll(a), "a");
    EXPECT_EQ(readAll(b), "b");
}

TEST(FileOperation, ASourceThatVanishedOrChangedIsNotCopiedAndTheRestIs) {
    TempDir src, dst;
    const std::string gone = src.file("gone.txt", "x");
    const std::string swapped = src.file("swapped.txt", "listed");
    const std::string fifo = src.file("fifo");
    const std::string fine = src.file("fine.txt", "fine");
    // Built by hand because run would list the files only after they had been changed. Listing
    // here and changing below lets the four sources meet four fates: vanished, replaced, turned
    // into a fifo, and untouched.
    FileOpRequest request;
    for (const std::string& p : {gone, swapped, fifo, fine})
        request.sources.push_back(listed(p));
    request.destination = dst.path();
    request.operation = FileOp::Copy;
    dst.file("swapped.txt", "the destination's own");
    ASSERT_EQ(::unlink(gone.c_str()), 0);
    // The listed file is renamed, not removed, so its inode stays in use and the new swapped.txt
    // cannot be given the same number by chance.
    ASSERT_EQ(::rename(swapped.c_str(), (src / "kept").c_str()), 0);
    src.file("swapped.txt", "another file under the listed name");
    ASSERT_EQ(::unlink(fifo.c_str()), 0);
    src.fifo("fifo"); // reading would hang
    // Without this the fifo would already fail as a changed file. Switching the check off leaves
    // the file type as the only ground for refusal, and opening a fifo for an ordinary read would
    // wait for a writer.
    request.sources[2].checkIdentity = false;

    const FileOpResult r = systemFileOperations().perform(request, nullptr);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(failuresOf(r).size(), 3u) << reasons(r);
    EXPECT_EQ(failuresOf(r)[0].reason, "No such file or directory");
    EXPECT_EQ(failuresOf(r)[1].reason, "The file has changed since it was listed");
    EXPECT_EQ(failuresOf(r)[2].reason, "Not a regular file");
    EXPECT_EQ(readAll(dst / "swapped.txt"), "the destination's own");
    EXPECT_EQ(readAll(dst / "fine.txt"), "fine");
    EXPECT_EQ(namesIn(dst.path()), (Names{"fine.txt", "swapped.txt"}));
}

// --- move ---

// A listed file swapped for a link to itself (moved aside, a link left in its place) is not
// moved or trashed as the link: that would leave its data behind, or trash only the link.
TEST(FileOperation, AFileSwappedForALinkToItselfIsNotMovedOrTrashedAsTheLink) {
    for (const FileOp op : {FileOp::Move, FileOp::Delete}) {
        TempDir src, dst;
        const std::string a = src.file("a.txt", "the data");
        // Recorded while a.txt is a plain file, so listedLink is false. After the swap, stat on
        // the same path follows the link to moved.txt and finds the very device and inode recorded
        // here; that the name is now a link has to be noticed separately.
        const SourceFile listedA = listed(a);
        ASSERT_EQ(::rename(a.c_str(), (src / "moved.txt").c_str()), 0);
        ASSERT_EQ(::symlink((src / "moved.txt").c_str(), a.c_str()), 0);
        FileOpRequest request;
        request.sources = {listedA};
        request.destination = dst.path();
        request.operation = op;
        const FileOpResult r = systemFileOperations().perform(request, nullptr);
        ASSERT_EQ(failuresOf(r).size(), 1u) << opName(op);
        EXPECT_EQ(failuresOf(r)[0].reason, "The file has changed since it was listed");
        EXPECT_EQ(namesIn(dst.path()), Names{});
        struct stat st;
        EXPECT_EQ(::lstat(a.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is left where it is";
    }
}

// A link is moved as a link here, while a copy reads its target: after the move link.txt is still
// a link and target.txt stays in the source directory. The old a.txt in the destination is
// replaced and the moved file keeps its own time.
TEST(FileOperation, MoveWithinOneFileSystemRenamesAndReplaces) {
    TempDir src, dst;
    const std::string a = src.file("a.txt", "moving", 1100000000, 0600);
    dst.file("a.txt", "old");
    const std::string target = src.file("target.txt", "target");
    const std::string link = src.link("link.txt", target);
    const FileOpResult r = run(FileOp::Move, {a, link}, dst.path());
    ASSERT_TRUE(r.ok) << reasons(r);
    EXPECT_EQ(readAll(dst / "a.txt"), "moving");
    EXPECT_EQ(statOf(dst / "a.txt").st_mtim.tv_sec, 1100000000);
    struct stat st;
    ASSERT_EQ(::lstat((dst / "link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "a link moves itself within a file system";
    EXPECT_EQ(namesIn(src.path()), Names{"target.txt"});
}

// Rename cannot cross file systems, so content, mode and time have to be carried over by a copy.
// The source directory must end up empty, and b.txt shows that an existing destination is replaced
// on this route too.
TEST(FileOperation, MoveAcrossFileSystemsCopiesThenRemovesTheSource) {
    OtherFileSystemDir shm;
    TempDir dst;
    if (statOf(shm.dir->path()).st_dev == statOf(dst.path()).st_dev)
        GTEST_SKIP() << "/dev/shm is not another file system here";
    const std::string a = shm.dir->file("a.bin", bytes(100000, 'm'), 1250000000, 0640);
    const std::string b = shm.dir->file("b.txt", "replaces", 1250000000, 0644);
    dst.file("b.txt", "old b");
    const FileOpResult r = run(FileOp::Move, {a, b}, dst.path());
    ASSERT_TRUE(r.ok) << reasons(r);
    EXPECT_EQ(readAll(dst / "a.bin"), bytes(100000, 'm'));
    EXPECT_EQ(statOf(dst / "a.bin").st_mode & 0777, 0640u);
    EXPECT_EQ(statOf(dst / "a.bin").st_mtim.tv_sec, 1250000000);
    EXPECT_EQ(readAll(dst / "b.txt"), "replaces");
    EXPECT_EQ(namesIn(shm.dir->path()), Names{});
    EXPECT_EQ(namesIn(dst.path()), (Names{"a.bin", "b.txt"}));
}

// The copy half of the move breaks at 1 MiB of a 2 MiB file. The source may be removed only after
// a complete copy, so it must still be whole, and the destination must show no trace.
TEST(FileOperation, AFailedCopyAcrossFileSystemsKeepsTheSource) {
    OtherFileSystemDir shm;
    TempDir dst;
    if (statOf(shm.dir->path()).st_dev == statOf(dst.path()).st_dev)
        GTEST_SKIP() << "/dev/shm is not another file system here";
    const std::string a = shm.dir->file("a.bin", bytes(2u << 20, 's'));
    const std::string text = inChild([&]() -> std::string {
        if (!test::limitFileSize(1u << 20))
            return "SKIP: setrlimit";
        const FileOpResult r = run(FileOp::Move, {a}, dst.path());
        return r.ok ? "the move past the limit reported success" : "";
    });
    if (text.rfind("SKIP:", 0) == 0)
        GTEST_SKIP() << text;
    EXPECT_EQ(text, "");
    EXPECT_EQ(readAll(a), bytes(2u << 20, 's'));
    EXPECT_EQ(namesIn(dst.path()), Names{});
}

// --- cancel ---

// Cancels once the copy is inside the named file, past its first chunk.
class CancelInside : public ProgressWaiter {
public:
    CancelInside(std::string file, std::uint64_t after) : file_(std::move(file)), after_(after) {}
    // Runs while the work goes on and returns once it has finished. The snapshot is stored before
    // cancel() so that seen tells where the copy stood at the request, and cancelRequested() keeps
    // later rounds from overwriting it.
    void wait(Progress& op) override {
        // Spinning, so that the Cancel lands while the file is still being copied.
        while (!op.finished()) {
            const ProgressSnapshot s = op.snapshot();
            if (!op.cancelRequested() && s.currentFile == file_ && s.bytesDone > after_) {
                seen = s;
                op.cancel();
            }
        }
    }
    ProgressSnapshot seen;

private:
    std::string file_;
    std::uint64_t after_;
};

// Two small files are done before the large one starts: "replaced before" has 15 bytes and "done
// before" 11, together the 26 used below. The total is 26 + 192 MiB + 13 for "never reached".
// Finished files stay, the interrupted one keeps its old destination, and the last is not begun.
TEST(FileOperation, CancelInALargeFileLeavesNoPartialFileAndKeepsWhatWasDone) {
    TempDir src, dst;
    const std::string replaced = src.file("0-replaced.txt", "replaced before");
    dst.file("0-replaced.txt", "its old version");
    const std::string first = src.file("1-first.txt", "done before");
    const std::string large = src.file("2-large.bin", bytes(std::size_t(192) << 20, 'L'));
    const std::string last = src.file("3-last.txt", "never reached");
    const std::string old = "the old large file";
    dst.file("2-large.bin", old);
    // A threshold of 26 means progress beyond the two small files, so at least one byte of the
    // large file has been counted when the cancel is sent.
    CancelInside progress(large, 26);
    const FileOpResult r = run(FileOp::Copy, {replaced, first, large, last}, dst.path(), &progress);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_GT(progress.seen.bytesDone, 26u);
    EXPECT_LT(progress.seen.bytesDone, 26u + (std::uint64_t(192) << 20)) << "cancelled inside";
    EXPECT_EQ(progress.seen.bytesTotal, 26u + (std::uint64_t(192) << 20) + 13u);
    EXPECT_EQ(readAll(dst / "0-replaced.txt"), "replaced before") << "finished work is kept";
    EXPECT_EQ(readAll(dst / "1-first.txt"), "done before");
    EXPECT_EQ(readAll(dst / "2-large.bin"), old);
    EXPECT_EQ(namesIn(dst.path()), (Names{"0-replaced.txt", "1-first.txt", "2-large.bin"}));
}

// A cancelled move across file systems is stopped in its copy half, so the source must be complete
// and the destination empty. With a threshold of 0, any progress inside the file triggers the
// cancel.
TEST(FileOperation, CancelInAMoveAcrossFileSystemsKeepsTheSource) {
    OtherFileSystemDir shm;
    TempDir dst;
    if (statOf(shm.dir->path()).st_dev == statOf(dst.path()).st_dev)
        GTEST_SKIP() << "/dev/shm is not another file system here";
    const std::string large = shm.dir->file("large.bin", bytes(std::size_t(96) << 20, 'M'));
    CancelInside progress(large, 0);
    const FileOpResult r = run(FileOp::Move, {large}, dst.path(), &progress);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(readAll(large), bytes(std::size_t(96) << 20, 'M'));
    EXPECT_EQ(namesIn(dst.path()), Names{});
}

class ThrowingProgress : public ProgressWaiter {
public:
    void wait(Progress&) override { throw std::runtime_error("window gone"); }
};

// The exception must reach the caller, but only after the work has ended: leaving run destroys the
// request the work reads from. The tiny copy may be finished before the cancel takes effect, so
// the destination may be empty or hold a.txt; anything else would be a leftover.
TEST(FileOperation, AWatcherThatFailsCancelsAndStillWaitsForTheWork) {
    TempDir src, dst;
    const std::string a = src.file("a.txt", "a");
    ThrowingProgress progress;
    EXPECT_THROW(run(FileOp::Copy, {a}, dst.path(), &progress), std::runtime_error);
    EXPECT_EQ(readAll(a), "a");
    for (const std::string& n : namesIn(dst.path()))
        EXPECT_EQ(n, "a.txt") << "no temporary file";
}

// --- what the user saw is what is acted on ---

FileOpRequest copyRequest(const std::vector<SourceFile>& sources, const std::string& destination,
                          FileOp operation = FileOp::Copy) {
    FileOpRequest request;
    request.sources = sources;
    request.destination = destination;
    request.operation = operation;
    // Asks the engine to check that the destination is still the directory identified on the next
    // line. That identity is taken now, so callers must build the request before they swap or
    // change the directory.
    request.checkDestination = true;
    request.destinationIdentity = identityOf(destination);
    return request;
}

// Pairs a source with the destination file a user saw beside it. The partner's name is stored
// without its directory, ".../README.TXT" giving "README.TXT", because it may differ from the
// source's own name; its facts are those of the moment of this call.
SourceFile onto(const std::string& source, const std::string& partner) {
    SourceFile s = listed(source);
    s.target = ListedTarget::Listed;
    s.targetName = partner.substr(partner.rfind('/') + 1);
    s.targetListed = listedTarget(partner);
    return s;
}

// Records that no partner was listed, which is itself a fact to check: a file found under the name
// later was made since the listing and must not be overwritten.
SourceFile intoNothing(const std::string& source) {
    SourceFile s = listed(source);
    s.target = ListedTarget::Absent;
    return s;
}

// The destination path stays valid but now leads to Elsewhere, which has a file of the same name.
// Only the identity recorded for R before the swap shows the difference. The file in Elsewhere,
// the one in the renamed R and the source must all survive.
TEST(FileOperation, ADestinationDirectorySwappedForALinkAfterTheListingIsNotWrittenThrough) {
    for (const FileOp op : {FileOp::Copy, FileOp::Move}) {
        TempDir base;
        const std::string left = base.dir("L"), right = base.dir("R");
        const std::string elsewhere = base.dir("Elsewhere");
        const std::string a = base.file("L/a.txt", "the left copy");
        base.file("R/a.txt", "the right copy");
        base.file("Elsewhere/a.txt", "a file the user never saw");
        const FileOpRequest request = copyRequest({onto(a, right + "/a.txt")}, right, op);
        ASSERT_EQ(::rename(right.c_str(), (base / "R.orig").c_str()), 0);
        ASSERT_EQ(::symlink(elsewhere.c_str(), right.c_str()), 0);

        const FileOpResult r = systemFileOperations().perform(request, nullptr);
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(failuresOf(r).size(), 1u) << opName(op);
        EXPECT_EQ(failuresOf(r)[0].reason, "The directory has changed since it was listed");
        EXPECT_EQ(readAll(elsewhere + "/a.txt"), "a file the user never saw") << opName(op);
        EXPECT_EQ(readAll(base / "R.orig/a.txt"), "the right copy") << opName(op);
        EXPECT_EQ(readAll(a), "the left copy") << opName(op);
        EXPECT_EQ(namesIn(elsewhere), Names{"a.txt"}) << opName(op);
    }
}

// ext4 gives a directory removed and made anew its old inode number: its birth time tells.
TEST(FileOperation, ADestinationDirectoryMadeAnewIsNotTheOneListed) {
    TempDir base;
    const std::string a = base.file("a.txt", "a");
    const std::string right = base.dir("R");
    FileIdentity listedDir;
    // Taken from the directory reader and not from identityOf, which fills in device and inode
    // only and would miss a directory made anew on the same inode number.
    ASSERT_FALSE(systemDirectoryReader().identify(right, listedDir));
    ASSERT_EQ(::rmdir(right.c_str()), 0);
    ASSERT_EQ(::mkdir(right.c_str(), 0755), 0);
    FileOpRequest request = copyRequest({listed(a)}, right);
    // copyRequest has just identified the new directory, which would match; the identity from
    // before the rmdir takes its place.
    request.destinationIdentity = listedDir;
    const FileOpResult r = systemFileOperations().perform(request, nullptr);
    ASSERT_EQ(failuresOf(r).size(), 1u);
    EXPECT_EQ(failuresOf(r)[0].reason, "The directory has changed since it was listed");
    EXPECT_EQ(namesIn(right), Names{});
}

// With the check asked for but no identity to compare, the engine must refuse. Taking the gap as a
// match would turn a failed listing into permission to write.
TEST(FileOperation, ADestinationWhoseIdentityIsUnknownIsNotWritten) {
    TempDir src, dst;
    const std::string a = src.file("a.txt", "a");
    FileOpRequest request = copyRequest({listed(a)}, dst.path());
    request.destinationIdentity.reset();
    const FileOpResult r = systemFileOperations().perform(request, nullptr);
    ASSERT_EQ(failuresOf(r).size(), 1u);
    EXPECT_EQ(failuresOf(r)[0].reason, "The directory has changed since it was listed");
    EXPECT_EQ(namesIn(dst.path()), Names{});
}

// Each way the destination's file can differ from the listing by the time of the copy.
TEST(FileOperation, ADestinationSavedAnewSinceTheListingIsKeptAndTheRestIsCopied) {
    struct Case {
        const char* name;
        std::function<void(const TempDir& dst, const std::string& path)> change;
        bool listed; // a file was listed under the name
        bool copied;
        const char* kept; // the destination's content afterwards, when not copied
    };
    // The changes differ in what gives them away: the first keeps inode and size, the second
    // brings another inode, the third alters only the time, the fourth adds a file where none was.
    // A file removed since is no obstacle, as nothing would be lost by writing there.
    const Case cases[] = {
        {"saved in place, same size",
         [](const TempDir&, const std::string& p) {
             // Overwrites the first six of 19 bytes, "the ri", so the content becomes "EDITEDght's
             // version" at the same length. A comparison of sizes alone would miss it.
             const int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC);
             ASSERT_EQ(::pwrite(fd, "EDITED", 6, 0), 6);
             ::close(fd);
         },
         true, false, "EDITEDght's version"},
        {"saved by a rename over it",
         [](const TempDir& dst, const std::string& p) {
             const std::string tmp = dst.file("editor.tmp", "the user's newest edit");
             ASSERT_EQ(::rename(tmp.c_str(), p.c_str()), 0);
         },
         true, false, "the user's newest edit"},
        {"only its time set",
         [](const TempDir&, const std::string& p) {
             const timespec t[2] = {{1700000000, 0}, {1700000000, 0}};
             ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), t, 0), 0);
         },
         true, false, "the right's version"},
        {"made where none was listed",
         [](const TempDir& dst, const std::string&) { dst.file("doc.txt", "made since"); }, false,
         false, "made since"},
        {"removed since", [](const TempDir&, const std::string& p) { ::unlink(p.c_str()); }, true,
         true, nullptr},
        {"untouched", [](const TempDir&, const std::string&) {}, true, true, nullptr},
    };
    for (const Case& c : cases) {
        TempDir src, dst;
        const std::string doc = src.file("doc.txt", "the left's older copy", 1500000000);
        const std::string other = src.file("other.txt", "other");
        SourceFile s = intoNothing(doc);
        if (c.listed) {
            dst.file("doc.txt", "the right's version", 1600000000);
            s = onto(doc, dst / "doc.txt");
        }
        // The request is complete before the case's change runs, so it holds the earlier state of
        // doc.txt. other.txt rides along in each case to show that one refused file does not stop
        // the rest.
        const FileOpRequest request = copyRequest({s, intoNothing(other)}, dst.path());
        c.change(dst, dst / "doc.txt");

        const FileOpResult r = systemFileOperations().perform(request, nullptr);
        EXPECT_EQ(readAll(dst / "other.txt"), "other") << c.name;
        if (c.copied) {
            EXPECT_TRUE(r.ok) << c.name << ": " << reasons(r);
            EXPECT_EQ(readAll(dst / "doc.txt"), "the left's older copy") << c.name;
            continue;
        }
        ASSERT_EQ(failuresOf(r).size(), 1u) << c.name;
        EXPECT_EQ(failuresOf(r)[0].path, dst / "doc.txt") << "names the destination's file";
        EXPECT_EQ(failuresOf(r)[0].reason, "The file has changed since it was listed");
        EXPECT_EQ(readAll(dst / "doc.txt"), c.kept) << c.name;
        EXPECT_EQ(readAll(doc), "the left's older copy");
    }
}

// How often a test that races the engine tries again before the race counts as lost.
constexpr int kAttempts = 4;

// Acts once, from the watching thread, while the copy is inside the named file.
class ActInside : public ProgressWaiter {
public:
    ActInside(std::string file, std::function<void()> act)
        : file_(std::move(file)), act_(std::move(act)) {}
    // Watches until the work ends and runs the action once, in the thread that called perform,
    // while the copy continues. The byte count kept is from the snapshot before the action; if it
    // already equals the file's size, the action came too late to prove anything and the test
    // tries again.
    void wait(Progress& op) override {
        while (!op.finished()) {
            const ProgressSnapshot s = op.snapshot();
            if (!acted && s.currentFile == file_ && s.bytesDone > 0) {
                act_();
                acted = true;
                bytesWhenActed = s.bytesDone;
            }
        }
    }
    bool acted = false;
    std::uint64_t bytesWhenActed = 0;

private:
    std::string file_;
    std::function<void()> act_;
};

// Adds to the file in place, so its inode stays and its size and time change. A failed assertion
// here returns only from this function; it marks the test failed, but the caller carries on.
void append(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, text.data(), text.size()), ssize_t(text.size()));
    ASSERT_EQ(::close(fd), 0);
}

// A check made only before the copy starts would miss both saves, so the destination has to be
// compared again before it is replaced. A rename puts another inode under the name, an append
// grows the same one; the 128 MiB source gives the watcher time to act.
TEST(FileOperation, ADestinationSavedWhileTheCopyRunsIsKept) {
    const std::size_t size = std::size_t(128) << 20;
    for (bool byRename : {false, true}) {
        SCOPED_TRACE(byRename ? "saved by a rename" : "appended to");
        // Tried again when the copy was done before the watcher saw it: a result, not a skip.
        bool landed = false;
        for (int attempt = 0; attempt < kAttempts && !landed; ++attempt) {
            TempDir src, dst;
            const std::string big = src.file("big.bin", bytes(size, 'B'));
            dst.file("big.bin", "the right's version");
            const std::string target = dst / "big.bin";
            const FileOpRequest request = copyRequest({onto(big, target)}, dst.path());
            ActInside progress(big, [&] {
                if (byRename) {
                    const std::string tmp = dst.file("editor.tmp", "saved during the copy");
                    ::rename(tmp.c_str(), target.c_str());
                } else {
                    append(target, ", saved during the copy");
                }
            });
            const FileOpResult r = systemFileOperations().perform(request, &progress);
            ASSERT_TRUE(progress.acted);
            // All bytes were counted before the save, so it may have come after the replacement.
            // The attempt proves nothing either way and is repeated with fresh directories.
            if (progress.bytesWhenActed >= size)
                continue;
            landed = true;
            ASSERT_EQ(failuresOf(r).size(), 1u) << reasons(r);
            EXPECT_EQ(failuresOf(r)[0].reason, "The file has changed since it was listed");
            EXPECT_EQ(readAll(target), byRename ? "saved during the copy"
                                                : "the right's version, saved during the copy");
            EXPECT_EQ(namesIn(dst.path()), Names{"big.bin"}) << "no temporary file is left";
        }
        EXPECT_TRUE(landed) << "the save never came while the copy ran";
    }
}

// A copy made while its source changes may mix old and new content, so it must not be put in
// place. The appended line makes the source longer than it was at the start; the old destination
// has to remain.
TEST(FileOperation, ASourceWrittenToWhileItIsCopiedFailsAndKeepsTheOldDestination) {
    const std::size_t size = std::size_t(128) << 20;
    bool landed = false;
    for (int attempt = 0; attempt < kAttempts && !landed; ++attempt) {
        TempDir src, dst;
        const std::string big = src.file("big.bin", bytes(size, 'S'));
        dst.file("big.bin", "the old destination");
        ActInside progress(big, [&] { append(big, "a line written during the copy\n"); });
        const FileOpResult r = run(FileOp::Copy, {big}, dst.path(), &progress);
        ASSERT_TRUE(progress.acted);
        if (progress.bytesWhenActed >= size)
            continue;
        landed = true;
        ASSERT_EQ(failuresOf(r).size(), 1u) << reasons(r);
        EXPECT_EQ(failuresOf(r)[0].reason, "The file changed while it was copied");
        EXPECT_EQ(readAll(dst / "big.bin"), "the old destination");
        EXPECT_EQ(namesIn(dst.path()), Names{"big.bin"});
    }
    EXPECT_TRUE(landed) << "the write never came while the copy ran";
}

// The stakes are higher for a move: removing the source after copying its first 128 MiB would lose
// the line appended meanwhile. The source must therefore survive with its new data, and the
// unfinished copy must not replace the old destination.
TEST(FileOperation, AMoveAcrossFileSystemsWhoseSourceGrowsKeepsTheSourceWithItsNewData) {
    const std::size_t size = std::size_t(128) << 20;
    bool landed = false;
    for (int attempt = 0; attempt < kAttempts && !landed; ++attempt) {
        OtherFileSystemDir shm;
        TempDir dst;
        if (statOf(shm.dir->path()).st_dev == statOf(dst.path()).st_dev)
            GTEST_SKIP() << "/dev/shm is not another file system here";
        const std::string big = shm.dir->file("big.log", bytes(size, 'G'));
        dst.file("big.log", "the old destination");
        ActInside progress(big, [&] { append(big, "appended 50 ms in\n"); });
        const FileOpResult r = run(FileOp::Move, {big}, dst.path(), &progress);
        ASSERT_TRUE(progress.acted);
        if (progress.bytesWhenActed >= size)
            continue;
        landed = true;
        ASSERT_EQ(failuresOf(r).size(), 1u) << reasons(r);
        EXPECT_EQ(failuresOf(r)[0].reason, "The file changed while it was copied");
        EXPECT_EQ(readAll(big), bytes(size, 'G') + "appended 50 ms in\n");
        EXPECT_EQ(readAll(dst / "big.log"), "the old destination");
        EXPECT_EQ(namesIn(dst.path()), Names{"big.log"});
    }
    EXPECT_TRUE(landed) << "the write never came while the copy ran";
}

// The partner was listed as README.TXT for a source named Readme.txt. The content must go under
// the partner's name; using the source's name would leave the stale file beside a second one on a
// file system that tells the cases apart.
TEST(FileOperation, APartnerOfAnotherLetterCaseIsReplacedUnderItsOwnName) {
    for (const FileOp op : {FileOp::Copy, FileOp::Move}) {
        TempDir src, dst;
        const std::string readme = src.file("Readme.txt", "the newer readme", 1600000000);
        dst.file("README.TXT", "the stale readme", 1500000000);
        const FileOpResult r = systemFileOperations().perform(
            copyRequest({onto(readme, dst / "README.TXT")}, dst.path(), op), nullptr);
        ASSERT_TRUE(r.ok) << reasons(r);
        EXPECT_EQ(namesIn(dst.path()), Names{"README.TXT"}) << opName(op);
        EXPECT_EQ(readAll(dst / "README.TXT"), "the newer readme") << opName(op);
        EXPECT_EQ(statOf(dst / "README.TXT").st_mtim.tv_sec, 1600000000) << opName(op);
        EXPECT_EQ(namesIn(src.path()), op == FileOp::Move ? Names{} : Names{"Readme.txt"});
    }
}

// A directory cannot be replaced by a file. The failure names the destination's path, because the
// obstacle lies there and not at the source, and both the directory's content and the source must
// stay.
TEST(FileOperation, ADirectoryUnderTheNameIsRefusedNamingTheDestination) {
    for (const FileOp op : {FileOp::Copy, FileOp::Move}) {
        TempDir src, dst;
        const std::string a = src.file("a.txt", "a");
        dst.dir("a.txt");
        dst.file("a.txt/inside", "kept");
        const FileOpResult r = run(op, {a}, dst.path());
        ASSERT_EQ(failuresOf(r).size(), 1u);
        EXPECT_EQ(failuresOf(r)[0].path, dst / "a.txt");
        EXPECT_EQ(failuresOf(r)[0].reason, "Is a directory");
        EXPECT_EQ(readAll(dst / "a.txt/inside"), "kept");
        EXPECT_EQ(readAll(a), "a");
    }
}

// --- durable replacements in small steps ---

TEST(FileOperation, ReplacementsThatFitOnlyOneByOneAllSucceedOnANearlyFullDisk) {
    // With 4096-byte pages each 200000-byte file takes 49 pages, and the 1 MiB volume has 256.
    // Four old files use 196 and leave 60, enough for one temporary but not for two. The batch
    // succeeds only if each replacement is put in place, freeing the old file, before the next
    // needs its space.
    TempDir src, base;
    const std::string small = base.dir("small");
    std::vector<std::string> paths;
    for (char c : {'a', 'b', 'c', 'd'})
        paths.push_back(src.file(std::string(1, c) + ".bin", bytes(200000, c)));
    const std::string text = inChild([&]() -> std::string {
        if (std::string why = test::mountSmallTmpfs(small, "size=1m"); !why.empty())
            return why;
        FileOpRequest request;
        for (const std::string& p : paths) {
            // The part of the source path from its last slash on, such as "/a.bin", is kept with
            // the slash, so it can be appended to the volume's path directly.
            const std::string old = small + p.substr(p.rfind('/'));
            const int fd = ::open(old.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            const std::string data = bytes(200000, 'o');
            if (fd < 0 || ::write(fd, data.data(), data.size()) != ssize_t(data.size()) ||
                ::close(fd) != 0)
                return "cannot make the old files";
            request.sources.push_back(onto(p, old));
        }
        request.destination = small;
        request.operation = FileOp::Copy;
        const FileOpResult r = systemFileOperations().perform(request, nullptr);
        if (!r.ok)
            return "the batch failed:\n" + reasons(r);
        for (const std::string& p : paths)
            if (readAll(small + p.substr(p.rfind('/'))) != readAll(p))
                return p + " was not copied whole";
        if (namesIn(small) != Names{"a.bin", "b.bin", "c.bin", "d.bin"})
            return "a temporary file was left";
        return {};
    });
    if (text.rfind("SKIP:", 0) == 0)
        GTEST_SKIP() << text;
    EXPECT_EQ(text, "");
}

// A batch killed in its middle leaves each file whole, old or new, and at most the
// temporaries in flight; the replacements finished before the kill are in place.
TEST(FileOperation, AKilledBatchLeavesEveryFileWholeAndFewTemporaries) {
    // 300 files of 1 MiB keep the batch busy long enough to be killed midway. Old files carry the
    // time 1500000000 and new ones 1600000000, so a glance at the time tells which version is in
    // place without reading any content.
    constexpr int kFiles = 300;
    constexpr std::size_t kSize = std::size_t(1) << 20;
    constexpr std::int64_t kNewTime = 1600000000;
    // Tried again when the batch was done before the kill came: a result, not a skip.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        TempDir src, dst;
        FileOpRequest request;
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = "f" + std::to_string(1000 + i);
            const std::string p = src.file(name, bytes(kSize, char(i)), kNewTime);
            dst.file(name, "old " + name, 1500000000);
            request.sources.push_back(onto(p, dst / name));
        }
        request.destination = dst.path();
        request.operation = FileOp::Copy;
        // A separate process is needed because SIGKILL ends it wherever it stands, with no chance
        // to clean up. The child leaves through _exit, so it does not run the destructors of the
        // temporary directories, which the parent still uses.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            systemFileOperations().perform(request, nullptr);
            ::_exit(0);
        }
        // Counts the destination names that already carry the new time. Temporaries have other
        // names and are not counted, so the number grows only as replacements are really in place.
        const auto replaced = [&] {
            int n = 0;
            for (int i = 0; i < kFiles; ++i) {
                struct stat st;
                if (::stat((dst / ("f" + std::to_string(1000 + i))).c_str(), &st) == 0 &&
                    st.st_mtim.tv_sec == kNewTime)
                    ++n;
            }
            return n;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int seen = 0;
        // The kill waits for 20 finished replacements, which shows that they are put in place
        // along the way and not all at the end. A batch that shows fewer within 60 seconds fails
        // the assertion after the loop.
        while ((seen = replaced()) < 20 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_GE(seen, 20) << "replacements are put in place while the batch runs";
        // A child that exited by itself finished the batch before the signal arrived, so this
        // attempt says nothing about an interrupted one.
        if (!WIFSIGNALED(status))
            continue;

        int temporaries = 0, fresh = 0;
        for (const std::string& n : namesIn(dst.path())) {
            // The prefix marks the engine's temporaries. They may be incomplete, so their content
            // is not compared, but their number is bounded below: few files may be in flight at a
            // time.
            if (n.rfind(".qf-", 0) == 0) {
                ++temporaries;
                continue;
            }
            const std::string got = readAll(dst / n);
            // Recovers the seed from the name: "f1042" gives 1042 - 1000 = 42. The content must
            // then equal the full new file or the full old text; a mixture or a short file fails.
            const int i = std::stoi(n.substr(1)) - 1000;
            if (got == bytes(kSize, char(i)))
                ++fresh;
            else
                EXPECT_EQ(got, "old " + n) << "neither the old file nor the new one";
        }
        EXPECT_LE(temporaries, 64);
        // More replacements may have landed between the last count and the kill, so fresh can
        // exceed seen but not fall below it.
        EXPECT_GE(fresh, seen);
        EXPECT_LT(fresh, kFiles) << "killed in the middle";
        // With the temporaries taken off, all 300 names must still be there: at no moment may a
        // file's name be missing while its new version is brought in.
        EXPECT_EQ(int(namesIn(dst.path()).size()) - temporaries, kFiles) << "no file was lost";
        return;
    }
    ADD_FAILURE() << "the batch always ended before the kill";
}

} // namespace
} // namespace quillfen
