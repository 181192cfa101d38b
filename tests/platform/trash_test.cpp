/*
 * Sends files to the trash through the real file operation engine and checks what ends up on disk,
 * both in the source directory and under the home trash. Each test makes its files in temporary
 * directories, takes their facts with listed() and passes them to trash(), which runs a Delete.
 * The facts must be taken before anything changes the file, because the engine compares them with
 * what it finds. The home trash is shared by the tests here, so one that disturbs it has to put it
 * back.
 */
#include "platform/file_operation.h"
#include "platform/trash.h"

#include "fault_injection.h"
#include "isolated_desktop.h"
#include "listed_facts.h"
#include "support/temp_dir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {
namespace {

using test::dataHome;
using test::namesIn;
using test::readAll;
using test::TempDir;

using Names = std::vector<std::string>;

std::string trashDir() {
    return dataHome() + "/Trash";
}

// Uses lstat so that a link is described itself and not its target. For a path that cannot be
// examined, only the path is filled in here.
SourceFile listed(const std::string& path) {
    SourceFile s;
    s.path = path;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
        s.checkIdentity = true;
        s.listed = test::factsOf(st);
    }
    return s;
}

FileOpResult trash(const std::vector<SourceFile>& sources) {
    return systemFileOperations().perform({sources, "", FileOp::Delete}, nullptr);
}

TEST(Trash, FilesGoToTheHomeTrashWithTheirOriginalPath) {
    TempDir dir;
    const std::string plain = dir.file("plain.txt", "plain");
    // The bytes E9 and FF do not form valid UTF-8, so the name must pass through as raw bytes. The
    // space and # need escaping in the info file.
    const std::string odd = dir.file("caf\xe9 \xff #1.txt", "odd name");
    const FileOpResult r = trash({listed(plain), listed(odd)});
    ASSERT_TRUE(r.ok) << (failuresOf(r).empty() ? "" : failuresOf(r)[0].reason);
    EXPECT_EQ(namesIn(dir.path()), Names{});
    EXPECT_EQ(readAll(trashDir() + "/files/plain.txt"), "plain");
    EXPECT_EQ(readAll(trashDir() + "/files/caf\xe9 \xff #1.txt"), "odd name");
    const std::string info = readAll(trashDir() + "/info/caf\xe9 \xff #1.txt.trashinfo");
    EXPECT_NE(info.find("[Trash Info]"), std::string::npos) << info;
    EXPECT_EQ(test::trashedFrom(info), odd) << info;
    // Every byte but the unreserved ones escaped, whatever the name holds.
    EXPECT_NE(info.find("caf%E9%20%FF%20%231.txt"), std::string::npos) << info;
}

TEST(Trash, ALinkGoesToTheTrashItselfAndItsTargetStays) {
    TempDir dir, elsewhere;
    const std::string target = elsewhere.file("target.txt", "target");
    const std::string link = dir.link("link.txt", target);
    ASSERT_TRUE(trash({listed(link)}).ok);
    EXPECT_EQ(namesIn(dir.path()), Names{});
    EXPECT_EQ(readAll(target), "target");
    struct stat st;
    // A stat here would follow the link and report the regular target file.
    ASSERT_EQ(::lstat((trashDir() + "/files/link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(Trash, WhenNoTrashCanBeMadeTheFilesStayWhereTheyAre) {
    TempDir dir;
    const std::string a = dir.file("a.txt", "keep a");
    const std::string b = dir.file("b.txt", "keep b");
    // A regular file where the trash directory belongs: GIO cannot create it.
    ::rename(trashDir().c_str(), (trashDir() + ".old").c_str());
    FILE* blocker = std::fopen(trashDir().c_str(), "w");
    ASSERT_NE(blocker, nullptr);
    std::fclose(blocker);
    const FileOpResult r = trash({listed(a), listed(b)});
    ::unlink(trashDir().c_str());
    ::rename((trashDir() + ".old").c_str(), trashDir().c_str());
    // The trash directory is back in place before any result is checked, since a failing ASSERT
    // would leave the test at once.
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(failuresOf(r).size(), 2u) << "every file attempted";
    EXPECT_FALSE(failuresOf(r)[0].reason.empty());
    EXPECT_EQ(readAll(a), "keep a");
    EXPECT_EQ(readAll(b), "keep b");
}

TEST(Trash, AFileReplacedSinceTheListingIsNotTrashed) {
    TempDir dir;
    const std::string a = dir.file("a.txt", "listed");
    const SourceFile s = listed(a);
    // The listed file stays alive elsewhere, so its inode cannot be reused.
    ASSERT_EQ(::rename(a.c_str(), (dir / "kept").c_str()), 0);
    // Same path, but a new inode, so only the identity check can tell the two files apart.
    dir.file("a.txt", "a newer file of the same name");
    const FileOpResult r = trash({s});
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(failuresOf(r).size(), 1u);
    EXPECT_EQ(failuresOf(r)[0].reason, "The file has changed since it was listed");
    EXPECT_EQ(readAll(a), "a newer file of the same name");
}

} // namespace
} // namespace quillfen
