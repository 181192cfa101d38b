/*
 * Checks the file renamer against real temporary directories. The plain rename must refuse a name
 * already taken, treat names as bytes and move links themselves. renameListed is given what a
 * listing recorded earlier, so its tests record the facts of a file and its directory, change
 * something on disk, and only then ask for the rename. A mismatch must end in ESTALE, with the
 * directory left just as the change made it.
 */
#include "platform/rename_file.h"

#include "fault_injection.h"
#include "listed_facts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>

namespace quillfen {
namespace {

using test::followedFacts;
using test::namesIn;
using test::readAll;
using test::TempDir;

using Names = std::vector<std::string>;

TEST(RenameFile, NeverReplacesAnExistingName) {
    TempDir dir;
    const std::string a = dir.file("a.txt", "a");
    const std::string b = dir.file("b.txt", "b");
    dir.dir("sub");
    // POSIX rename would silently replace b.txt and report EISDIR for sub; here both must give
    // file_exists.
    for (const char* existing : {"b.txt", "sub"}) {
        const std::error_code e = systemFileRenamer().rename(a, dir / existing);
        EXPECT_EQ(e, std::errc::file_exists) << existing;
    }
    EXPECT_EQ(readAll(a), "a");
    EXPECT_EQ(readAll(b), "b");
    EXPECT_EQ(namesIn(dir.path()), (Names{"a.txt", "b.txt", "sub"}));
}

TEST(RenameFile, RenamesByBytesAndMovesALinkItself) {
    TempDir dir;
    const std::string a = dir.file("a.txt", "a");
    const std::string target = dir.file("target", "t");
    const std::string link = dir.link("link", target);
    // The byte 0xE9 followed by "t" is not valid UTF-8, so this name gets through only if it is
    // handled as plain bytes.
    EXPECT_FALSE(systemFileRenamer().rename(a, dir / "\xe9t\xe9.txt"));
    EXPECT_FALSE(systemFileRenamer().rename(link, dir / "renamed-link"));
    // The two names differ only in case. This also leaves renamed-link dangling, which is why
    // lstat rather than stat looks at it below.
    EXPECT_FALSE(systemFileRenamer().rename(dir / "target", dir / "Target"));
    EXPECT_EQ(namesIn(dir.path()), (Names{"Target", "renamed-link", "\xe9t\xe9.txt"}));
    struct stat st;
    ASSERT_EQ(::lstat((dir / "renamed-link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readAll(dir / "\xe9t\xe9.txt"), "a");
}

TEST(RenameFile, AMissingFileOrDirectoryFails) {
    TempDir dir;
    const std::string plain = dir.file("plain", "p");
    EXPECT_EQ(systemFileRenamer().rename(dir / "missing", dir / "x"),
              std::errc::no_such_file_or_directory);
    EXPECT_EQ(systemFileRenamer().rename(plain, plain + "/x"), std::errc::not_a_directory);
    EXPECT_EQ(readAll(plain), "p");
}

FileIdentity directoryOf(const std::string& path) {
    FileIdentity id;
    EXPECT_FALSE(systemDirectoryReader().identify(path, id)) << path;
    return id;
}

// What the Rename dialog renames: only the file that was listed, in the directory that was
// listed, and never over another file.
TEST(RenameListed, OnlyTheListedFileInTheListedDirectoryAndNeverOverAnother) {
    struct Case {
        const char* name;
        bool listLink; // "a.txt" is a link to "target" when listed
        // Runs after the facts are taken and before the rename, standing for what other programs
        // may do in between.
        std::function<void(TempDir&)> meanwhile;
        const char* newName;
        int error; // 0 for a rename that is done
        Names after;
    };
    const auto rewrite = [](const std::string& path, const char* content) {
        // Truncating keeps the inode, but the size goes from 1 byte to 10, so the change shows
        // even if the modification time stays equal.
        std::ofstream(path, std::ios::trunc) << content;
    };
    const Case cases[] = {
        {"untouched", false, [](TempDir&) {}, "b.txt", 0, {"b.txt", "target"}},
        {"a name that is taken",
         false,
         [](TempDir& d) { d.file("b.txt", "b"); },
         "b.txt",
         EEXIST,
         {"a.txt", "b.txt", "target"}},
        {"written to since",
         false,
         [&](TempDir& d) { rewrite(d / "a.txt", "longer now"); },
         "b.txt",
         ESTALE,
         {"a.txt", "target"}},
        {"another file under the name",
         false,
         [](TempDir& d) {
             // Moving the old file aside keeps its inode in use, so the new a.txt must get another
             // one, although its size and content are the same.
             ASSERT_EQ(::rename((d / "a.txt").c_str(), (d / "kept").c_str()), 0);
             d.file("a.txt", "a");
         },
         "b.txt",
         ESTALE,
         {"a.txt", "kept", "target"}},
        // A file swapped for a link to itself: renaming the link would leave the file.
        {"a link to the listed file where a file was listed",
         false,
         [](TempDir& d) {
             // Following the new link gives the same inode, size and time as were listed; only the
             // entry having become a link tells the two apart.
             ASSERT_EQ(::rename((d / "a.txt").c_str(), (d / "kept").c_str()), 0);
             d.link("a.txt", d / "kept");
         },
         "b.txt",
         ESTALE,
         {"a.txt", "kept", "target"}},
        {"a listed link", true, [](TempDir&) {}, "b.txt", 0, {"b.txt", "target"}},
        {"a listed link pointed elsewhere",
         true,
         [](TempDir& d) {
             // The file "other" is 1 byte long, as target is, so the size alone would not show
             // that the link now leads elsewhere.
             ASSERT_EQ(::unlink((d / "a.txt").c_str()), 0);
             d.link("a.txt", d.file("other", "o"));
         },
         "b.txt",
         ESTALE,
         {"a.txt", "other", "target"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.file("target", "t");
        if (c.listLink)
            dir.link("a.txt", dir / "target");
        else
            dir.file("a.txt", "a");
        // Taken through the link when a.txt is one, so a listed link carries the facts of target.
        const ListedFile listed = followedFacts(dir / "a.txt");
        const FileIdentity listedDir = directoryOf(dir.path());
        c.meanwhile(dir);
        DoneFile done;
        const std::error_code e = systemFileRenamer().renameListed(
            dir.path(), "a.txt", c.newName, listedDir, listed, c.listLink, &done);
        EXPECT_EQ(e.value(), c.error) << c.name << ": " << e.message();
        EXPECT_EQ(namesIn(dir.path()), c.after) << c.name;
        if (c.error != 0) {
            EXPECT_TRUE(done.path.empty()) << c.name;
            // After a refusal the new name may be absent or belong to another file, so the checks
            // below do not apply.
            continue;
        }
        EXPECT_EQ(done.path, dir / c.newName) << c.name;
        EXPECT_EQ(done.from, dir / "a.txt") << c.name;
        struct stat st;
        ASSERT_EQ(::lstat((dir / c.newName).c_str(), &st), 0);
        EXPECT_EQ(S_ISLNK(st.st_mode), c.listLink) << c.name << ": the link itself moves";
    }
}

// ext4 gives a directory removed and made anew its old inode number: its birth time tells.
TEST(RenameListed, ADirectoryMadeAnewIsNotTheOneListed) {
    TempDir base;
    const std::string side = base.dir("R");
    const FileIdentity listedDir = directoryOf(side);
    ASSERT_EQ(::rmdir(side.c_str()), 0);
    ASSERT_EQ(::mkdir(side.c_str(), 0755), 0);
    const std::string a = base.file("R/a.txt", "a");
    // The file's facts are taken from the new a.txt and do match, which leaves the directory's
    // identity as the only reason to refuse.
    const std::error_code e = systemFileRenamer().renameListed(side, "a.txt", "b.txt", listedDir,
                                                               followedFacts(a), false);
    EXPECT_EQ(e, std::error_code(ESTALE, std::generic_category()));
    EXPECT_EQ(namesIn(side), Names{"a.txt"});
}

} // namespace
} // namespace quillfen
