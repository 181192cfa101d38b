/*
 * Renames real files in a temporary directory and checks the error code together with what the
 * directory holds afterwards, so a refused rename must also leave names and contents as they were.
 */
#include "platform/rename_file.h"

#include "fault_injection.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quillfen {
namespace {

using test::namesIn;
using test::readAll;
using test::TempDir;

using Names = std::vector<std::string>;

TEST(RenameFile, NeverReplacesAnExistingName) {
    TempDir dir;
    const std::string a = dir.file("a.txt", "a");
    const std::string b = dir.file("b.txt", "b");
    dir.dir("sub");
    // The target is once a file and once a directory; a.txt has to survive the first refusal to be
    // the source of the second.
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
    EXPECT_FALSE(systemFileRenamer().rename(a, dir / "\xe9t\xe9.txt"));
    EXPECT_FALSE(systemFileRenamer().rename(link, dir / "renamed-link"));
    EXPECT_FALSE(systemFileRenamer().rename(dir / "target", dir / "Target"));
    // The names are expected in byte order: T is 0x54, r is 0x72 and \xe9 comes last.
    EXPECT_EQ(namesIn(dir.path()), (Names{"Target", "renamed-link", "\xe9t\xe9.txt"}));
    struct stat st;
    // The link still points at "target", which is now called "Target", so stat would follow it and
    // fail; lstat looks at the link itself.
    ASSERT_EQ(::lstat((dir / "renamed-link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readAll(dir / "\xe9t\xe9.txt"), "a");
}

TEST(RenameFile, AMissingFileOrDirectoryFails) {
    TempDir dir;
    const std::string plain = dir.file("plain", "p");
    EXPECT_EQ(systemFileRenamer().rename(dir / "missing", dir / "x"),
              std::errc::no_such_file_or_directory);
    // Here a regular file stands where the new path needs a directory.
    EXPECT_EQ(systemFileRenamer().rename(plain, plain + "/x"), std::errc::not_a_directory);
    EXPECT_EQ(readAll(plain), "p");
}

} // namespace
} // namespace quillfen
