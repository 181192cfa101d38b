/*
 * Runs SynchronizeDirs against two real directories whose files differ in each way that matters:
 * missing on one side, newer on either side, equal in time, or dated outside the DOS range. SetUp
 * writes the files and compares them once. The tests then choose an item in dialogs.synch, queue
 * answers in prompter.answers and run the steps, which need both set beforehand. Results are read
 * back from the marks, the totals, the questions asked, the requests the engine received and the
 * files on disk.
 */
#include "fileops/synchronize.h"

#include "fixture.h"

namespace quillfen::test {
namespace {

using Names = std::vector<std::string>;

// 1500000000 falls in 2017 and 1600000000 in 2020, so far apart that no rounding of times can turn
// their order.
constexpr std::int64_t kOlder = 1500000000;
constexpr std::int64_t kNewer = 1600000000;
// Dates outside the DOS range show "N/A" and go by their true times.
constexpr std::int64_t kBefore1980 = 100000000;
// This lies in 2112 and is past 4294967295, the largest unsigned 32-bit number, so it needs the
// 64-bit type.
constexpr std::int64_t kAfter2107 = 4500000000;

class Synchronize : public FileOpsTest {
protected:
    // The content of each file tells its side, so a read after the copy shows which one won.
    // a-left and c-right have no partner, b and f are newer on the left, d and n newer on the
    // right, and e has equal times but different sizes, so no item may pick it.
    void SetUp() override {
        left.file("a-left.txt", "only left", kNewer);
        left.file("b.txt", "b newer on the left", kNewer);
        left.file("d.txt", "d older on the left", kOlder);
        left.file("e.txt", "e same time", kOlder);
        left.file("f.txt", "f N/A after 2107 on the left", kAfter2107);
        left.file("n.txt", "n N/A before 1980 on the left", kBefore1980);
        right.file("b.txt", "b older on the right", kOlder);
        right.file("c-right.txt", "only right", kOlder);
        right.file("d.txt", "d newer on the right", kNewer);
        right.file("e.txt", "e same time, other size", kOlder);
        right.file("f.txt", "f N/A before 1980 on the right", kBefore1980);
        right.file("n.txt", "n newer on the right", kOlder);
        compare();
    }
    // The first count belongs to the copy from first to second, the second count to the way back.
    // The word "files" stays the same for any count, and a count of 0 is still printed.
    std::string question(int countFirst, const std::string& first, int countSecond,
                         const std::string& second) {
        return "This process will copy: \n\n" + std::to_string(countFirst) + " files\nFrom " +
               first + " To " + second + "\n\n" + std::to_string(countSecond) + " files\nFrom " +
               second + " To " + first + "\n\nDo you want to proceed?";
    }
};

TEST_F(Synchronize, EachItemMarksItsTestsOnEitherActiveSide) {
    struct Case {
        int item;
        Names leftMarks;
        Names rightMarks;
    };
    // The first item expects the marks of the other two together. e.txt appears in no row, since a
    // different size alone is no reason to copy.
    const Case cases[] = {
        {kMissingAndNewer, {"a-left.txt", "b.txt", "f.txt"}, {"c-right.txt", "d.txt", "n.txt"}},
        {kMissingOnly, {"a-left.txt"}, {"c-right.txt"}},
        {kNewerOnly, {"b.txt", "f.txt"}, {"d.txt", "n.txt"}},
    };
    for (const Side active : kBothSides) {
        for (const Case& c : cases) {
            ws.activeSide = active;
            mark(Side::Left, "e.txt"); // the user's own marks are lost
            markSynchronizeRows(ws, c.item);
            EXPECT_EQ(markedNames(Side::Left), c.leftMarks)
                << c.item << " active " << sideNumber(active);
            EXPECT_EQ(markedNames(Side::Right), c.rightMarks)
                << c.item << " active " << sideNumber(active);
        }
    }
}

TEST_F(Synchronize, TheQuestionNamesTheActiveSideFirst) {
    // No answer is queued, so neither run copies anything. That is why the second question counts
    // 3 and 3 again, with just the paths exchanged.
    dialogs.synch = {true, kMissingAndNewer};
    run(SynchronizeDirs(ws, ctx, dialogs));
    ws.activeSide = Side::Right;
    run(SynchronizeDirs(ws, ctx, dialogs));
    ASSERT_EQ(prompter.questions.size(), 2u);
    EXPECT_EQ(prompter.questions[0].caption, "Confirm");
    EXPECT_EQ(prompter.questions[0].text, question(3, left.path(), 3, right.path()));
    EXPECT_EQ(prompter.questions[1].text, question(3, right.path(), 3, left.path()));
}

// The question comes in a step of its own, so that the window shows the chosen files marked
// and counted when it is asked.
TEST_F(Synchronize, TheChosenFilesAreMarkedAndCountedBeforeTheQuestion) {
    dialogs.synch = {true, kMissingOnly};
    // The steps are taken by hand here, because run would carry them through to the end and hide
    // the state between them.
    FileStep step = SynchronizeDirs(ws, ctx, dialogs);
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_FALSE(step.busy);
    ASSERT_TRUE(step.next);
    EXPECT_EQ(markedNames(Side::Left), Names{"a-left.txt"});
    EXPECT_EQ(ws.side(Side::Left).totals.selCount, 1u);
    EXPECT_EQ(ws.side(Side::Right).totals.selCount, 1u);
    prompter.answers = {Answer::Yes};
    // Yes leads to a busy step with its status text already set while the engine has not been
    // called, so the window can show the text before the copying starts.
    step = step.next(ctx);
    EXPECT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(ws.statusText, "Copying files");
    EXPECT_TRUE(step.busy);
    EXPECT_TRUE(engine.requests.empty());
    run(std::move(step));
    EXPECT_EQ(engine.requests.size(), 2u);
    EXPECT_EQ(view.compares, 1);
    EXPECT_EQ(ws.statusText, kSynchronizedText);
}

TEST_F(Synchronize, NoClearsEveryMarkAndCopiesNothing) {
    // No item picks e.txt, so its mark shows that marks set by hand go too, not merely the chosen
    // ones.
    mark(Side::Right, "e.txt");
    dialogs.synch = {true, kMissingAndNewer};
    run(SynchronizeDirs(ws, ctx, dialogs));
    EXPECT_EQ(markedNames(Side::Left), Names{});
    EXPECT_EQ(markedNames(Side::Right), Names{});
    EXPECT_EQ(ws.side(Side::Left).totals.selCount, 0u);
    EXPECT_EQ(ws.side(Side::Right).totals.selCount, 0u);
    EXPECT_TRUE(engine.requests.empty());
    EXPECT_EQ(readAll(right / "b.txt"), "b older on the right");
}

TEST_F(Synchronize, CancelInTheDialogDoesNothingAtAll) {
    mark(Side::Right, "e.txt");
    // false stands for a cancelled dialog. The mark on e.txt has to survive, so old marks may be
    // dropped only after the dialog is accepted.
    dialogs.synch = {false, kMissingAndNewer};
    run(SynchronizeDirs(ws, ctx, dialogs));
    EXPECT_EQ(dialogs.synchShown, 1);
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(markedNames(Side::Right), Names{"e.txt"});
}

TEST_F(Synchronize, YesCopiesBothWaysActiveSideFirstAndComparesAgain) {
    dialogs.synch = {true, kMissingAndNewer};
    prompter.answers = {Answer::Yes};
    run(SynchronizeDirs(ws, ctx, dialogs));
    ASSERT_EQ(engine.requests.size(), 2u);
    // Keeps the order of the sources, so the checks below cover their order as well as their
    // names.
    const auto paths = [](const FileOpRequest& r) {
        Names out;
        for (const SourceFile& s : r.sources)
            out.push_back(s.path);
        return out;
    };
    EXPECT_EQ(paths(engine.requests[0]),
              (Names{left / "a-left.txt", left / "b.txt", left / "f.txt"}));
    EXPECT_EQ(engine.requests[0].destination, right.path());
    EXPECT_EQ(paths(engine.requests[1]),
              (Names{right / "c-right.txt", right / "d.txt", right / "n.txt"}));
    EXPECT_EQ(engine.requests[1].destination, left.path());
    for (const FileOpRequest& r : engine.requests) {
        EXPECT_EQ(r.operation, FileOp::Copy);
    }
    EXPECT_EQ(readAll(right / "a-left.txt"), "only left");
    EXPECT_EQ(readAll(right / "b.txt"), "b newer on the left");
    // The copy from 1973 never goes over the one from 2017.
    EXPECT_EQ(readAll(left / "n.txt"), "n newer on the right");
    EXPECT_EQ(readAll(right / "f.txt"), "f N/A after 2107 on the left");
    EXPECT_EQ(readAll(left / "c-right.txt"), "only right");
    EXPECT_EQ(readAll(left / "d.txt"), "d newer on the right");
    EXPECT_EQ(readAll(left / "e.txt"), "e same time");
    EXPECT_EQ(readAll(right / "e.txt"), "e same time, other size");
    EXPECT_EQ(ws.statusText, "Synchronization complete");
    EXPECT_EQ(markedNames(Side::Left), Names{});
    // Six files were on the left at the start and c-right.txt makes seven, so the totals come from
    // the new comparison.
    EXPECT_EQ(ws.side(Side::Left).totals.fileCount, 7u);
}

TEST_F(Synchronize, AFailedCopyIsReportedInTheStatusBar) {
    dialogs.synch = {true, kNewerOnly};
    prompter.answers = {Answer::Yes};
    // Both requests fail, and each gives one message from the engine.
    engine.failAll = "No space left on device";
    run(SynchronizeDirs(ws, ctx, dialogs));
    EXPECT_EQ(engine.requests.size(), 2u) << "the second call runs after the first failed";
    ASSERT_EQ(prompter.messages.size(), 2u) << "only the engine's own messages";
    EXPECT_EQ(prompter.messages[0].caption, "Error");
    EXPECT_EQ(ws.statusText, "Error synchronizing files");
    EXPECT_EQ(readAll(right / "b.txt"), "b older on the right");
}

TEST_F(Synchronize, NothingToCopyAsksWithNoughtsAndStillCompares) {
    // This leaves the five names found on both sides: b, d, e, f and n. The item for missing files
    // then finds 0 on each side.
    ws.filter = DisplayFilter::MatchingNames;
    compare();
    dialogs.synch = {true, kMissingOnly};
    prompter.answers = {Answer::Yes};
    // Written after compare(), so the listing does not know it. The comparison at the end filters
    // it out for want of a partner, and the count stays 5.
    right.file("late.txt", "appeared since");
    run(SynchronizeDirs(ws, ctx, dialogs));
    EXPECT_EQ(prompter.questions[0].text, question(0, left.path(), 0, right.path()));
    EXPECT_TRUE(engine.requests.empty());
    EXPECT_EQ(ws.statusText, "Synchronization complete");
    EXPECT_EQ(ws.side(Side::Right).totals.fileCount, 5u) << "compared again, still filtered";
}

TEST_F(Synchronize, TheListedDirectoriesAreUsedNotTheOnesOpenedSince) {
    TempDir elsewhere;
    elsewhere.file("b.txt", "newer than anything, never seen", 1700000000);
    // The listing still describes the old pair, and the question and the copies must both follow
    // it.
    ws.side(Side::Right).openDirectory = elsewhere.path();
    dialogs.synch = {true, kNewerOnly};
    prompter.answers = {Answer::Yes};
    run(SynchronizeDirs(ws, ctx, dialogs));
    EXPECT_EQ(prompter.questions[0].text, question(2, left.path(), 2, right.path()));
    EXPECT_EQ(readAll(elsewhere / "b.txt"), "newer than anything, never seen");
    EXPECT_EQ(readAll(right / "b.txt"), "b newer on the left");
}

} // namespace
} // namespace quillfen::test
