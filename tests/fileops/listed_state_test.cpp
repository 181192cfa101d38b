// The file commands act on what the comparison showed: the test changes the real
// directories between the comparison and the command, as another program or the user would.
#include "fileops/anywhere.h"
#include "fileops/batch.h"
#include "fileops/single_file.h"
#include "fileops/synchronize.h"

#include "fixture.h"

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace quillfen::test {
namespace {

using Names = std::vector<std::string>;

// The two dates lie 100,000,000 seconds apart, over three years, so no rounding of file times or
// shift by an hour can make an older file look as new as a newer one.
constexpr std::int64_t kOlder = 1500000000;
constexpr std::int64_t kNewer = 1600000000;

// Fixture for the tests below. A test lists both directories with compare(), then changes the disk
// behind the listing, runs a command and checks the messages and the bytes on disk. The listing
// stays as it was, so a command that trusted it, or went by names alone, would touch the wrong
// file.
class ListedState : public FileOpsTest {
protected:
    // Puts a link to another directory where the right directory was, as
    // `mv R R.orig; ln -s Elsewhere R` does; undone when the test ends.
    void swapRightForALink() {
        // The right directory is renamed, not removed, so its files wait unchanged under moved()
        // until restoreRight() puts them back.
        ASSERT_EQ(::rename(right.path().c_str(), moved().c_str()), 0);
        ASSERT_EQ(::symlink(elsewhere.path().c_str(), right.path().c_str()), 0);
        swapped_ = true;
    }
    void restoreRight() {
        // Clearing the flag while testing it makes a second call do nothing, which matters because
        // TearDown calls this again after a test already has. The link has to go first: a
        // directory cannot be renamed onto a symbolic link. unlink() removes the link itself and
        // leaves the directory behind it alone.
        if (std::exchange(swapped_, false)) {
            ::unlink(right.path().c_str());
            ::rename(moved().c_str(), right.path().c_str());
        }
    }
    // Runs even when an ASSERT ended the test early, so the right path is a real directory again
    // before the temporary directories are destroyed.
    void TearDown() override { restoreRight(); }
    std::string moved() const { return right.path() + ".orig"; }
    // Saves a file anew in place, as an editor that rewrites its file does.
    static void saveInPlace(const std::string& path, const std::string& text) {
        // Mode "w" truncates the existing file and keeps its inode, so the file is still the same
        // one by identity. Just its size and time can tell a command that it was saved again.
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        // The text may still sit in the stream's buffer, so a failed write can first show up when
        // the file is closed.
        ASSERT_EQ(std::fclose(f), 0);
    }
    std::string messages() const {
        std::string all;
        for (const ShownMessage& m : prompter.messages)
            all += m.text + "\n";
        return all;
    }

    TempDir elsewhere;
    RenameForm renameForm;

private:
    bool swapped_ = false;
};

TEST_F(ListedState, ADestinationDirectorySwappedForALinkIsNotWrittenThrough) {
    // Each of the three copies has its own text, so the checks can tell which file was read or
    // overwritten.
    left.file("a.txt", "the left copy", kNewer);
    right.file("a.txt", "the right copy", kOlder);
    elsewhere.file("a.txt", "a file the user never saw", kOlder);
    struct Command {
        const char* name;
        std::function<void()> run;
        const char* failure;
    };
    // The closures capture just the fixture and read ws and ctx when they run, so the table can be
    // built before the first compare().
    const Command commands[] = {
        {"F8", [this] { run(copyCurrentFile(ws)); }, "Unable to copy file"},
        {"F7", [this] { run(moveCurrentFile(ws)); }, "Unable to move file"},
        {"Ctrl+F8",
         [this] {
             // Marked here, inside the closure, because it runs after the pass's compare() and so
             // marks a row of the current listing.
             mark(Side::Left, "a.txt");
             prompter.answers = {Answer::Yes};
             run(BatchCopy(ws, ctx, sideTarget(ws, Side::Right), true));
         },
         "Error copying files"},
    };
    // The order inside the loop matters: list, choose the file, swap the directory, run, restore.
    // Swapping before compare() would list the link's target, and there would be nothing to
    // notice.
    for (const Command& c : commands) {
        compare();
        makeCurrent(Side::Left, "a.txt");
        swapRightForALink();
        c.run();
        // Restored before the checks, since right / "a.txt" would otherwise be read through the
        // link and show the file in elsewhere.
        restoreRight();
        // An ASSERT, because the next checks index both messages: first the reason, then the
        // command's own failure text.
        ASSERT_EQ(prompter.messages.size(), 2u) << c.name;
        EXPECT_NE(prompter.messages[0].text.find("The directory has changed since it was listed"),
                  std::string::npos)
            << c.name;
        EXPECT_EQ(prompter.messages[1].text, c.failure);
        EXPECT_EQ(readAll(elsewhere / "a.txt"), "a file the user never saw") << c.name;
        EXPECT_EQ(readAll(right / "a.txt"), "the right copy") << c.name;
        // For the move this also shows that the source is not deleted when its copy was refused.
        EXPECT_EQ(readAll(left / "a.txt"), "the left copy") << c.name;
        EXPECT_EQ(names(elsewhere), Names{"a.txt"});
    }
}

TEST_F(ListedState, RenameActsOnlyOnTheListedFileInTheListedDirectory) {
    right.file("a.txt", "the right copy");
    elsewhere.file("a.txt", "a file the user never saw");
    // The first pass swaps the whole directory and the second just the file. This order lets the
    // checks after the loop see what the second pass left, since restoreRight() undoes the first
    // completely.
    for (bool swapDirectory : {true, false}) {
        compare();
        makeCurrent(Side::Right, "a.txt");
        if (swapDirectory) {
            swapRightForALink();
        } else {
            // Replaced by another file of the name since the comparison.
            ASSERT_EQ(::rename((right / "a.txt").c_str(), (right / "kept.txt").c_str()), 0);
            // The listed file lives on as kept.txt, so its inode is still in use and the new a.txt
            // is certain to get a different one.
            right.file("a.txt", "another file under the listed name");
        }
        // The first step tries the new name, and the second leaves the form after the refusal.
        dialogs.renameSteps = {{RenameStep::Ok, "b.txt"}, {RenameStep::Cancel, ""}};
        run(renameCurrentFile(ws, dialogs, renameForm));
        restoreRight();
        ASSERT_EQ(dialogPrompter.messages.size(), 1u) << swapDirectory;
        EXPECT_EQ(dialogPrompter.messages[0].text, "Unable to rename file");
        // Emptied by hand so that the second pass again counts exactly one message.
        dialogPrompter.messages.clear();
        EXPECT_EQ(names(elsewhere), Names{"a.txt"});
        EXPECT_EQ(readAll(elsewhere / "a.txt"), "a file the user never saw");
        EXPECT_FALSE(exists(right / "b.txt"));
    }
    EXPECT_EQ(readAll(right / "a.txt"), "another file under the listed name");
    EXPECT_EQ(readAll(right / "kept.txt"), "the right copy");
}

TEST_F(ListedState, AnAnywhereDirectoryReplacedAfterItWasChosenIsNotWritten) {
    left.file("a.txt", "a");
    const std::string chosen = elsewhere.dir("chosen");
    compare();
    mark(Side::Left, "a.txt");
    // The identity is taken while the path still leads to the chosen directory. Taken after the
    // swap below, it would describe the link's target and match it.
    dialogs.anywhere = {true, chosen, identityOf(chosen)};
    ASSERT_EQ(::rename(chosen.c_str(), (elsewhere / "chosen.orig").c_str()), 0);
    const std::string other = elsewhere.dir("other");
    ASSERT_EQ(::symlink(other.c_str(), chosen.c_str()), 0);
    // One answer for each of the two commands.
    prompter.answers = {Answer::Yes, Answer::Yes};
    run(copyAnywhere(ws, ctx, dialogs));
    run(moveAnywhere(ws, ctx, dialogs));
    EXPECT_EQ(test::namesIn(other), Names{});
    EXPECT_EQ(readAll(left / "a.txt"), "a");
    // Each command shows two messages, so indices 1 and 3 are the closing ones of the copy and the
    // move.
    ASSERT_EQ(prompter.messages.size(), 4u);
    EXPECT_EQ(prompter.messages[1].text, "Error copying files");
    EXPECT_EQ(prompter.messages[3].text, "Error moving files");
}

// The user saves R/doc.txt after the comparison: the newer edit is never replaced by the
// older left copy, and the other files still go.
TEST_F(ListedState, AFileSavedAnewAfterTheComparisonIsNotReplaced) {
    struct Command {
        const char* name;
        std::function<void()> run;
        const char* status;
    };
    const Command commands[] = {
        {"F8", [this] { run(copyCurrentFile(ws)); }, ""},
        {"Ctrl+F8",
         [this] {
             markAll(Side::Left);
             prompter.answers = {Answer::Yes};
             run(BatchCopy(ws, ctx, sideTarget(ws, Side::Right), true));
         },
         "Copying files"},
        {"Synchronize",
         [this] {
             dialogs.synch = {true, kMissingAndNewer};
             prompter.answers = {Answer::Yes};
             run(SynchronizeDirs(ws, ctx, dialogs));
         },
         "Error synchronizing files"},
    };
    for (const Command& c : commands) {
        // Every pass writes the files again, because the one before left the user's edit in
        // doc.txt and may have copied new.txt to the right.
        left.file("doc.txt", "the left copy, newer when compared", kNewer);
        left.file("new.txt", "only on the left", kNewer);
        right.file("doc.txt", "the right copy, older", kOlder);
        ::unlink((right / "new.txt").c_str());
        compare();
        makeCurrent(Side::Left, "doc.txt");
        // Cleared so that the empty status expected after F8 is not text left from earlier.
        ws.statusText.clear();
        // The listing recorded 21 bytes dated kOlder. The saved text has 22 bytes and the current
        // time, so the file differs from its row in both.
        saveInPlace(right / "doc.txt", "the user's newest edit");
        c.run();
        EXPECT_EQ(readAll(right / "doc.txt"), "the user's newest edit") << c.name;
        EXPECT_NE(messages().find(right / "doc.txt" + ": The file has changed since it was listed"),
                  std::string::npos)
            << c.name << ": " << messages();
        EXPECT_EQ(ws.statusText, c.status) << c.name;
        // F8 takes just the current file, doc.txt. The other two commands must carry on past the
        // refused file and still deliver new.txt.
        if (std::string(c.name) != "F8") {
            EXPECT_EQ(readAll(right / "new.txt"), "only on the left") << c.name;
        }
    }
}

TEST_F(ListedState, AFileThatAppearedWhereNoneWasListedIsNotReplaced) {
    left.file("new.txt", "the left file", kNewer);
    compare();
    makeCurrent(Side::Left, "new.txt");
    // The row has no right file to compare with, so the mere presence of this one has to stop the
    // copy, even though it is older than the left file.
    right.file("new.txt", "made on the right after the comparison", kOlder);
    run(copyCurrentFile(ws));
    EXPECT_EQ(readAll(right / "new.txt"), "made on the right after the comparison");
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].text, "Unable to copy file");
}

