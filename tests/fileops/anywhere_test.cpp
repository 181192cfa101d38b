/*
 * Exercises copyAnywhere and moveAnywhere, which take their destination from a dialog instead of
 * from the other side. Each test puts the dialog's reply in dialogs.anywhere, and a Yes in
 * prompter.answers where the work should go ahead, before it calls run. It then reads what was
 * shown, the disk and the workspace. The order under test is dialog, mark check, question, file
 * work; a comparison follows the move but not the copy.
 */
#include "fileops/anywhere.h"

#include "fixture.h"

namespace quillfen::test {
namespace {

using Names = std::vector<std::string>;

class Anywhere : public FileOpsTest {
protected:
    void SetUp() override {
        left.file("a.txt", "a");
        left.file("b.txt", "b");
        right.file("r.txt", "r");
        chosen = right.dir("sub");
        compare();
    }
    std::string chosen;
};

TEST_F(Anywhere, TheDialogComesFirstAndCancelDoesNothing) {
    mark(Side::Left, "a.txt");
    // A file is marked, so the absence of a question comes from the cancelled dialog and not from
    // an empty selection.
    dialogs.anywhere = {false, chosen, identityOf(chosen)};
    run(copyAnywhere(ws, ctx, dialogs));
    run(moveAnywhere(ws, ctx, dialogs));
    EXPECT_EQ(dialogs.anywhereShown, (Names{"Copy Anywhere|Copy to:", "Move Anywhere|Move to:"}));
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_TRUE(engine.requests.empty());
    EXPECT_EQ(markedNames(Side::Left), Names{"a.txt"});
}

TEST_F(Anywhere, WithNoMarkTheWarningFollowsTheOk) {
    dialogs.anywhere = {true, chosen, identityOf(chosen)};
    run(copyAnywhere(ws, ctx, dialogs));
    // The dialog opened although nothing was marked: the selection is looked at only after a
    // directory is accepted.
    ASSERT_EQ(dialogs.anywhereShown.size(), 1u);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "No files are selected in the active list");
}

TEST_F(Anywhere, ACopyGoesIntoTheHighlightedDirectoryAndLeavesTheGridsAsTheyWere) {
    mark(Side::Left, "a.txt");
    mark(Side::Left, "b.txt");
    dialogs.anywhere = {true, chosen, identityOf(chosen)};
    prompter.answers = {Answer::Yes};
    // A new comparison drops the marks, as the move test shows, so finding both marks and this row
    // unchanged means the lists were left alone.
    ws.side(Side::Left).currentRow = 1;
    run(copyAnywhere(ws, ctx, dialogs));
    EXPECT_EQ(prompter.questions[0].text, "Are you sure you want to copy 2 files \nfrom " +
                                              left.path() + " to " + chosen + "?");
    EXPECT_EQ(test::namesIn(chosen), (Names{"a.txt", "b.txt"}));
    EXPECT_EQ(ws.statusText, "Files copied");
    EXPECT_EQ(markedNames(Side::Left), (Names{"a.txt", "b.txt"})) << "no comparison ran";
    EXPECT_EQ(ws.side(Side::Left).currentRow, 1);
    EXPECT_EQ(ws.side(Side::Left).totals.selCount, 2u);
}

TEST_F(Anywhere, AMoveComparesAgain) {
    mark(Side::Left, "a.txt");
    dialogs.anywhere = {true, chosen, identityOf(chosen)};
    prompter.answers = {Answer::Yes};
    run(moveAnywhere(ws, ctx, dialogs));
    EXPECT_EQ(prompter.questions[0].text, "Are you sure you want to move 1 files \nfrom " +
                                              left.path() + " to " + chosen + "?");
    EXPECT_EQ(test::namesIn(chosen), Names{"a.txt"});
    EXPECT_EQ(names(left), Names{"b.txt"});
    EXPECT_EQ(ws.statusText, "Files moved");
    EXPECT_EQ(markedNames(Side::Left), Names{});
}

} // namespace
} // namespace quillfen::test
