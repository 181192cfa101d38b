/*
 * Tests the commands that act on the current row: open, copy, move, delete and rename. Each test
 * starts from the same small pair of directories, already compared, picks a row, and runs the
 * command to its end through the fixture. It then checks the disk, the logged requests, what was
 * shown and the status text. A command may compare again when it is done, so rows are looked up by
 * name before each use and not kept.
 */
#include "fileops/single_file.h"

#include "fixture.h"

#include "../platform/isolated_desktop.h"

#include <unistd.h>

namespace quillfen::test {
namespace {

using Names = std::vector<std::string>;
using test::RegisteredOpener;

class SingleFile : public FileOpsTest {
protected:
    void SetUp() override {
        left.file("a.txt", "left a", 1600000000);
        left.file("ro.txt", "read-only", 1600000000, 0444);
        right.file("a.txt", "right a", 1500000000);
        right.file("r.txt", "right only");
        compare();
        // A marker no command writes: still there, it shows that a command left the status alone,
        // while an empty text shows that the command began and cleared it.
        ws.statusText = "before";
    }
};

TEST_F(SingleFile, OnTheHeaderRowOrABlankRowNothingHappens) {
    RegisteredOpener::instance().forget();
    ws.side(Side::Left).currentRow = -1;
    run(openCurrentFile(ws, systemFileOpener()));
    run(copyCurrentFile(ws));
    run(moveCurrentFile(ws));
    run(deleteCurrentFile(ws));
    RenameForm form;
    run(renameCurrentFile(ws, dialogs, form));
    // r.txt exists only on the right, so its row has no file on the left. Open is left out of this
    // second round because on a blank row it opens the directory, as the next test shows.
    ws.side(Side::Left).currentRow = int(rowOf(Side::Right, "r.txt")); // blank on the left
    run(copyCurrentFile(ws));
    run(moveCurrentFile(ws));
    run(deleteCurrentFile(ws));
    run(renameCurrentFile(ws, dialogs, form));
    EXPECT_TRUE(engine.requests.empty());
    EXPECT_TRUE(dialogs.renameShownFor.empty());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(ws.statusText, "before");
}

TEST_F(SingleFile, OpenHandsTheFullPathOrTheDirectoryOfABlankRowToItsApplication) {
    RegisteredOpener& opener = RegisteredOpener::instance();
    // The opener is one shared instance, so what an earlier test opened is forgotten before the
    // first launch and again between the two.
    opener.forget();
    makeCurrent(Side::Left, "a.txt");
    run(openCurrentFile(ws, systemFileOpener()));
    EXPECT_EQ(opener.opened(), left / "a.txt");
    opener.forget();
    ws.side(Side::Left).currentRow = int(rowOf(Side::Right, "r.txt"));
    run(openCurrentFile(ws, systemFileOpener()));
    EXPECT_EQ(opener.opened(), left.path()) << "the directory itself (GIO drops the last /)";
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(ws.statusText, "before");
}

TEST_F(SingleFile, OpenWithoutAnAssociationShowsTheMessageAndOtherFailuresNothing) {
    // The length is given because the literal holds a zero byte, which would otherwise end the
    // string early.
    left.file("data.qfbin", std::string("\x7f\x00\x01\x02\xff", 5));
    left.file("gone.txt", "listed, then removed");
    // These files came after the comparison in SetUp, so without a new one rowOf would find no row
    // for them.
    compare();
    makeCurrent(Side::Left, "data.qfbin");
    run(openCurrentFile(ws, systemFileOpener()));
    ASSERT_EQ(::unlink((left / "gone.txt").c_str()), 0);
    makeCurrent(Side::Left, "gone.txt");
    run(openCurrentFile(ws, systemFileOpener()));
    // One message for two failed opens: the removed file adds none.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Error");
    EXPECT_EQ(prompter.messages[0].text,
              "Unable to open file - no associated application exists for this extension");
}

TEST_F(SingleFile, CopyAndMoveSendTheCurrentFileToTheOtherSideWithoutAQuestion) {
    makeCurrent(Side::Left, "a.txt");
    run(copyCurrentFile(ws));
    EXPECT_EQ(readAll(right / "a.txt"), "left a");
    EXPECT_EQ(ws.statusText, "File copied");
    EXPECT_TRUE(prompter.questions.empty());
    // The copy has compared again, so the row is found in the new listing. This time the right is
    // the source and the left receives the file.
    makeCurrent(Side::Right, "r.txt");
    run(moveCurrentFile(ws));
    EXPECT_EQ(ws.statusText, "File moved");
    EXPECT_EQ(readAll(left / "r.txt"), "right only");
    EXPECT_FALSE(exists(right / "r.txt"));
    ASSERT_EQ(engine.requests.size(), 2u);
    EXPECT_EQ(engine.requests[0].operation, FileOp::Copy);
    EXPECT_EQ(engine.requests[1].operation, FileOp::Move);
    EXPECT_EQ(ws.activeSide, Side::Left) << "the comparison ran again";
}

TEST_F(SingleFile, FailedCopyAndMoveShowTheirMessagesAndKeepTheFiles) {
    // The engine fails without touching the disk, so the move can act on the same current row as
    // the copy before it. Two commands with two messages each make four, with the summaries at
    // indexes 1 and 3.
    engine.failAll = "No space left on device";
    makeCurrent(Side::Left, "a.txt");
    run(copyCurrentFile(ws));
    run(moveCurrentFile(ws));
    ASSERT_EQ(prompter.messages.size(), 4u);
    EXPECT_EQ(prompter.messages[1].text, "Unable to copy file");
    EXPECT_EQ(prompter.messages[3].text, "Unable to move file");
    EXPECT_EQ(prompter.messages[3].caption, "Error");
    EXPECT_EQ(readAll(left / "a.txt"), "left a");
    EXPECT_EQ(readAll(right / "a.txt"), "right a");
    EXPECT_EQ(ws.statusText, "");
}

TEST_F(SingleFile, DeleteAsksOnlyForAReadOnlyFile) {
    makeCurrent(Side::Left, "ro.txt");
    run(deleteCurrentFile(ws)); // the scripted No
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].text,
              "The file ro.txt is read-only. \nAre you sure you want to delete it?");
    // The No stops the command before the engine is called, though the status has already been
    // cleared.
    EXPECT_TRUE(engine.requests.empty());
    EXPECT_EQ(ws.statusText, "");
    EXPECT_TRUE(exists(left / "ro.txt"));

