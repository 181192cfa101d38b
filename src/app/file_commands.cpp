// The main window's file commands: Actions' Copy, Move, Delete, Copy Anywhere, Move
// Anywhere and Synchronize, and the context menu's Open, Copy, Move, Delete and Rename.
// Each is handed to the logic, whose steps the window runs, showing the workspace between
// them; the outcome's messages, comparison and status text end it.
#include "app/file_commands.h"

#include "app/comparison_model.h"
#include "app/display_text.h"
#include "app/guards.h"
#include "app/main_form.h"
#include "fileops/anywhere.h"
#include "fileops/batch.h"
#include "fileops/single_file.h"
#include "fileops/synchronize.h"
#include "platform/open_file.h"

#include <QLabel>
#include <QScopeGuard>
#include <QStatusBar>

namespace quillfen {

FileCommands::FileCommands(TfrmMain& main, FileOperationEngine& engine, DirectoryReader& reader,
                           Prompter& prompter, const std::string& groupSeparator)
    : progress(&main, groupSeparator), dialogs(main), ctx(engine, reader, prompter) {
    ctx.progress = &progress;
}

void TfrmMain::connectFileCommands() {
    fileCommands_ = std::make_unique<FileCommands>(
        *this, *services_.fileOperations, *services_.reader, prompter(), ws.formats.groupSeparator);

    using Command = std::function<FileStep(Workspace&, FileOpsContext&)>;
    const auto on = [this](const char* item, Command command) {
        setMenuHandler(item, [this, command = std::move(command), kind = undoKindOf(item)] {
            runFileCommand(command, kind);
        });
    };
    FileOpDialogs* dialogs = &fileCommands_->dialogs;
    // Actions, with their toolbar twins cmdCopy, cmdMove, cmdDelete and cmdSynch.
    on("Copy1", [](Workspace& workspace, FileOpsContext& ctx) {
        return BatchCopy(workspace, ctx, sideTarget(workspace, workspace.otherSide()), true);
    });
    on("Move1", [](Workspace& workspace, FileOpsContext& ctx) {
        return BatchMove(workspace, ctx, sideTarget(workspace, workspace.otherSide()));
    });
    on("Delete1",
       [](Workspace& workspace, FileOpsContext& ctx) { return BatchDelete(workspace, ctx); });
    on("CopyAnywhere1", [dialogs](Workspace& workspace, FileOpsContext& ctx) {
        return copyAnywhere(workspace, ctx, *dialogs);
    });
    on("MoveAnywhere1", [dialogs](Workspace& workspace, FileOpsContext& ctx) {
        return moveAnywhere(workspace, ctx, *dialogs);
    });
    on("Synchronize1", [dialogs](Workspace& workspace, FileOpsContext&) {
        return SynchronizeDirs(workspace, *dialogs);
    });
    // The context menu, on the current file of the active list.
    on("Open2", [this](Workspace& workspace, FileOpsContext&) {
        return openCurrentFile(workspace, *services_.opener);
    });
    on("Copy2", [](Workspace& workspace, FileOpsContext&) { return copyCurrentFile(workspace); });
    on("Move2", [](Workspace& workspace, FileOpsContext&) { return moveCurrentFile(workspace); });
    on("Delete2",
       [](Workspace& workspace, FileOpsContext&) { return deleteCurrentFile(workspace); });
    on("Rename2", [this, dialogs](Workspace& workspace, FileOpsContext&) {
        return renameCurrentFile(workspace, *dialogs, fileCommands_->renameForm);
    });
}

void TfrmMain::runFileCommand(const std::function<FileStep(Workspace&, FileOpsContext&)>& command,
                              std::optional<UndoKind> kind) {
    FileOpsContext& ctx = fileCommands_->ctx;
    // Whatever the command did to the marks, the totals and the status text shows, on
    // every way out.
    const auto show = qScopeGuard([this] { showFileCommandState(); });
    OperationRecord done;
    // Whatever the command did is kept for Undo, on every way out.
    const std::size_t triedBefore = ctx.operationsTried;
    const auto keep = qScopeGuard([this, &done, &ctx, triedBefore, kind] {
        keepOperation(std::move(done), ctx.operationsTried != triedBefore, kind);
    });
    FileStep step = command(ws, ctx);
    while (step.next) {
        showFileCommandState();
        StatusBar1->repaint();
        const WaitCursor busy(step.busy);
        const std::function<FileStep(FileOpsContext&)> next = std::move(step.next);
        step = next(ctx);
    }
    FileCommandOutcome outcome = std::move(step.outcome);
    done = std::move(outcome.done);
    showMessages(prompter(), outcome.messages);
    if (outcome.compareAgain) {
        // The command's status follows the new rows, which clear the status bar; a
        // directory gone since it was listed ends the command at its error, as a failure.
        const auto status = [this, text = outcome.status] {
            if (text)
                setStatusText(*text);
        };
        const CompareOutcome compared = CompareDirectories(status);
        if (compared != CompareOutcome::SameDirectory)
            return;
    }
    if (outcome.status)
        setStatusText(*outcome.status);
}

void TfrmMain::showFileCommandState() {
    if (reading())
        return; // the comparison after it shows the rows when they come
    const int rows = int(ws.comparison.rows.size());
    for (const Side s : kBothSides) {
        if (rows > 0)
            models[s]->marksChanged(0, rows - 1);
        statPanels[s]->setText(shown(ws.panelText(s)));
    }
    setStatusText(ws.statusText);
}

} // namespace quillfen
