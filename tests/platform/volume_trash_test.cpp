// A replaced file kept in its volume's trash, and the record of what the engine did.
#include "platform/file_operation.h"
#include "platform/volume_trash.h"

#include "fault_injection.h"
#include "isolated_desktop.h"
#include "listed_facts.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {
namespace {

using test::dataHome;
using test::inChild;
using test::namesIn;
using test::readAll;
using test::TempDir;

using Names = std::vector<std::string>;

// The two times lie 100,000,000 seconds apart, so a file's modification time tells whether it is
// the old or the new one.
constexpr std::int64_t kOld = 1600000000;
constexpr std::int64_t kNew = 1700000000;

using test::ownFacts;

// Sets access and modification time alike, on a link itself and not its target. A failing ASSERT
// returns from this helper only, so the calling test goes on.
void setTime(const std::string& path, std::int64_t seconds, long nanoseconds) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// The source, listed, going to replace the listed file of the same name in `destination`.
FileOpRequest replacing(FileOp operation, const std::string& source, const std::string& destination,
                        bool keep) {
    SourceFile s;
    s.path = source;
    const ListedFile listed = ownFacts(source);
    s.checkIdentity = true;
    s.listed = listed;
    // The part from the last slash on is appended, slash included: /x/a.txt going to /y gives
    // /y/a.txt. The destination must therefore have no slash at its end, and the source must
    // contain one.
    const std::string target = destination + source.substr(source.rfind('/'));
    struct stat st;
    // The target is recorded as it stands at this moment. A test has to create the old file before
    // calling this, and whatever it changes afterwards counts as a change since the listing.
    if (::lstat(target.c_str(), &st) == 0) {
        s.target = ListedTarget::Listed;
        s.targetListed = ownFacts(target);
    } else {
        s.target = ListedTarget::Absent;
    }
    FileOpRequest r{{s}, destination, operation};
    // Keep asks for the old file to go to the trash, Drop lets it be overwritten for good.
    r.replaced = keep ? Replaced::Keep : Replaced::Drop;
    return r;
}

// One line for each failed file, for use in assertion messages; empty when nothing failed.
std::string failures(const FileOpResult& r) {
    std::string text;
    for (const FileFailure& f : failuresOf(r))
        text += f.path + ": " + f.reason + "\n";
    return text;
}

TEST(KeepReplaced, TheReplacedFileGoesToTheHomeTrashWithItsTimeAndTheRecordSaysWhere) {
    for (const FileOp operation : {FileOp::Copy, FileOp::Move}) {
        SCOPED_TRACE(operation == FileOp::Copy ? "copy" : "move");
        TempDir src, dst;
        // The operation is part of the name because both passes use the same home trash, where the
        // first pass leaves its entry behind.
        const std::string name =
            std::string("r\xe9sum\xe9 ") + (operation == FileOp::Copy ? "copy" : "move") + ".txt";
        const std::string source = src.file(name, "the new text", kNew);
        const std::string target = dst.file(name, "the old text", kOld);
        // The time has to be set before the facts are read on the next line, since the trashed
        // file is compared with them further down.
        setTime(target, kOld, 123456789);
        const ListedFile old = ownFacts(target);
        const FileOpResult r =
            systemFileOperations().perform(replacing(operation, source, dst.path(), true), nullptr);
        ASSERT_TRUE(r.ok) << failures(r);
        EXPECT_EQ(readAll(target), "the new text");
        ASSERT_EQ(recordOf(r).size(), 1u);
        const DoneFile d = recordOf(r)[0];
        // A move is recorded as Moved even when it replaced something; the separate replaced flag
        // carries that. A copy over an existing file is Replaced.
        EXPECT_EQ(d.kind, operation == FileOp::Copy ? DoneKind::Replaced : DoneKind::Moved);
        EXPECT_EQ(d.path, target);
        // Only a move has a place to go back to, so for a copy the field stays empty.
        EXPECT_EQ(d.from, operation == FileOp::Move ? source : std::string());
        EXPECT_TRUE(d.replaced);
        EXPECT_EQ(d.after, ownFacts(target));
        ASSERT_TRUE(d.trashed.has_value()) << d.notKept;
        // Searching backwards from position 0 finds the text only at the very start, so this is a
        // test for a prefix. The name inside the directory is left open.
        EXPECT_EQ(d.trashed->file.rfind(dataHome() + "/Trash/files/", 0), 0u) << d.trashed->file;
        EXPECT_EQ(readAll(d.trashed->file), "the old text");
        EXPECT_EQ(d.trashed->stamp, old) << "the same file, by a link: no copy of its data";
        EXPECT_EQ(ownFacts(d.trashed->file), old);
        const std::string info = readAll(d.trashed->info);
        // The header and the Path key have to be the first two lines, in this order.
        EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
        EXPECT_EQ(test::trashedFrom(info), target) << info;
        EXPECT_NE(info.find("\nDeletionDate="), std::string::npos) << info;
        EXPECT_EQ(namesIn(dst.path()), Names{name}) << "no temporary left";
    }
}

TEST(KeepReplaced, WithTheSettingOffNothingGoesToTheTrashAndNewFilesAreRecordedAsCreated) {
    TempDir src, dst;
    const std::string a = src.file("a.txt", "new a", kNew);
    src.file("b.txt", "new b", kNew);
    dst.file("a.txt", "old a", kOld);
    // The home trash may already hold entries of other tests, so it is compared with this snapshot
    // and not with an empty list.
    const Names trashBefore = namesIn(dataHome() + "/Trash/files");
    FileOpRequest request = replacing(FileOp::Copy, a, dst.path(), false);
    // The helper builds a request for one source. The second source is taken out of a request of
    // its own and added; as b.txt has no counterpart in dst, its target is listed as Absent.
    request.sources.push_back(replacing(FileOp::Copy, src / "b.txt", dst.path(), false).sources[0]);
    const FileOpResult r = systemFileOperations().perform(request, nullptr);
    ASSERT_TRUE(r.ok) << failures(r);
    EXPECT_EQ(namesIn(dataHome() + "/Trash/files"), trashBefore);
    ASSERT_EQ(recordOf(r).size(), 2u);
    // The records come in the order of the sources: a.txt first, then b.txt.
    EXPECT_EQ(recordOf(r)[0].kind, DoneKind::Replaced);
    EXPECT_FALSE(recordOf(r)[0].trashed.has_value());
    EXPECT_EQ(recordOf(r)[1].kind, DoneKind::Created);
    EXPECT_FALSE(recordOf(r)[1].replaced);
    EXPECT_EQ(recordOf(r)[1].path, dst / "b.txt");
    EXPECT_EQ(recordOf(r)[1].after, ownFacts(dst / "b.txt"));
    // The copy carries the modification time of its source, not the time of copying.
    EXPECT_EQ(recordOf(r)[1].after.mtimeSeconds, kNew);
}

TEST(KeepReplaced, ATargetSavedAnewSinceItsListingIsNeitherReplacedNorTrashed) {
    TempDir src, dst;
    const std::string source = src.file("doc.txt", "the copy", kNew);
    dst.file("doc.txt", "the listed version", kOld);
    // Built before the file is saved anew, so the request still holds the facts of the listed
    // version.
    const FileOpRequest request = replacing(FileOp::Copy, source, dst.path(), true);
    const std::string saved = dst.file("editor.tmp", "the user's newest edit");
    // Renaming a finished temporary over the name puts another file, with another inode, in its
    // place, as many editors do when saving.
    ASSERT_EQ(::rename(saved.c_str(), (dst / "doc.txt").c_str()), 0);
    const Names trashBefore = namesIn(dataHome() + "/Trash/info");
    const FileOpResult r = systemFileOperations().perform(request, nullptr);
    ASSERT_EQ(failuresOf(r).size(), 1u);
    EXPECT_EQ(failuresOf(r)[0].reason, "The file has changed since it was listed");
    // A refused file leaves no record, so nothing could later be taken back that never happened.
    EXPECT_TRUE(recordOf(r).empty());
    EXPECT_EQ(readAll(dst / "doc.txt"), "the user's newest edit");
    // The temporary the engine may have prepared has to be gone as well.
    EXPECT_EQ(namesIn(dst.path()), Names{"doc.txt"});
    EXPECT_EQ(namesIn(dataHome() + "/Trash/info"), trashBefore);
}

TEST(KeepReplaced, ADeleteRecordsWhereInTheTrashTheFileWent) {
    TempDir dir;
    const std::string odd = dir.file("caf\xe9 \xff.txt", "odd", kOld);
    // Read before the delete, because afterwards nothing is left at this path to read.
    const ListedFile before = ownFacts(odd);
    // Only the path is given this time, with no listed facts to compare.
    SourceFile s;
    s.path = odd;
    const FileOpResult r = systemFileOperations().perform({{s}, "", FileOp::Delete}, nullptr);
    ASSERT_TRUE(r.ok) << failures(r);
    ASSERT_EQ(recordOf(r).size(), 1u);
    EXPECT_EQ(recordOf(r)[0].kind, DoneKind::Deleted);
    EXPECT_EQ(recordOf(r)[0].path, odd);
    ASSERT_TRUE(recordOf(r)[0].trashed.has_value());
    // The file in the trash still has the facts it had in its directory, so it was moved there and
    // not written afresh.
    EXPECT_EQ(recordOf(r)[0].trashed->stamp, before);
    EXPECT_EQ(readAll(recordOf(r)[0].trashed->file), "odd");
    EXPECT_EQ(test::trashedFrom(readAll(recordOf(r)[0].trashed->info)), odd);
}

TEST(KeepReplaced, OnAVolumeWithoutATrashNothingIsReplacedUnlessToldToReplacePlainly) {
    TempDir src, dst;
    const std::string source = src.file("a.txt", "new", kNew);
    // The checks inside report by returning a text instead of using the gtest macros: empty for
    // success, one starting with SKIP: when the machine cannot run the test, anything else for a
    // failure.
    const std::string text = inChild([&]() -> std::string {
        // The mount covers the directory, so the old file has to be made after it to lie on the
        // small volume. The source stays outside, on another volume.
        if (std::string why = test::mountSmallTmpfs(dst.path(), "size=1m"); !why.empty())
            return why;
        const int fd = ::open((dst / "a.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, "old", 3) != 3 || ::close(fd) != 0)
            return "cannot make the old file";
        // Asked to keep it where no trash can: it is not replaced, and the engine says why
        // before anything is tried.
        const FileOpRequest keep = replacing(FileOp::Copy, source, dst.path(), true);
        // The question is put before the operation is run, and only the request is needed to
        // answer it.
        if (systemFileOperations().whyNotKept(keep) != "The volume has no trash")
            return "the volume's trash is not said to be missing";
        const FileOpResult kept = systemFileOperations().perform(keep, nullptr);
        // A refusal still yields one entry for the file, with NotKept as its reason, so a caller
        // can tell it from an ordinary failure and offer to replace plainly.
        if (kept.ok || kept.files.size() != 1 || kept.files[0].refusal != Refusal::NotKept)
            return "a file the trash cannot take was not refused: " + failures(kept);
        if (readAll(dst / "a.txt") != "old")
            return "replaced without being kept";
        // Told to replace plainly, it is, and the record says nothing was kept.
        const FileOpResult r = systemFileOperations().perform(
            replacing(FileOp::Copy, source, dst.path(), false), nullptr);
        if (!r.ok)
            return "the copy failed: " + failures(r);
        if (readAll(dst / "a.txt") != "new")
            return "not replaced";
        // The flag replaced has to be set while trashed is empty: together they say that the old
        // file is gone for good.
        if (recordOf(r).size() != 1 || recordOf(r)[0].trashed || !recordOf(r)[0].replaced)
            return "the record does not say it was replaced plainly";
        if (namesIn(dst.path()) != Names{"a.txt"})
            return "something besides the file was made there";
        return {};
    });
    // A skip has to be raised here in the test itself, from the text that came back.
    if (text.rfind("SKIP:", 0) == 0)
        GTEST_SKIP() << text;
    EXPECT_EQ(text, "");
}

TEST(KeepReplaced, AnotherUsersFileThatCannotBeLinkedIsStillKept) {
    // With this kernel setting at 1, a user may not hard link another's file unless he can both
    // read and write it. Only root can set up such a file and then become another user, so the
    // test is skipped otherwise.
    if (::geteuid() != 0 || readAll("/proc/sys/fs/protected_hardlinks").rfind('1', 0) != 0)
        GTEST_SKIP() << "needs root, to be another user whose links the kernel refuses";
    for (const FileOp operation : {FileOp::Copy, FileOp::Move}) {
        SCOPED_TRACE(operation == FileOp::Copy ? "copy" : "move");
        TempDir src, dst, home;
        const std::string source = src.file("shared.txt", "new", kNew);
        const std::string target = dst.file("shared.txt", "old, root's own", kOld);
        // Taken while still root, and compared in the child with what the other user's trash
        // holds.
        const ListedFile old = ownFacts(target);
        // The other user needs to make, rename and remove entries in both directories. Mode 0777
        // also has no sticky bit, which would keep him from renaming root's file away.
        for (const TempDir* shared : {&src, &dst})
            ASSERT_EQ(::chmod(shared->path().c_str(), 0777), 0);
        // The other user's trash is made below this directory, so it has to belong to him.
        ASSERT_EQ(::chown(home.path().c_str(), test::kOtherUser, test::kOtherGroup), 0);
        const FileOpRequest request = replacing(operation, source, dst.path(), true);
        const std::string text = inChild([&]() -> std::string {
            ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
            // Rights are given up only after the environment names the new home, and before the
            // engine is first used, so the whole operation runs as the other user.
            if (std::string why = test::becomeOtherUser(); !why.empty())
                return why;
            const FileOpResult r = systemFileOperations().perform(request, nullptr);
            if (!r.ok)
                return "it failed: " + failures(r);
            if (readAll(target) != "new")
                return "not replaced";
            if (recordOf(r).size() != 1 || !recordOf(r)[0].trashed)
                return "not kept: " +
                       (recordOf(r).empty() ? std::string() : recordOf(r)[0].notKept);
            const TrashEntry e = *recordOf(r)[0].trashed;
            // The home is fresh in each pass, so the name cannot be taken and the exact path can
            // be expected.
            if (e.file != home.path() + "/Trash/files/shared.txt")
                return "kept at " + e.file;
            // Matching facts, and not just the same text, show that root's file itself reached the
            // trash although it could not be linked.
            if (e.stamp != old || readAll(e.file) != "old, root's own")
                return "the trash holds another file";
            if (namesIn(dst.path()) != Names{"shared.txt"})
                return "a temporary file was left";
            // A copy leaves its source where it was, a move takes it away.
            const Names left = operation == FileOp::Copy ? Names{"shared.txt"} : Names{};
            if (namesIn(src.path()) != left)
                return "the source side holds what it should not";
            return {};
        });
        if (text.rfind("SKIP:", 0) == 0)
            GTEST_SKIP() << text;
        EXPECT_EQ(text, "");
    }
}

// A volume of its own that is not the home one: an overlay over a private tmpfs.
std::string mountOverlay(const std::string& dir, const std::string& scratch) {
    // The tmpfs holds all three directories, since an overlay needs its upper and work directories
    // on the same filesystem.
    if (std::string why = test::mountSmallTmpfs(scratch, "size=4m"); !why.empty())
        return why;
    for (const char* d : {"/lower", "/upper", "/work"})
        ::mkdir((scratch + d).c_str(), 0755);
    // For a scratch directory /s this gives lowerdir=/s/lower,upperdir=/s/upper,workdir=/s/work.
    const std::string options = "lowerdir=" + scratch + "/lower,upperdir=" + scratch +
                                "/upper,workdir=" + scratch + "/work";
    // A machine or container that does not allow this mount makes the test skip, not fail.
    if (::mount("overlay", dir.c_str(), "overlay", 0, options.c_str()) != 0)
        return std::string("SKIP: mount overlay: ") + std::strerror(errno);
    return {};
}

TEST(KeepReplaced, AnotherVolumesFileGoesToThatVolumesOwnTrashAndComesBack) {
    TempDir src, dst, scratch;
    const std::string source = src.file("a.txt", "new", kNew);
    const std::string text = inChild([&]() -> std::string {
        if (std::string why = mountOverlay(dst.path(), scratch.path()); !why.empty())
            return why;
        // The file lies one level below the top of the volume, so that its relative path,
        // sub/a.txt, differs from its bare name.
        const std::string sub = dst / "sub";
        ::mkdir(sub.c_str(), 0755);
        const int fd = ::open((sub + "/a.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, "old", 3) != 3 || ::close(fd) != 0)
            return "cannot make the old file";
        const ListedFile old = ownFacts(sub + "/a.txt");
        const FileOpResult r =
            systemFileOperations().perform(replacing(FileOp::Copy, source, sub, true), nullptr);
        if (!r.ok)
            return "the copy failed: " + failures(r);
        if (recordOf(r).size() != 1 || !recordOf(r)[0].trashed)
            return "not kept: " + (recordOf(r).empty() ? std::string() : recordOf(r)[0].notKept);
        const TrashEntry e = *recordOf(r)[0].trashed;
        // Outside the home volume the trash lies at the top of the volume and carries the user's
        // number: .Trash-0 for root.
        const std::string trash = dst / (".Trash-" + std::to_string(::geteuid()));
        if (e.file != trash + "/files/a.txt" || e.info != trash + "/info/a.txt.trashinfo")
            return "kept at " + e.file + " with " + e.info;
        // The line breaks on both sides pin the whole line, so an absolute path ending in
        // sub/a.txt does not pass.
        if (readAll(e.info).find("\nPath=sub/a.txt\n") == std::string::npos)
            return "the info's path is not relative to the volume: " + readAll(e.info);
        struct stat st;
        // Only the owner may enter the directory. The mask leaves out the file type and the
        // special bits.
        if (::stat(trash.c_str(), &st) != 0 || (st.st_mode & 0777) != 0700)
            return "the trash is not the user's own";
        // Restoring needs the trash entry, the place to go back to and what the engine left there.
        // The new copy stands at that place, so the two files change places.
        const PutBackResult back =
            systemVolumeTrash().restore(e, sub + "/a.txt", recordOf(r)[0].afterFile());
        if (back.outcome != PutBack::Done)
            return "not restored: " + back.reason;
        // Both the text and the facts are compared, so a rewritten file with the same three bytes
        // would not do.
        if (readAll(sub + "/a.txt") != "old" || ownFacts(sub + "/a.txt") != old)
            return "the old file did not come back as it was";
        // The old file left the trash; the copy it gave way to went in.
        if (namesIn(trash + "/files") != Names{"a.txt"} || readAll(trash + "/files/a.txt") != "new")
            return "the trash does not hold the copy taken back";
        return {};
    });
    if (text.rfind("SKIP:", 0) == 0)
        GTEST_SKIP() << text;
    EXPECT_EQ(text, "");
}

} // namespace
} // namespace quillfen
