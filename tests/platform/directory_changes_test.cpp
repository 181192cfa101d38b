// The watch on the compared directories: which changes it tells of, and which it does not.
#include "platform/directory_changes.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <set>
#include <sys/stat.h>
#include <thread>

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

    // A watched directory removed is a change, and then no longer watched.
    std::filesystem::remove_all(a);
    EXPECT_TRUE(changes->takeChanges());
    EXPECT_FALSE(changes->watching(0));

    EXPECT_FALSE(changes->watch(0, ""));
    EXPECT_FALSE(changes->watching(0));
    EXPECT_FALSE(changes->awaiting(0));
}

// The two slots never share a watch: one slot moving onto the other's directory, the two
// swapped, or one awaiting below the other, leaves each watching its own.
TEST(DirectoryChanges, SlotsSwappedOrSharingADirectoryEachKeepTheirWatch) {
    TempDir d;
    const std::string a = d.dir("a"), b = d.dir("b");
    const auto changes = makeDirectoryChanges();
    EXPECT_FALSE(changes->watch(0, a));
    EXPECT_FALSE(changes->watch(1, b));
    EXPECT_FALSE(changes->watch(0, b)); // swapped, one slot at a time
    EXPECT_FALSE(changes->watch(1, a));
    EXPECT_TRUE(changes->watching(0) && changes->watching(1));
    (void)changes->takeChanges();
    for (const std::string& dir : {a, b}) {
        d.file(dir.substr(d.path().size() + 1) + "/x");
        EXPECT_TRUE(changes->takeChanges()) << dir;
    }
    // Slot 1 awaits a/gone/deeper, below slot 0's a: a name made in a is no concern of
    // slot 1 unless it is "gone", and slot 0 still sees every change.
    EXPECT_FALSE(changes->watch(0, b));
    EXPECT_FALSE(changes->watch(1, a + "/gone/deeper"));
    EXPECT_TRUE(changes->awaiting(1));
    EXPECT_FALSE(changes->watching(1));
    EXPECT_FALSE(changes->watch(0, a));
    (void)changes->takeChanges();
    EXPECT_FALSE(changes->watch(0, b));
    d.file("a/other");
    EXPECT_FALSE(changes->takeChanges());
    d.file("b/y");
    EXPECT_TRUE(changes->takeChanges());
}

// Swap Sides moves each watch to the other slot with what it has seen: the names a refresh
// reads again stay known, and nothing has to be read whole.
TEST(DirectoryChanges, SwappedSlotsKeepTheNamesTheirDirectoriesChanged) {
    TempDir d;
    const std::string a = d.dir("a"), b = d.dir("b");
    // Names may repeat: one per event.
    const auto namesOf = [](const ChangedNames& c) {
        return std::set<std::string>(c.names.begin(), c.names.end());
    };
    const auto changes = makeDirectoryChanges();
    ASSERT_FALSE(changes->watch(0, a));
    ASSERT_FALSE(changes->watch(1, b));
    for (const std::size_t slot : {0u, 1u})
        ASSERT_TRUE(changes->takeNames(slot).everything); // what came before the watch
    d.file("a/in-a");
    d.file("b/in-b");
    ASSERT_TRUE(changes->takeChanges());
    const std::array<std::error_code, 2> swapped = changes->watchBoth({b, a});
    EXPECT_FALSE(swapped[0] || swapped[1]);
    const ChangedNames nowB = changes->takeNames(0), nowA = changes->takeNames(1);
    EXPECT_FALSE(nowB.everything);
    EXPECT_EQ(namesOf(nowB), std::set<std::string>{"in-b"});
    EXPECT_FALSE(nowA.everything);
    EXPECT_EQ(namesOf(nowA), std::set<std::string>{"in-a"});
    // And each goes on telling of its own directory's changes after the swap.
    d.file("a/later");
    ASSERT_TRUE(changes->takeChanges());
    EXPECT_TRUE(changes->takeNames(0).names.empty());
    EXPECT_EQ(namesOf(changes->takeNames(1)), std::set<std::string>{"later"});
}