// Readme.txt beside README.TXT: the partner is replaced under its own name, never joined
// by a second file that the next comparison would show stale.
TEST_F(ListedState, APartnerOfAnotherLetterCaseIsReplacedUnderItsOwnName) {
    struct Command {
        const char* name;
        std::function<void()> run;
        bool moves;
    };
    const Command commands[] = {
        {"F8", [this] { run(copyCurrentFile(ws)); }, false},
        {"F7", [this] { run(moveCurrentFile(ws)); }, true},
        {"Ctrl+F8",
         [this] {
             markAll(Side::Left);
             prompter.answers = {Answer::Yes};
             run(BatchCopy(ws, ctx, sideTarget(ws, Side::Right), true));
         },
         false},
        {"Move Anywhere to the right",
         [this] {
             markAll(Side::Left);
             dialogs.anywhere = {true, right.path(), identityOf(right.path())};
             prompter.answers = {Answer::Yes};
             run(moveAnywhere(ws, ctx, dialogs));
         },
         true},
        {"Synchronize",
         [this] {
             // The item for newer files is enough, because the two spellings share one row with a
             // newer left side.
             dialogs.synch = {true, kNewerOnly};
             prompter.answers = {Answer::Yes};
             run(SynchronizeDirs(ws, ctx, dialogs));
         },
         false},
    };
    for (const Command& c : commands) {
        // Both sides are emptied first, since the moves leave nothing on the left and each command
        // leaves its result on the right.
        for (const std::string& n : names(left))
            ::unlink((left / n).c_str());
        for (const std::string& n : names(right))
            ::unlink((right / n).c_str());
        left.file("Readme.txt", "the newer readme", kNewer);
        right.file("README.TXT", "the stale readme", kOlder);
        compare();
        makeCurrent(Side::Left, "Readme.txt");
        c.run();
        EXPECT_EQ(prompter.messages.size(), 0u) << c.name << ": " << messages();
        // Where names are case-sensitive, writing to "Readme.txt" would leave two files here
        // instead of one.
        EXPECT_EQ(names(right), Names{"README.TXT"}) << c.name;
        EXPECT_EQ(readAll(right / "README.TXT"), "the newer readme") << c.name;
        EXPECT_EQ(names(left), c.moves ? Names{} : Names{"Readme.txt"}) << c.name;
    }
}

