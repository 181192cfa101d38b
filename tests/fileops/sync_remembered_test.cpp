// Synchronize with what it remembers of the pair: the stored state's format, the plan each
// remembered case gets, deletions to the real trash, conflicts, and Undo putting both the
// files and the stored state back. Real directories, the real engine, a state directory of
// the test's own.
#include "fileops/sync_state.h"

#include "../platform/isolated_desktop.h"
#include "fileops/synchronize.h"
#include "fileops/undo.h"
#include "fixture.h"
#include "inspect/crc.h"

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen::test {
namespace {

using Names = std::vector<std::string>;

constexpr std::int64_t kThen = 1600000000;   // even: its date key holds the next second too
// A hexadecimal escape takes in every hex digit after it, so the blank and the dot here also end
// the two escapes. A letter from a to f in their place would change the byte.
const std::string kOdd = "caf\xe9 \xff.txt"; // not UTF-8
constexpr const char* kStateHeading = "quillfen synchronisation state 1";

// Sets the access and modification times alike. It takes the path last written, so calls can wrap
// TempDir::file(), and it must come after the write, which would set the time to now.
void setTime(const std::string& path, std::int64_t seconds, long nanoseconds = 0) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// ---- The stored state ---------------------------------------------------------------

RememberedState sampleState() {
    // The values sit at the edges of the format: an empty file, a time before 1970, the largest
    // nanosecond count, a line feed in a name and a literal "%41". The two sides differ, so a
    // mix-up of left and right would show.
    RememberedState s;
    s.directories[Side::Left] = "/home/me/notes";
    s.directories[Side::Right] = "/media/stick with blanks/n\xf6tes";
    s.files[Side::Left] = {{"a.txt", {12, 1600000000, 5}},
                           {kOdd, {0, -5, 999999999}},
                           {"line\nfeed %41 and blanks", {1, 0, 0}}};
    s.files[Side::Right] = {{"a.txt", {12, 1600000001, 0}}};
    return s;
}

TEST(SyncStateFile, EveryNameAndTimeComesBackAsItWas) {
    const RememberedState s = sampleState();
    const std::string bytes = encodeState(s);
    EXPECT_TRUE(bytes.starts_with("quillfen synchronisation state 1\nleft /home/me/notes\n"));
    // A record is the side, size, seconds, nanoseconds and name. The blank and the bytes outside
    // ASCII are escaped, which leaves blanks free to separate the fields.
    EXPECT_NE(bytes.find("L 0 -5 999999999 caf%E9%20%FF.txt\n"), std::string::npos) << bytes;
    // The percent sign itself becomes %25, so the name's "%41" is stored as "%2541" and comes back
    // as typed, not as "A".
    EXPECT_NE(bytes.find("line%0Afeed%20%2541%20and%20blanks"), std::string::npos) << bytes;
    std::string why;
    const std::optional<RememberedState> back = decodeState(bytes, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, s);
}

TEST(SyncStateFile, DamageOfAnyKindIsDetected) {
    const std::string good = encodeState(sampleState());
    // Appends the checksum line the decoder expects: the CRC starts with all bits set, is inverted
    // at the end and is written as eight upper-case hex digits. It covers the body but not its own
    // line.
    const auto withCrc = [](std::string body) {
        // A body that is well checksummed, to reach the checks behind the checksum.
        std::uint32_t crc = 0xFFFFFFFFu;
        for (const char c : body)
            crc = kCrcTable[(crc ^ std::uint8_t(c)) & 0xFFu] ^ (crc >> 8);
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", unsigned(~crc));
        return body + "crc32 " + hex + "\n";
    };
    std::string flipped = good;
    // The heading takes 33 bytes with its line feed, so byte 40 is the "o" of "/home", which turns
    // into "n". The line still reads as a good path, and the checksum alone can tell.
    flipped[40] ^= 0x01;
    const struct {
        const char* what;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "cut short"},
        {"cut in the middle", good.substr(0, good.size() / 2), "cut short"},
        {"without its last line feed", good.substr(0, good.size() - 1), "cut short"},
        {"one bit changed", flipped, "checksum does not match"},
        {"a checksum that is no number", good.substr(0, good.rfind("crc32 ")) + "crc32 nothing!\n",
         "checksum line"},
        {"another version", withCrc("quillfen synchronisation state 2\nleft /a\nright /b\n"),
         "another version"},
        {"no state at all", withCrc("[General]\nleft /a\nright /b\n"), "no synchronisation"},
        {"a name twice",
         withCrc(std::string(kStateHeading) + "\nleft /a\nright /b\nL 1 2 3 x\nL 1 2 3 x\n"),
         "line 5"},
        {"nanoseconds of a whole second",
         withCrc(std::string(kStateHeading) + "\nleft /a\nright /b\nR 1 2 1000000000 x\n"),
         "line 4"},
        {"a blank inside a name",
         withCrc(std::string(kStateHeading) + "\nleft /a\nright /b\nR 1 2 3 x y\n"), "line 4"},
        {"a bad escape", withCrc(std::string(kStateHeading) + "\nleft /a\nright /b\nR 1 2 3 %G0\n"),
         "line 4"},
        {"no directories", withCrc(std::string(kStateHeading) + "\n"), "cut short"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(decodeState(c.bytes, why)) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
}

TEST(SyncStateFile, ThePairsFileNameFollowsTheirOrder) {
    EXPECT_EQ(stateFileName("/a", "/b"), stateFileName("/a", "/b"));
    // Swapping left and right makes another pair with a state of its own, because remembered files
    // belong to a side.
    EXPECT_NE(stateFileName("/a", "/b"), stateFileName("/b", "/a"));
    EXPECT_NE(stateFileName("/a", "/bc"), stateFileName("/ab", "/c"));
    EXPECT_TRUE(stateFileName("/a", "/b").starts_with("sync-"));
    // Five characters for "sync-" and sixteen for the part worked out from the two paths.
    EXPECT_EQ(stateFileName("/a", "/b").size(), 5u + 16u);
}

TEST(SyncStateFile, ATimeIsTheSameDateAsTheComparisonCountsIt) {
    // The 500 nanoseconds play no part, since stillAsRemembered() is given whole seconds for the
    // file it checks.
    const RememberedFile f{10, kThen, 500};
    // With Exact, times count in steps of two seconds from an even one. kThen / 2 is 800000000,
    // and kThen + 1 gives the same. kThen + 2 gives 800000001 and kThen - 1 gives 799999999, so
    // both are other dates. The size has to match under every tolerance, as the last row shows.
    const struct {
        std::uint64_t size;
        std::int64_t seconds;
        TimeTolerance tolerance;
        bool same;
    } cases[] = {
        {10, kThen, TimeTolerance::Exact, true},
        {10, kThen + 1, TimeTolerance::Exact, true}, // FAT's two seconds
        {10, kThen + 2, TimeTolerance::Exact, false},
        {10, kThen - 1, TimeTolerance::Exact, false},
        {10, kThen + 2, TimeTolerance::TwoSeconds, true},
        {10, kThen + 3600, TimeTolerance::HourShifts, true},
        {10, kThen + 3600, TimeTolerance::TwoSeconds, false},
        {11, kThen, TimeTolerance::Exact, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stillAsRemembered(f, c.size, c.seconds, c.tolerance), c.same)
            << c.size << " " << c.seconds - kThen << " " << int(c.tolerance);
}

// ---- Synchronize with a remembered state ----------------------------------------------

class RememberedSync : public FileOpsTest {
protected:
    // Starts each test from a pair that was synchronised once: four files on the left are copied
    // to the right, and the state is stored. What a test then changes is a change since the last
    // synchronisation.
    void SetUp() override {
        const char* old = std::getenv("XDG_STATE_HOME");
        // Copied into a string at once, because the setenv() below may invalidate the pointer
        // getenv() gave.
        oldStateHome_ = old != nullptr ? old : "";
        ::setenv("XDG_STATE_HOME", stateHome.path().c_str(), 1);
        ctx.states = &userStateStore();
        ctx.keepReplaced = true;
        // The times are set before compare(), so the listing, the copies and the stored state all
        // hold kThen with no nanoseconds.
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            setTime(left.file(name, std::string("first ") + name), kThen);
        setTime(left.file(kOdd, "odd"), kThen);
        compare();
        synchronize(kMissingAndNewer); // both sides alike, and remembered
        // Drops the traces of this first run, so tests count just their own questions and
        // requests.
        prompter.questions.clear();
        engine.requests.clear();
    }
    void TearDown() override { ::setenv("XDG_STATE_HOME", oldStateHome_.c_str(), 1); }

    // The command to its end in the window's order, keeping what Undo needs as the window does.
    void runKeeping(FileStep step) {
        // Both members are filled by the command and read later by undo(), so a test has to
        // synchronise through here before it undoes anything.
        view.keepInto = &record;
        view.keepStateInto = &stateUndo;
        run(std::move(step));
    }
    // Works on the listing as it stands and does not compare first. A test calls compare() itself
    // after changing files, or on purpose changes them after it.
    void synchronize(int item) {
        dialogs.synch = {true, item};
        prompter.answers = {Answer::Yes};
        runKeeping(SynchronizeDirs(ws, ctx, dialogs));
    }
    // Takes the record and the stored-state undo that the last runKeeping() left behind.
    void undo() { runKeeping(UndoLastOperation(ws, record, systemVolumeTrash(), &stateUndo)); }

    // Lists the directories afresh and plans without carrying anything out, so a test can ask
    // again and again for the same files.
    SyncPlan plan(int item = kMissingAndNewer) {
        compare();
        return planSynchronize(ws, item, ctx.states, systemDirectoryReader());
    }
    // Each row of the plan as "action side name: reason".
    Names described(const SyncPlan& p) const {
        Names out;
        // Indexed by the numeric value of the action, so the order has to follow the enumerators
        // of SyncAction.
        static const char* kActions[] = {"copy from", "delete", "conflict"};
        for (const PlannedRow& r : p.rows) {
            const Comparison& c = ws.comparison;
            // The row's own side may have no file of that name; then the name is taken from the
            // other side.
            const Side s = c.hasFile(r.side, r.row) ? r.side : other(r.side);
            out.push_back(std::string(kActions[int(r.action)]) +
                          (r.side == Side::Left ? " left " : " right ") +
                          std::string(c.nameAt(s, r.row)) + ": " + reasonText(r.reason, r.side));
        }
        return out;
    }
    std::string stateFile() const {
        return stateHome.path() + "/quillfen/" + stateFileName(left.path(), right.path());
    }
    std::string stateBytes() const { return exists(stateFile()) ? readAll(stateFile()) : "(none)"; }

    TempDir stateHome;
    OperationRecord record;
    std::optional<RememberedStateUndo> stateUndo;

private:
    std::string oldStateHome_;
};

TEST_F(RememberedSync, TheFirstRunRemembersWhatBothSidesHold) {
    std::string why;
    const std::optional<RememberedState> s = decodeState(stateBytes(), why);
    ASSERT_TRUE(s) << why;
    EXPECT_EQ(s->directories[Side::Left], left.path());
    for (const Side side : kBothSides) {
        // The three plain files and kOdd; checked with ASSERT before at() looks one of them up.
        ASSERT_EQ(s->files[side].size(), 4u);
        // "odd" is 3 bytes. The same record is expected on both sides, so the copy on the right
        // must have kept the time as well as the content.
        EXPECT_EQ(s->files[side].at(kOdd), (RememberedFile{3, kThen, 0}));
    }
    EXPECT_EQ(readAll(right / kOdd), "odd");
}

TEST_F(RememberedSync, EachRememberedCaseGetsItsPlan) {
    const auto edit = [](const TempDir& d, const std::string& name, const std::string& text,
                         std::int64_t t) { setTime(d.file(name, text), t); };
    // Each case changes the pair left by the first run and gives the rows the plan must then have,
    // in order. An empty list means there is nothing to do.
    const struct {
        const char* what;
        std::function<void()> change;
        Names plan;
    } cases[] = {
        {"deleted on the left",
         [&] { ::unlink((left / "b.txt").c_str()); },
         {"delete right b.txt: deleted on the left since the last synchronisation"}},
        {"deleted on the right, not UTF-8",
         [&] { ::unlink((right / kOdd).c_str()); },
         {"delete left " + kOdd + ": deleted on the right since the last synchronisation"}},
        {"deleted on the left, the right's time moved within its two seconds",
         [&] {
             ::unlink((left / "b.txt").c_str());
             // One second and a fraction later still falls in the same two-second step as kThen,
             // so the file counts as unchanged and the deletion may go on.
             setTime(right / "b.txt", kThen + 1, 700);
         },
         {"delete right b.txt: deleted on the left since the last synchronisation"}},
        {"deleted on the left, changed on the right since: the change is copied back",
         [&] {
             ::unlink((left / "b.txt").c_str());
             // 100 seconds is a real change. Deleting the file now would lose an edit, so it is
             // treated as a file missing on the left.
             edit(right, "b.txt", "edited", kThen + 100);
         },
         {"copy from right b.txt: only on the right"}},
        {"changed on both sides",
         [&] {
             edit(left, "c.txt", "left edit", kThen + 100);
             // The right edit is the newer by 100 seconds, but a later date does not settle it:
             // copying it over would lose the left edit.
             edit(right, "c.txt", "the right's edit", kThen + 200);
         },
         {"conflict left c.txt: changed on both sides since the last synchronisation"}},
        {"changed on both sides alike: nothing to do",
         [&] {
             // Same size and same time on both sides, so the two changes agree and leave no row.
             edit(left, "c.txt", "same edit", kThen + 100);
             edit(right, "c.txt", "same edit", kThen + 100);
         },
         {}},
        {"changed on one side",
         [&] { edit(right, "a.txt", "newer", kThen + 50); },
         {"copy from right a.txt: newer on the right"}},
        {"changed on one side to an older date than the other's",
         [&] { edit(left, "a.txt", "put back from a backup", kThen - 100); },
         {"conflict left a.txt: changed on the left since the last synchronisation, but older "
          "than the right, which would go over it"}},
        {"new on both sides",
         [&] {
             // The state has no record of this name, so the plain rule applies and the newer file,
             // the right one, is copied.
             edit(left, "new.txt", "left", kThen + 10);
             edit(right, "new.txt", "right", kThen + 20);
         },
         {"copy from right new.txt: newer on the right"}},
        {"no stored state",
         [&] {
             ::unlink(stateFile().c_str());
             ::unlink((left / "b.txt").c_str());
         },
         {"copy from right b.txt: only on the right"}},
        {"a stored state of another pair under this pair's name",
         [&] {
             // Decoded, altered and encoded again, so the checksum is right and just the
             // directories inside tell that the state belongs to another pair. Using it would
             // delete b.txt on the right in place of copying it back.
             std::string why;
             RememberedState s = *decodeState(readAll(stateFile()), why);
             s.directories[Side::Right] = "/elsewhere";
             ASSERT_EQ(
                 userStateStore().write(stateFileName(left.path(), right.path()), encodeState(s)),
                 std::error_code());
             ::unlink((left / "b.txt").c_str());
         },
         {"copy from right b.txt: only on the right"}},
        {"a damaged state file",
         [&] {
             // One changed bit breaks the checksum, and the plan is the same as with no state at
             // all.
             std::string bytes = readAll(stateFile());
             bytes[bytes.size() / 2] ^= 0x20;
             ASSERT_EQ(userStateStore().write(stateFileName(left.path(), right.path()), bytes),
                       std::error_code());
             ::unlink((left / "b.txt").c_str());
         },
         {"copy from right b.txt: only on the right"}},
        {"the file is a directory on one side now",
         [&] {
             ::unlink((right / "b.txt").c_str());
             // The left b.txt is as remembered and its partner is gone, which alone would mean a
             // deletion. The directory now holding the name turns it into a conflict.
             right.dir("b.txt");
         },
         {"conflict left b.txt: deleted on the right since the last synchronisation, but the "
          "right holds something else of that name now, or cannot be read"}},
    };
    // Kept because some cases remove or replace the state file; it is written back after each one.
    const std::string before = stateBytes();
    for (const auto& c : cases) {
        // Each case on the pair as the first run left it.
        TempDir l2, r2;
        // The -a option keeps the file times. Without it the files put back would carry the
        // current time and count as changed in the next case.
        std::system(("cp -a " + left.path() + "/. " + l2.path()).c_str());
        std::system(("cp -a " + right.path() + "/. " + r2.path()).c_str());
        c.change();
        EXPECT_EQ(described(plan()), c.plan) << c.what;
        // Put back for the next case.
        std::system(("rm -rf " + left.path() + "/* " + right.path() + "/*").c_str());
        std::system(("cp -a " + l2.path() + "/. " + left.path()).c_str());
        std::system(("cp -a " + r2.path() + "/. " + right.path()).c_str());
        // The contents are exchanged but the two directories stay, since the state's name and
        // content depend on their paths.
        ASSERT_EQ(userStateStore().write(stateFileName(left.path(), right.path()), before),
                  std::error_code());
    }
}

TEST_F(RememberedSync, ADamagedStateIsReportedOnceAndTheRunGoesOnAsTheFirstOne) {
    // Written under this pair's own name, so the next run finds it and has to reject it.
    ASSERT_EQ(userStateStore().write(stateFileName(left.path(), right.path()), "garbage\n"),
              std::error_code());
    ::unlink((left / "b.txt").c_str());
    compare();
    synchronize(kMissingAndNewer);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_NE(prompter.messages[0].text.find(stateFile() + ": the file is cut short"),
              std::string::npos)
        << prompter.messages[0].text;
    // A good state would have led to the opposite result, deleting b.txt on the right.
    EXPECT_EQ(readAll(left / "b.txt"), "first b.txt") << "copied back, as without a state";
    std::string why;
    EXPECT_TRUE(decodeState(stateBytes(), why)) << "a good state in its place: " << why;
}

TEST_F(RememberedSync, DeletionsGoToTheTrashAndUndoPutsThemAndTheStateBack) {
    ::unlink((right / "b.txt").c_str());
    ::unlink((left / kOdd).c_str());
    // The edits have 9 and 11 bytes and different dates, so c.txt is changed on both sides and not
    // alike.
    setTime(left.file("c.txt", "left edit"), kThen + 100);
    setTime(right.file("c.txt", "right edit!"), kThen + 200);
    // Read before the run, which stores a new state; undo has to bring back exactly these bytes.
    const std::string stateBefore = stateBytes();
    compare();
    synchronize(kMissingAndNewer);
    ASSERT_EQ(prompter.questions.size(), 1u);
    // b.txt is gone from the right, so the left copy goes to the trash, and kOdd the other way
    // round. Nothing is copied, and c.txt is named as the conflict.
    EXPECT_EQ(prompter.questions[0].text,
              "This process will copy: \n\n0 files\nFrom " + left.path() + " To " + right.path() +
                  "\n\n0 files\nFrom " + right.path() + " To " + left.path() +
                  "\n\n1 files deleted from " + right.path() +
                  " since the last synchronisation\nTo the trash from " + left.path() +
                  "\n\n1 files deleted from " + left.path() +
                  " since the last synchronisation\nTo the trash from " + right.path() +
                  "\n\n1 files are left as they are, since copying or deleting them could undo a "
                  "change made since the last synchronisation:\nc.txt\n\nDo you want to proceed?");
    EXPECT_EQ(prompter.messages.size(), 0u);
    EXPECT_EQ(names(left), (Names{"a.txt", "c.txt"}));
    EXPECT_EQ(names(right), (Names{"a.txt", "c.txt"}));
    EXPECT_EQ(readAll(left / "c.txt"), "left edit") << "neither edit is sent";
    EXPECT_EQ(readAll(right / "c.txt"), "right edit!");
    EXPECT_EQ(ws.statusText, "Synchronization complete; 1 conflicting files were left as they are");
    // One entry for each side that lost a file.
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0].kind, DoneKind::Deleted);

    // The conflict stays one until the user settles it.
    EXPECT_EQ(described(plan()),
              Names{"conflict left c.txt: changed on both sides since the last synchronisation"});

    undo();
    EXPECT_EQ(readAll(left / "b.txt"), "first b.txt");
    EXPECT_EQ(readAll(right / kOdd), "odd");
    // The state has to return together with the files. With the new one, which no longer knows
    // b.txt, the restored file would look new on the left and be copied to the right, although the
    // user deleted it there.
    EXPECT_EQ(stateBytes(), stateBefore);
    EXPECT_EQ(ws.statusText, kUndoneText);
}

TEST_F(RememberedSync, UndoOfTheFirstRunLeavesNoState) {
    ::unlink(stateFile().c_str());
    // With the state just removed, this run is a first one again, and d.txt gives it something to
    // copy.
    setTime(left.file("d.txt", "new"), kThen);
    compare();
    synchronize(kMissingAndNewer);
    ASSERT_TRUE(exists(stateFile()));
    undo();
    // There was no state before the run, so undoing it means removing the file, not writing an
    // older one.
    EXPECT_FALSE(exists(stateFile()));
    EXPECT_FALSE(exists(right / "d.txt"));
}

TEST_F(RememberedSync, TheItemDecidesWhereDeletionsAndConflictsApply) {
    ::unlink((right / "b.txt").c_str());
    setTime(left.file("c.txt", "left edit"), kThen + 100);
    setTime(right.file("c.txt", "right edit!"), kThen + 200);
    const std::string deletion =
        "delete left b.txt: deleted on the right since the last synchronisation";
    const std::string conflict =
        "conflict left c.txt: changed on both sides since the last synchronisation";
    // The same files and state are planned under each item. b.txt is on one side and c.txt on
    // both, so each narrower item leaves out one of the two rows.
    const struct {
        int item;
        Names plan;
    } cases[] = {
        {kMissingAndNewer, {deletion, conflict}},
        {kMissingOnly, {deletion}}, // both files there: never copied, never a conflict
        {kNewerOnly, {conflict}},   // one side only: never copied back, never deleted
    };
    for (const auto& c : cases)
        EXPECT_EQ(described(plan(c.item)), c.plan) << c.item;
    // A run that does not act on them forgets neither.
    synchronize(kNewerOnly);
    EXPECT_TRUE(exists(left / "b.txt"));
    // Had the run stored the present files as the new starting point, b.txt would now look new on
    // the left and c.txt would no longer be a conflict.
    EXPECT_EQ(described(plan(kMissingAndNewer)), (Names{deletion, conflict}));
}

TEST_F(RememberedSync, ADeletionThatFailedIsOfferedAgainNotCopiedBack) {
    ::unlink((right / "b.txt").c_str());
    compare();
    // Makes the engine's work fail, so the deletion is tried but b.txt stays where it is.
    engine.failAll = "Permission denied";
    synchronize(kMissingAndNewer);
    EXPECT_EQ(ws.statusText, "Error synchronizing files");
    EXPECT_TRUE(exists(left / "b.txt"));
    engine.failAll.reset();
    // The state has to keep its record of b.txt after the failure. Without it the file would be
    // taken for a new one and copied back to the right.
    EXPECT_EQ(described(plan()),
              Names{"delete left b.txt: deleted on the right since the last synchronisation"});
}

TEST_F(RememberedSync, AFileThatAppearedSinceTheComparisonIsNotDeletedAgainstIt) {
    ::unlink((right / "b.txt").c_str());
    compare();
    // Comes after compare(), so the listing still shows b.txt as missing on the right while the
    // directory holds it.
    setTime(right.file("b.txt", "put back meanwhile"), kThen + 500);
    // Called directly because plan() would compare again and list the file that appeared. The
    // reader passed in lets the planner look at the real directory.
    const SyncPlan p = planSynchronize(ws, kMissingAndNewer, ctx.states, systemDirectoryReader());
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0].action, SyncAction::Conflict);
    EXPECT_EQ(p.rows[0].reason, SyncReason::AppearedThere);
}

TEST_F(RememberedSync, NoAnswerRemembersNothing) {
    ::unlink((right / "b.txt").c_str());
    compare();
    const std::string before = stateBytes();
    dialogs.synch = {true, kMissingAndNewer};
    prompter.answers = {Answer::No};
    // synchronize() answers Yes, so the command is run here with the answer No set above.
    runKeeping(SynchronizeDirs(ws, ctx, dialogs));
    // A stored state would take in the missing right b.txt, and the next run would no longer know
    // that it had been deleted.
    EXPECT_EQ(stateBytes(), before);
    EXPECT_TRUE(exists(left / "b.txt"));
}

} // namespace
} // namespace quillfen::test