// Whatever each side is given, each slot ends up watching what it was asked for: a swap,
// both sides on one directory, one side moving to the other's.
TEST(DirectoryChanges, EachSlotWatchesWhatItWasAskedForAfterAnyChangeOfSides) {
    TempDir d;
    const std::string a = d.dir("a"), b = d.dir("b"), c = d.dir("c");
    const struct {
        const char* what;
        std::array<std::string, 2> before, after;
    } cases[] = {
        {"swapped", {a, b}, {b, a}},
        {"both on the right's", {a, b}, {b, b}},
        {"both on the left's", {a, b}, {a, a}},
        {"the left on the right's, the right elsewhere", {a, b}, {b, c}},
        {"the right on the left's, the left elsewhere", {a, b}, {c, a}},
        {"from one directory to two", {a, a}, {b, a}},
    };
    for (const auto& t : cases) {
        const auto changes = makeDirectoryChanges();
        for (const std::size_t slot : {0u, 1u})
            ASSERT_FALSE(changes->watchBoth(t.before)[slot]) << t.what;
        for (const std::size_t slot : {0u, 1u})
            EXPECT_FALSE(changes->watchBoth(t.after)[slot]) << t.what;
        (void)changes->takeChanges();
        for (const std::size_t slot : {0u, 1u})
            (void)changes->takeNames(slot);
        // A change in each directory is told to exactly the slots asked for it.
        for (const std::string& dir : {a, b, c}) {
            d.file(dir.substr(d.path().size() + 1) + "/x-" + t.what);
            (void)changes->takeChanges();
            for (const std::size_t slot : {0u, 1u}) {
                const ChangedNames n = changes->takeNames(slot);
                EXPECT_EQ(!n.names.empty(), t.after[slot] == dir)
                    << t.what << ": slot " << slot << ", a change in " << dir;
            }
        }
    }
}

// A new watch planned, made on another thread and installed: until it is installed the slot
// goes on watching what it watched; a slot asked again for its own directory is watched at
// once; a plan not made, or of another source, changes nothing.
TEST(DirectoryChanges, ANewWatchIsMadeElsewhereAndInstalledWhereTheSlotsAre) {
    TempDir d;
    const std::string a = d.dir("a"), b = d.dir("b"), c = d.dir("c");
    const auto namesOf = [](const ChangedNames& n) {
        return std::set<std::string>(n.names.begin(), n.names.end());
    };
    const auto changes = makeDirectoryChanges();
    ASSERT_FALSE(changes->watchBoth({a, b})[0]);
    DirectoryChanges::WatchPlan plan = changes->planBoth({c, b});
    ASSERT_TRUE(plan.slow);
    EXPECT_FALSE(plan.errors[1]); // b: watched at once

    const auto other = makeDirectoryChanges();
    EXPECT_FALSE(changes->install(*plan.slow)[0]); // not made yet
    std::thread([&] { plan.slow->make(); }).join();
    EXPECT_FALSE(other->install(*plan.slow)[0]); // another source's

    // Not installed yet: slot 0 still tells of a.
    (void)changes->takeChanges();
    for (const std::size_t slot : {0u, 1u})
        (void)changes->takeNames(slot);
    d.file("a/still");
    d.file("c/early"); // after the watch was made: told once installed, as any later change
    ASSERT_TRUE(changes->takeChanges());
    EXPECT_EQ(namesOf(changes->takeNames(0)), std::set<std::string>{"still"});

    const auto installed = changes->install(*plan.slow);
    ASSERT_TRUE(installed[0].has_value());
    EXPECT_FALSE(*installed[0]);
    EXPECT_FALSE(installed[1].has_value());
    EXPECT_TRUE(changes->watching(0));
    EXPECT_TRUE(changes->takeNames(0).everything); // a new watch: what came before is unknown
    d.file("a/gone-unseen");
    d.file("c/seen");
    d.file("b/too");
    ASSERT_TRUE(changes->takeChanges());
    EXPECT_EQ(namesOf(changes->takeNames(0)), (std::set<std::string>{"early", "seen"}));
    EXPECT_EQ(namesOf(changes->takeNames(1)), std::set<std::string>{"too"});
    EXPECT_FALSE(changes->install(*plan.slow)[0]); // installed once

    // Asked again for what they watch, or swapped, the slots need no plan.
    EXPECT_FALSE(changes->planBoth({c, b}).slow);
    EXPECT_FALSE(changes->planBoth({b, c}).slow);
}