    makeCurrent(Side::Left, "a.txt");
    run(deleteCurrentFile(ws));
    // Still the one question from ro.txt, as the list is never emptied between the steps.
    EXPECT_EQ(prompter.questions.size(), 1u) << "no question for a writable file";
    EXPECT_FALSE(exists(left / "a.txt"));
    EXPECT_EQ(ws.statusText, "File deleted");
    ASSERT_EQ(engine.requests.size(), 1u);

    makeCurrent(Side::Left, "ro.txt");
    prompter.answers = {Answer::Yes};
    run(deleteCurrentFile(ws));
    EXPECT_FALSE(exists(left / "ro.txt"));
}

TEST_F(SingleFile, AFailedDeleteKeepsTheFile) {
    makeCurrent(Side::Left, "a.txt");
    engine.failAll = "Unable to find or create trash directory";
    run(deleteCurrentFile(ws));
    // The engine's reason comes first and the command's summary second.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].text, "Unable to delete file");
    EXPECT_EQ(readAll(left / "a.txt"), "left a");
}

class Rename : public SingleFile {};

TEST_F(Rename, RefusedNamesAndAnExistingNameLeaveEveryFileAndTheDialogOpen) {
    makeCurrent(Side::Left, "a.txt");
    RenameForm form;
    // Each refused OK sends the dialog on to the next step, so one showing takes all five names.
    // The last is refused because ro.txt exists, and CloseFrame then leaves without clearing the
    // text.
    dialogs.renameSteps = {{RenameStep::Ok, ""},       {RenameStep::Ok, "."},
                           {RenameStep::Ok, ".."},     {RenameStep::Ok, "sub/x.txt"},
                           {RenameStep::Ok, "ro.txt"}, {RenameStep::CloseFrame, ""}};
    // With the directory really there, sub/x.txt would be a possible target, so its refusal is not
    // owed to a missing path.
    left.dir("sub");
    run(renameCurrentFile(ws, dialogs, form));
    // One entry for five attempts: the form is activated once and stays open.
    ASSERT_EQ(dialogs.renameShownFor, Names{left / "a.txt"});
    EXPECT_EQ(form.dirPrefix, left.path() + "/");
    ASSERT_EQ(dialogPrompter.messages.size(), 5u);
    for (const ShownMessage& m : dialogPrompter.messages) {
        EXPECT_EQ(m.caption, "Error");
        EXPECT_EQ(m.text, "Unable to rename file");
    }
    EXPECT_TRUE(prompter.messages.empty()) << "the dialog owns its message";
    EXPECT_FALSE(form.renameDone);
    EXPECT_EQ(form.txtNewName, "ro.txt") << "closing through the frame keeps the text";
    EXPECT_EQ(readAll(left / "a.txt"), "left a");
    EXPECT_EQ(readAll(left / "ro.txt"), "read-only");
    EXPECT_EQ(names(left), (Names{"a.txt", "ro.txt", "sub"}));
    EXPECT_EQ(test::namesIn(left / "sub"), Names{});
    EXPECT_EQ(ws.statusText, "");
}

TEST_F(Rename, OkRenamesAndComparesAgainCancelEmptiesTheText) {
    makeCurrent(Side::Left, "a.txt");
    RenameForm form;
    // Text from an earlier use, so that the empty field after Cancel is a real change.
    form.txtNewName = "left over";
    dialogs.renameSteps = {{RenameStep::Cancel, ""}};
    run(renameCurrentFile(ws, dialogs, form));
    EXPECT_EQ(form.txtNewName, "");
    EXPECT_TRUE(exists(left / "a.txt"));

    // These bytes are not valid UTF-8, so the name has to reach the disk byte for byte, without
    // conversion.
    dialogs.renameSteps = {{RenameStep::Ok, "\xe9t\xe9 new.txt"}};
    run(renameCurrentFile(ws, dialogs, form));
    EXPECT_TRUE(form.renameDone);
    EXPECT_EQ(form.txtNewName, "");
    EXPECT_EQ(readAll(left / "\xe9t\xe9 new.txt"), "left a");
    EXPECT_FALSE(exists(left / "a.txt"));
    EXPECT_EQ(ws.statusText, "File renamed");
    // SetUp gives three rows: a.txt, r.txt and ro.txt. After the rename the right a.txt has lost
    // its partner and the new name has a row of its own, which makes four.
    EXPECT_EQ(ws.comparison.rows.size(), 4u) << "compared again";
}

} // namespace
} // namespace quillfen::test