// Cancels the first operation it watches as soon as it starts.
class CancelFirst : public ProgressWaiter {
public:
    // Waits for the operation to finish even after cancelling it, so the caller never goes on
    // while it is still running. The count goes up for later operations too, which lets the test
    // see whether a second one began.
    void wait(Progress& op) override {
        if (++watched == 1)
            op.cancel();
        op.waitFinished();
    }
    int watched = 0;
};

TEST_F(ListedState, OneCancelEndsTheWholeSynchronisation) {
    // 64 << 20 is 67,108,864 bytes, enough for the cancel to arrive while the copy is still under
    // way.
    left.file("big.bin", std::string(std::size_t(64) << 20, 'b'), kNewer);
    left.file("small.txt", "small", kNewer);
    // Missing on the left, so a second operation, from right to left, would be due if the cancel
    // ended just the first.
    right.file("right-only.txt", "would go left", kOlder);
    compare();
    CancelFirst progress;
    ctx.progress = &progress;
    dialogs.synch = {true, kMissingAndNewer};
    prompter.answers = {Answer::Yes};
    run(SynchronizeDirs(ws, ctx, dialogs));
    EXPECT_EQ(progress.watched, 1);
    EXPECT_EQ(engine.requests.size(), 1u) << "the other direction never starts";
    EXPECT_EQ(names(left), (Names{"big.bin", "small.txt"}));
    EXPECT_EQ(ws.statusText, "Error synchronizing files");
    // How far the copy got before the cancel is a matter of timing, so either file may be there or
    // not, but one that is there must equal its source.
    for (const std::string& n : names(right))
        EXPECT_TRUE(n == "right-only.txt" || readAll(right / n) == readAll(left / n))
            << n << " is whole or absent";
}

} // namespace
} // namespace quillfen::test
