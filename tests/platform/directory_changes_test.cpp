// The watch on the compared directories: which changes it tells of, and which it does not.
#include "platform/directory_changes.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <poll.h>

namespace quillfen {
namespace {

using test::TempDir;

// Waits for the descriptor to say that a change is queued; the inotify queue is filled
// before the call that made the change returns, so a change not there now never comes.
bool changeQueued(const DirectoryChanges& c) {
    pollfd p{c.readyDescriptor(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

TEST(DirectoryChanges, TellsOfEveryKindOfChangeInAWatchedDirectory) {
    TempDir d;
    const std::string dir = d.dir("watched");
    d.file("watched/old", "o");
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"made", [&] { d.file("watched/new", "n"); }},
        {"written", [&] { d.file("watched/old", "rewritten"); }},
        {"renamed", [&] { std::filesystem::rename(dir + "/new", dir + "/renamed"); }},
        {"removed", [&] { std::filesystem::remove(dir + "/renamed"); }},
        {"attributes",
         [&] { std::filesystem::permissions(dir + "/old", std::filesystem::perms::owner_read); }},
    };
    const auto changes = makeDirectoryChanges();
    ASSERT_GE(changes->readyDescriptor(), 0);
    changes->watch(0, dir);
    ASSERT_TRUE(changes->watching(0));
    EXPECT_FALSE(changes->watching(1));
    for (const auto& c : cases) {
        EXPECT_FALSE(changeQueued(*changes)) << c.what;
        c.change();
        EXPECT_TRUE(changeQueued(*changes)) << c.what;
        EXPECT_TRUE(changes->takeChanges()) << c.what;
        EXPECT_FALSE(changes->takeChanges()) << c.what; // taken once
    }
}

TEST(DirectoryChanges, AnotherDirectoryOrOneGoneTellsNothingMore) {
    TempDir d;
    const std::string a = d.dir("a"), b = d.dir("b"), other = d.dir("other");
    const auto changes = makeDirectoryChanges();
    changes->watch(0, a);
    changes->watch(1, b);
    d.file("other/x");
    EXPECT_FALSE(changes->takeChanges());

    // A slot watched elsewhere no longer tells of the directory it left.
    changes->watch(1, other);
    (void)changes->takeChanges();
    d.file("b/y");
    EXPECT_FALSE(changes->takeChanges());

    // One directory in both slots is watched once.
    changes->watch(1, a);
    EXPECT_FALSE(changes->watching(1));
    EXPECT_TRUE(changes->watching(0));

    // A watched directory removed is a change, and then no longer watched.
    std::filesystem::remove_all(a);
    EXPECT_TRUE(changes->takeChanges());
    EXPECT_FALSE(changes->watching(0));

    changes->watch(0, d / "missing");
    EXPECT_FALSE(changes->watching(0));
    changes->watch(0, "");
    EXPECT_FALSE(changes->watching(0));
}

} // namespace
} // namespace quillfen
