/*
 * Checks the copy, move and delete commands on marked rows, from the question the user sees to the
 * files left on disk. Each test builds real files in the left and right directories, has them
 * compared so that rows exist to mark, queues the prompter's answers and then runs the step a
 * command returns. The prompter, engine and view record questions, messages, requests and
 * comparisons, and the tests read these together with the workspace's status, marks and totals.
 * Answers must be queued before the call that asks. Rows show the directories as last compared, so
 * files changed later stay unseen until another comparison.
 */
#include "fileops/batch.h"

#include "fixture.h"

namespace quillfen::test {
namespace {

using Names = std::vector<std::string>;

// The one name on both sides, a.txt, has different content on each, so reading it back tells
// whether it was replaced. The names b.txt and c.txt are on the left alone and r.txt on the right
// alone, which gives each side blank rows.
class Batch : public FileOpsTest {
protected:
    void SetUp() override {
        left.file("a.txt", "left a", 1600000000);
        left.file("b.txt", "left b", 1600000000);
        left.file("c.txt", "left c", 1600000000);
        right.file("a.txt", "right a, older and longer", 1500000000);
        right.file("r.txt", "right only", 1500000000);
        compare();
    }
    // Builds the expected copy or move question. The wording does not change with the number, so n
    // = 1 gives "1 files", and the space before the line break is part of the text. A delete names
    // no destination, so its tests spell the question out.
    std::string question(const char* verb, int n, const std::string& from, const std::string& to) {
        return std::string("Are you sure you want to ") + verb + " " + std::to_string(n) +
               " files \nfrom " + from + " to " + to + "?";
    }
};

TEST_F(Batch, WithNoMarkOnlyTheWarningShows) {
    ws.comparison.setMark(Side::Left, rowOf(Side::Right, "r.txt"),
                          true); // a blank row never counts
    ws.ShowSideTotals(Side::Left);
    // A marker value: if one of the three commands wrote a status, it would be lost.
    ws.statusText = "before";
    run(BatchCopy(ws, ctx, sideTarget(ws, Side::Right), true));
    run(BatchMove(ws, ctx, sideTarget(ws, Side::Right)));
    run(BatchDelete(ws, ctx));
    ASSERT_EQ(prompter.messages.size(), 3u);
    for (const ShownMessage& m : prompter.messages) {
        EXPECT_EQ(m.caption, "Warning");
        EXPECT_EQ(m.text, "No files are selected in the active list");
        EXPECT_EQ(m.icon, MessageIcon::Warning);
    }
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_TRUE(engine.requests.empty());
    EXPECT_EQ(ws.statusText, "before");
}

// No answers are queued here, and the three questions count as declined.
TEST_F(Batch, ADeclinedQuestionChangesNothing) {
    mark(Side::Left, "a.txt");
    mark(Side::Left, "b.txt");
    // Three rows are marked but the questions must say 2, because the blank row has no file to act
    // on.
    ws.comparison.setMark(Side::Left, rowOf(Side::Right, "r.txt"), true); // marked blank row
    ws.statusText = "before";
    run(BatchCopy(ws, ctx, sideTarget(ws, Side::Right), true));
    run(BatchMove(ws, ctx, sideTarget(ws, Side::Right)));
    run(BatchDelete(ws, ctx));
    ASSERT_EQ(prompter.questions.size(), 3u);
    EXPECT_EQ(prompter.questions[0].caption, "Confirm");
    EXPECT_EQ(prompter.questions[0].text, question("copy", 2, left.path(), right.path()));
    EXPECT_EQ(prompter.questions[1].text, question("move", 2, left.path(), right.path()));
    EXPECT_EQ(prompter.questions[2].text,
              "Are you sure you want to delete 2 files \nfrom " + left.path() + "?");
    EXPECT_TRUE(engine.requests.empty());
    EXPECT_EQ(names(left), (Names{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(readAll(right / "a.txt"), "right a, older and longer");
    // The blank row keeps its mark as well and reports an empty name.
    EXPECT_EQ(markedNames(Side::Left), (Names{"a.txt", "b.txt", ""}));
    EXPECT_EQ(ws.statusText, "before");
}

TEST_F(Batch, CopyReplacesWithoutAQuestionAndComparesAgain) {
    mark(Side::Left, "a.txt");
    mark(Side::Left, "c.txt");
    prompter.answers = {Answer::Yes};
    run(BatchCopy(ws, ctx, sideTarget(ws, Side::Right), true));
    ASSERT_EQ(engine.requests.size(), 1u);
    const FileOpRequest& r = engine.requests[0];
    EXPECT_EQ(r.operation, FileOp::Copy);
    EXPECT_EQ(r.destination, right.path());
    ASSERT_EQ(r.sources.size(), 2u);
    EXPECT_EQ(r.sources[0].path, left / "a.txt");
    EXPECT_EQ(r.sources[1].path, left / "c.txt");
    EXPECT_EQ(readAll(right / "a.txt"), "left a");
    EXPECT_EQ(readAll(right / "c.txt"), "left c");
    // The right side already had an a.txt, so a second question here would mean that replacing it
    // was asked about separately.
    EXPECT_EQ(prompter.questions.size(), 1u) << "no question of the engine's own";
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(ws.statusText, "Files copied");
    EXPECT_EQ(markedNames(Side::Left), Names{}) << "the comparison ran again";
    // a.txt was replaced and c.txt added next to r.txt, so the new listing counts three.
    EXPECT_EQ(ws.side(Side::Right).totals.fileCount, 3u);
}

// The logic hands its work back in steps and its outcome at the end; it shows nothing and
// compares nothing itself, it asks the window to. The files are the ones the question counted.
TEST_F(Batch, ACommandReturnsItsStepsAndOutcomeAndComparesNothingItself) {
    mark(Side::Left, "a.txt");
    prompter.answers = {Answer::Yes};
    // The step is kept instead of being run at once, so the state between the question and the
    // work can be examined. The question has already been asked and answered when the call
    // returns.
    FileStep step = BatchCopy(ws, ctx, sideTarget(ws, Side::Right), true);
    EXPECT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(ws.statusText, "Copying files");
    EXPECT_TRUE(step.busy);
    ASSERT_TRUE(step.next);
    EXPECT_TRUE(engine.requests.empty()) << "nothing done before the window shows the status";

    // The mark moves from a.txt to b.txt after the question was answered. The request must still
    // hold a.txt, so the step has to carry its own list of files and not read the marks when it
    // runs.
    ws.comparison.setMark(Side::Left, rowOf(Side::Left, "a.txt"), false);
    mark(Side::Left, "b.txt");
    // With this off, a requested comparison is counted in view.compares but the rows and marks
    // stay. The mark on b.txt therefore survives the copy and is what the move further down works
    // on.
    view.comparing = false;
    run(std::move(step));
    ASSERT_EQ(engine.requests.size(), 1u);
    ASSERT_EQ(engine.requests[0].sources.size(), 1u);
    EXPECT_EQ(engine.requests[0].sources[0].path, left / "a.txt");
    EXPECT_EQ(view.compares, 1);
    EXPECT_EQ(ws.statusText, "Files copied");
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(ws.side(Side::Right).totals.fileCount, 2u) << "the rows are as they were listed";

    // A failure shows both messages, in their order, and asks for no comparison.
    engine.failAll = "Input/output error";
    prompter.answers = {Answer::Yes};
    run(BatchMove(ws, ctx, sideTarget(ws, Side::Right)));
    EXPECT_EQ(view.compares, 1);
    EXPECT_EQ(ws.statusText, "Moving files") << "no status of the outcome's own";
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text,
              "These files could not be moved:\n" + left / "b.txt" + ": Input/output error");
    EXPECT_EQ(prompter.messages[1].text, "Error moving files");
}

// After a failure no comparison is run, which is why the mark on b.txt is still there and the
// status still shows the text set when the work began.
TEST_F(Batch, AFailedCopyShowsBothMessagesAndKeepsTheGridsAndMarks) {
    mark(Side::Left, "b.txt");
    prompter.answers = {Answer::Yes};
    engine.failAll = "No space left on device";
    run(BatchCopy(ws, ctx, sideTarget(ws, Side::Right), true));
    // The first message lists each file with its reason, the second is the command's own summary.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].caption, "Error");
    EXPECT_EQ(prompter.messages[0].text,
              "These files could not be copied:\n" + left / "b.txt" + ": No space left on device");
    EXPECT_EQ(prompter.messages[1].caption, "Error");
    EXPECT_EQ(prompter.messages[1].text, "Error copying files");
    EXPECT_EQ(prompter.messages[1].icon, MessageIcon::Warning);
    EXPECT_EQ(ws.statusText, "Copying files");
    EXPECT_EQ(markedNames(Side::Left), Names{"b.txt"});
    EXPECT_FALSE(exists(right / "b.txt"));
}

TEST_F(Batch, ARealFailureLeavesTheDestinationIntact) {
    mark(Side::Left, "a.txt");
    prompter.answers = {Answer::Yes};
    // A regular file stands where a directory is needed, so any path below it fails with "Not a
    // directory". engine.failAll stays unset: the error comes from really trying the copy.
    const std::string notDir = right.file("plain");
    run(BatchCopy(ws, ctx, {notDir + "/sub"}, true));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_NE(prompter.messages[0].text.find("Not a directory"), std::string::npos);
    EXPECT_EQ(prompter.messages[1].text, "Error copying files");
    EXPECT_EQ(readAll(left / "a.txt"), "left a");
}

TEST_F(Batch, MoveTakesTheFilesAwayAndComparesAgain) {
    mark(Side::Left, "a.txt");
    mark(Side::Left, "b.txt");
    prompter.answers = {Answer::Yes};
    run(BatchMove(ws, ctx, sideTarget(ws, Side::Right)));
    ASSERT_EQ(engine.requests.size(), 1u);
    EXPECT_EQ(engine.requests[0].operation, FileOp::Move);
    EXPECT_EQ(names(left), Names{"c.txt"});
    EXPECT_EQ(readAll(right / "a.txt"), "left a");
    EXPECT_EQ(ws.statusText, "Files moved");
    // Three files less the two moved leaves one, a total that changes only if the comparison ran
    // after the move.
    EXPECT_EQ(ws.side(Side::Left).totals.fileCount, 1u);
}

TEST_F(Batch, AFailedMoveKeepsTheSources) {
    mark(Side::Left, "a.txt");
    prompter.answers = {Answer::Yes};
    engine.failAll = "Input/output error";
    run(BatchMove(ws, ctx, sideTarget(ws, Side::Right)));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].text, "Error moving files");
    EXPECT_EQ(ws.statusText, "Moving files");
    EXPECT_EQ(readAll(left / "a.txt"), "left a");
    EXPECT_EQ(markedNames(Side::Left), Names{"a.txt"});
}

TEST_F(Batch, TheOtherSideCanBeTheActiveList) {
    // The active side decides where the files come from, and otherSide() then gives the left
    // directory as the destination.
    ws.activeSide = Side::Right;
    mark(Side::Right, "r.txt");
    prompter.answers = {Answer::Yes};
    run(BatchCopy(ws, ctx, sideTarget(ws, ws.otherSide()), true));
    EXPECT_EQ(prompter.questions[0].text, question("copy", 1, right.path(), left.path()));
    EXPECT_EQ(readAll(left / "r.txt"), "right only");
}

TEST_F(Batch, OnlyTheRowsTheFilterLeftTakePart) {
    ws.filter = DisplayFilter::DifferentNames;
    // The filter takes effect on the rows when they are compared, so this must come before the
    // marking.
    compare();
    markAll(Side::Left); // b.txt and c.txt: a.txt is on both sides and hidden
    prompter.answers = {Answer::Yes};
    run(BatchCopy(ws, ctx, sideTarget(ws, Side::Right), true));
    EXPECT_EQ(prompter.questions[0].text, question("copy", 2, left.path(), right.path()));
    EXPECT_EQ(readAll(right / "a.txt"), "right a, older and longer");
    EXPECT_EQ(readAll(right / "b.txt"), "left b");
}

TEST_F(Batch, TheListedDirectoryIsUsedAndNamedNotTheOneOpenedSince) {
    mark(Side::Left, "a.txt");
    TempDir elsewhere;
    elsewhere.file("a.txt", "a file the user has not seen");
    // The open directory changes on both sides without a new comparison, so the rows still belong
    // to left and right. Both the question and the copy must use those two paths.
    ws.side(Side::Left).openDirectory = elsewhere.path();
    ws.side(Side::Left).highlighted = elsewhere.path();
    ws.side(Side::Right).openDirectory = elsewhere.path();
    prompter.answers = {Answer::Yes};
    run(BatchCopy(ws, ctx, sideTarget(ws, ws.otherSide()), false));
    EXPECT_EQ(prompter.questions[0].text, question("copy", 1, left.path(), right.path()));
    EXPECT_EQ(readAll(right / "a.txt"), "left a");
    // Had the copy gone to the directory opened since, this file would now read "left a".
    EXPECT_EQ(readAll(elsewhere / "a.txt"), "a file the user has not seen");
}

TEST_F(Batch, AListedFileReplacedSinceIsNotCopied) {
    mark(Side::Left, "a.txt");
    // Renaming instead of deleting keeps the listed file in existence, so the new a.txt cannot be
    // given the same inode number and is certain to be a different file.
    ASSERT_EQ(::rename((left / "a.txt").c_str(), (left / "kept").c_str()), 0);
    left.file("a.txt", "not the file that was listed");
    prompter.answers = {Answer::Yes};
    run(BatchCopy(ws, ctx, sideTarget(ws, Side::Right), true));
    EXPECT_EQ(readAll(right / "a.txt"), "right a, older and longer");
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_NE(prompter.messages[0].text.find("changed since it was listed"), std::string::npos);
}

// In the first name the byte E9 would need continuation bytes after it but a dot follows, and FF
// and FE never occur in UTF-8. Converting either name to text and back would lose the bytes needed
// to find the file.
TEST_F(Batch, NamesThatAreNotUtf8AreCopiedAndDeletedByTheirBytes) {
    left.file("caf\xe9.txt", "latin-1 name");
    left.file("\xff\xfe", "no text at all");
    compare();
    mark(Side::Left, "caf\xe9.txt");
    mark(Side::Left, "\xff\xfe");
    // The first answer is for the copy, the second for the delete.
    prompter.answers = {Answer::Yes, Answer::Yes};
    run(BatchCopy(ws, ctx, sideTarget(ws, Side::Right), true));
    EXPECT_EQ(readAll(right / "caf\xe9.txt"), "latin-1 name");
    EXPECT_EQ(readAll(right / "\xff\xfe"), "no text at all");
    // The copy ended with a comparison, so the new files now have rows on the right that can be
    // marked.
    mark(Side::Right, "caf\xe9.txt");
    ws.activeSide = Side::Right;
    run(BatchDelete(ws, ctx));
    EXPECT_FALSE(exists(right / "caf\xe9.txt"));
    EXPECT_TRUE(exists(right / "\xff\xfe"));
    EXPECT_TRUE(prompter.messages.empty());
}

// Modes 0444 and 0400 lack the owner's write permission, so a.txt, c.txt and d.txt each bring a
// question of their own, while b.txt with 0644 does not.
class BatchDeleteTest : public FileOpsTest {
protected:
    void SetUp() override {
        left.file("a.txt", "a", 1600000000, 0444);
        left.file("b.txt", "b", 1600000000, 0644);
        left.file("c.txt", "c", 1600000000, 0400);
        left.file("d.txt", "d", 1600000000, 0444);
        right.file("z.txt", "z");
        compare();
    }
};

TEST_F(BatchDeleteTest, ReadOnlyQuestionsComeInRowOrderBeforeAnythingIsDeleted) {
    markAll(Side::Left);
    // Used in the order asked: yes to the whole delete, yes to a.txt, no to c.txt, yes to d.txt.
    prompter.answers = {Answer::Yes, Answer::Yes, Answer::No, Answer::Yes};
    run(BatchDelete(ws, ctx));
    ASSERT_EQ(prompter.questions.size(), 4u);
    EXPECT_EQ(prompter.questions[0].text,
              "Are you sure you want to delete 4 files \nfrom " + left.path() + "?");
    const char* expected[] = {"a.txt", "c.txt", "d.txt"};
    for (int i = 0; i < 3; ++i) {
        // Index 0 holds the question about the whole delete, so the read-only ones start at 1.
        EXPECT_EQ(prompter.questions[std::size_t(i) + 1].caption, "Confirm");
        EXPECT_EQ(prompter.questions[std::size_t(i) + 1].text,
                  std::string("The file ") + expected[i] +
                      " is read-only. \nAre you sure you want to delete it?");
    }
    ASSERT_EQ(engine.requests.size(), 1u);
    EXPECT_EQ(engine.requests[0].operation, FileOp::Delete);
    EXPECT_EQ(engine.requests[0].destination, "");
    // a.txt, b.txt and d.txt go in a single request; declining c.txt drops that file alone and
    // does not cancel the rest.
    EXPECT_EQ(engine.requests[0].sources.size(), 3u);
    EXPECT_EQ(names(left), Names{"c.txt"});
    EXPECT_EQ(ws.statusText, "") << "the comparison ran and cleared it";
    EXPECT_EQ(ws.side(Side::Left).totals.fileCount, 1u);
}

TEST_F(BatchDeleteTest, EveryReadOnlyFileDeclinedMeansNoCallButAComparison) {
    mark(Side::Left, "a.txt");
    mark(Side::Left, "d.txt");
    prompter.answers = {Answer::Yes, Answer::No, Answer::No};
    // Created after the listing, so the total can reach five only through a new comparison, even
    // though the engine was given nothing to do.
    left.file("new.txt", "appeared since");
    run(BatchDelete(ws, ctx));
    EXPECT_TRUE(engine.requests.empty());
    EXPECT_EQ(names(left), (Names{"a.txt", "b.txt", "c.txt", "d.txt", "new.txt"}));
    EXPECT_EQ(ws.side(Side::Left).totals.fileCount, 5u) << "compared again";
}

// Unlike a failed copy or move, a failed delete adds no summary message and is followed by a
// comparison, which empties the status and drops the marks.
TEST_F(BatchDeleteTest, AFailedDeleteReportsOnlyTheEnginesMessageAndStillCompares) {
    mark(Side::Left, "b.txt");
    prompter.answers = {Answer::Yes};
    engine.failAll = "Unable to find or create trash directory";
    run(BatchDelete(ws, ctx));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "These files could not be moved to the trash:\n" +
                                             left / "b.txt" +
                                             ": Unable to find or create trash directory");
    EXPECT_EQ(readAll(left / "b.txt"), "b");
    EXPECT_EQ(ws.statusText, "");
    EXPECT_EQ(markedNames(Side::Left), Names{});
}

} // namespace
} // namespace quillfen::test