// A directory removed and made again is another directory: watched again, the new one is
// seen; while it is gone, its return is a change.
TEST(DirectoryChanges, ADirectoryGoneIsAwaitedAndItsReturnTold) {
    TempDir d;
    const std::string parent = d.dir("p"), dir = d.dir("p/watched");
    const auto changes = makeDirectoryChanges();
    EXPECT_FALSE(changes->watch(0, dir));
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(changes->takeChanges());
    EXPECT_FALSE(changes->watch(0, dir)); // watched again while gone: awaited
    EXPECT_TRUE(changes->awaiting(0));
    d.file("p/unrelated");
    EXPECT_FALSE(changes->takeChanges());
    d.dir("p/watched");
    EXPECT_TRUE(changes->takeChanges());
    EXPECT_FALSE(changes->watch(0, dir));
    EXPECT_TRUE(changes->watching(0));
    d.file("p/watched/new");
    EXPECT_TRUE(changes->takeChanges());

    // Gone with its parent: the nearest ancestor that is there waits, and each step back
    // is told.
    std::filesystem::remove_all(parent);
    EXPECT_TRUE(changes->takeChanges());
    EXPECT_FALSE(changes->watch(0, dir));
    EXPECT_TRUE(changes->awaiting(0));
    d.dir("p");
    EXPECT_TRUE(changes->takeChanges());
    EXPECT_FALSE(changes->watch(0, dir));
    EXPECT_TRUE(changes->awaiting(0));
    d.dir("p/watched");
    EXPECT_TRUE(changes->takeChanges());
    EXPECT_FALSE(changes->watch(0, dir));
    EXPECT_TRUE(changes->watching(0));

    // Not a directory at all, and nothing on the way to it: an error, nothing watched.
    d.file("plain");
    EXPECT_FALSE(changes->watch(1, d / "plain"));
    EXPECT_TRUE(changes->awaiting(1)); // a file there may yet become a directory
    EXPECT_TRUE(bool(changes->watch(1, "relative/path")));
    EXPECT_FALSE(changes->watching(1) || changes->awaiting(1));
}

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// The names of the entries that changed, as the directory holds their bytes, given once; a
// slot newly watched has seen nothing before its watch and says everything first.
TEST(DirectoryChanges, NamesTheEntriesThatChanged) {
    TempDir d;
    const std::string dir = d.dir("watched");
    d.file("watched/old", "o");
    d.file("watched/\xff\xfe", "x");
    const auto changes = makeDirectoryChanges();
    changes->watch(0, dir);
    changes->watch(1, d.dir("other"));
    (void)changes->takeChanges();
    EXPECT_TRUE(changes->takeNames(0).everything); // what came before the watch is unknown
    const ChangedNames none = changes->takeNames(0);
    EXPECT_FALSE(none.everything);
    EXPECT_TRUE(none.names.empty());

    d.file("watched/new", "n");
    std::filesystem::rename(dir + "/old", dir + "/renamed");
    std::ofstream(dir + "/\xff\xfe", std::ios::app) << "more";
    d.dir("watched/sub");
    EXPECT_TRUE(changes->takeChanges());
    const ChangedNames named = changes->takeNames(0);
    EXPECT_FALSE(named.everything);
    EXPECT_EQ(sorted(named.names),
              (std::vector<std::string>{"new", "old", "renamed", "sub", "\xff\xfe"}));
    EXPECT_TRUE(changes->takeNames(0).names.empty()); // given once
    (void)changes->takeNames(1);
    EXPECT_TRUE(changes->takeNames(1).names.empty()); // the other slot saw none of it
}

// What the names cannot tell says everything: the directory's own attributes, the
// directory moved away, a slot watched elsewhere, and a queue that overflowed.
TEST(DirectoryChanges, SaysEverythingWhenTheNamesCannotTell) {
    TempDir d;
    const std::string dir = d.dir("watched"), elsewhere = d.dir("elsewhere");
    const auto changes = makeDirectoryChanges();
    auto fresh = [&] {
        changes->watch(0, dir);
        (void)changes->takeChanges();
        (void)changes->takeNames(0);
        ASSERT_FALSE(changes->takeNames(0).everything);
    };
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"its own mode", [&] { ::chmod(dir.c_str(), 0700); }},
        {"moved away and back",
         [&] {
             std::filesystem::rename(dir, d / "moved");
             std::filesystem::rename(d / "moved", dir);
         }},
        {"watched elsewhere", [&] { changes->watch(0, elsewhere); }},
        {"removed and made again",
         [&] {
             std::filesystem::remove(dir);
             std::filesystem::create_directory(dir);
             changes->watch(0, dir);
         }},
    };
    for (const auto& c : cases) {
        fresh();
        c.change();
        (void)changes->takeChanges();
        const ChangedNames after = changes->takeNames(0);
        EXPECT_TRUE(after.everything) << c.what;
    }

    long limit = 0;
    if (std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> limit;
        limit <= 0 || limit > 200'000)
        GTEST_SKIP() << "the watch's queue holds " << limit << " events";
    fresh();
    d.file("watched/a");
    d.file("watched/b");
    // Two names in turn: the queue merges only an event equal to the last one.
    for (long i = 0; i <= limit / 2 + 16; ++i)
        for (const char* name : {"a", "b"})
            ::chmod((dir + "/" + name).c_str(), i % 2 == 0 ? 0600 : 0644);
    EXPECT_TRUE(changes->takeChanges());
    EXPECT_TRUE(changes->takeNames(0).everything);
}

} // namespace
} // namespace quillfen
