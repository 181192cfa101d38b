// The subdirectory reader on the real file system: what counts as a subdirectory, errors
// at opening, and a directory swapped between its opening and its reading.
#include "platform/subdirectories.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace quillfen {
namespace {

using test::TempDir;

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(Subdirectories, DirectoriesAndLinksToThemOnly) {
    TempDir t;
    t.dir("d");
    t.dir("d/sub");
    t.dir("d/.hidden");
    t.dir("d/bad\xff");
    t.file("d/file.txt", "x");
    t.fifo("d/pipe");
    t.link("d/to-sub", t / "d/sub");
    t.link("d/to-file", t / "d/file.txt");
    t.link("d/dangling", t / "nowhere");
    std::vector<std::string> names;
    ASSERT_FALSE(systemSubdirectoryReader().list(t / "d", names));
    EXPECT_EQ(sorted(names), sorted({"sub", ".hidden", "bad\xff", "to-sub"}));
}

TEST(Subdirectories, ADirectoryThatCannotBeOpenedIsToldAtOnce) {
    TempDir t;
    t.file("plain", "x");
    for (const std::string& path : {t / "missing", t / "plain", t / "plain/under"}) {
        std::error_code err;
        EXPECT_EQ(systemSubdirectoryReader().open(path, err), nullptr) << path;
        EXPECT_TRUE(err) << path;
        std::vector<std::string> names{"stale"};
        EXPECT_TRUE(systemSubdirectoryReader().list(path, names)) << path;
        EXPECT_TRUE(names.empty());
    }
}

// What is read is the directory that was opened, never one put at its path since.
TEST(Subdirectories, ReadsTheDirectoryOpenedEvenWhenSwappedAtItsPath) {
    TempDir t;
    t.dir("d");
    t.dir("d/mine");
    t.dir("other");
    t.dir("other/theirs");
    std::error_code err;
    const auto opened = systemSubdirectoryReader().open(t / "d", err);
    ASSERT_NE(opened, nullptr) << err.message();
    ASSERT_EQ(std::rename((t / "d").c_str(), (t / "old").c_str()), 0);
    ASSERT_EQ(std::rename((t / "other").c_str(), (t / "d").c_str()), 0);
    std::vector<std::string> names;
    ASSERT_FALSE(opened->read(names));
    EXPECT_EQ(names, std::vector<std::string>{"mine"});
}

// A listing kept from before is reused only while the directory is unchanged.
TEST(Subdirectories, ReadAgainAfterAChangeEvenWhenLongUnchangedBefore) {
    TempDir t;
    const std::string d = t.dir("d");
    t.dir("d/a");
    const timespec old[2] = {{946684800, 0}, {946684800, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, d.c_str(), old, 0), 0);
    std::vector<std::string> names;
    ASSERT_FALSE(systemSubdirectoryReader().list(d, names));
    ASSERT_FALSE(systemSubdirectoryReader().list(d, names)); // from what was kept
    EXPECT_EQ(names, std::vector<std::string>{"a"});
    t.dir("d/b");
    ASSERT_FALSE(systemSubdirectoryReader().list(d, names));
    EXPECT_EQ(sorted(names), sorted({"a", "b"}));
}

} // namespace
} // namespace quillfen
