// The main window's file commands: Actions' Copy, Move, Delete, Copy Anywhere, Move
// Anywhere and Synchronize, and the context menu's Open, Copy, Move, Delete and Rename,
// each handed to the logic with the window's context.
#include "app/file_commands.h"

#include "app/comparison_model.h"
#include "app/display_text.h"
#include "app/main_form.h"
#include "compare/compare.h"
#include "fileops/anywhere.h"
#include "fileops/batch.h"
#include "fileops/single_file.h"
#include "fileops/synchronize.h"
#include "platform/open_file.h"

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QStatusBar>

namespace quillfen {

FileCommands::FileCommands(TfrmMain& main, FileOperationEngine& engine, DirectoryReader& reader,
                           Prompter& inner, std::function<void()> show,
                           const std::string& groupSeparator)
    : prompter(inner, std::move(show)), progress(&main, groupSeparator), dialogs(main),
      ctx(engine, reader, prompter) {
    ctx.progress = &progress;
}

void TfrmMain::connectFileCommands() {
    fileCommands_ = std::make_unique<FileCommands>(
        *this, *services_.fileOperations, *services_.reader, prompter(),
        [this] { showFileCommandState(); }, ws.formats.groupSeparator);
    fileCommands_->ctx.setBusy = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    fileCommands_->ctx.statusChanged = [this] {
        setStatusText(ws.statusText);
        StatusBar1->repaint();
    };

    using Command = std::function<void(Workspace&, FileOpsContext&)>;
    const auto on = [this](const char* item, Command command) {
        setMenuHandler(item, [this, command = std::move(command)] { runFileCommand(command); });
    };
    FileOpDialogs* dialogs = &fileCommands_->dialogs;
    // Actions, with their toolbar twins cmdCopy, cmdMove, cmdDelete and cmdSynch.
    on("Copy1", [](Workspace& workspace, FileOpsContext& ctx) {
        BatchCopy(workspace, ctx, sideTarget(workspace, workspace.otherSide()), true);
    });
    on("Move1", [](Workspace& workspace, FileOpsContext& ctx) {
        BatchMove(workspace, ctx, sideTarget(workspace, workspace.otherSide()));
    });
    on("Delete1", [](Workspace& workspace, FileOpsContext& ctx) { BatchDelete(workspace, ctx); });
    on("CopyAnywhere1", [dialogs](Workspace& workspace, FileOpsContext& ctx) {
        copyAnywhere(workspace, ctx, *dialogs);
    });
    on("MoveAnywhere1", [dialogs](Workspace& workspace, FileOpsContext& ctx) {
        moveAnywhere(workspace, ctx, *dialogs);
    });
    on("Synchronize1", [dialogs](Workspace& workspace, FileOpsContext& ctx) {
        SynchronizeDirs(workspace, ctx, *dialogs);
    });
    // The context menu, on the current file of the active list.
    on("Open2", [](Workspace& workspace, FileOpsContext& ctx) {
        openCurrentFile(workspace, ctx, systemFileOpener());
    });
    on("Copy2", [](Workspace& workspace, FileOpsContext& ctx) { copyCurrentFile(workspace, ctx); });
    on("Move2", [](Workspace& workspace, FileOpsContext& ctx) { moveCurrentFile(workspace, ctx); });
    on("Delete2",
       [](Workspace& workspace, FileOpsContext& ctx) { deleteCurrentFile(workspace, ctx); });
    on("Rename2", [this, dialogs](Workspace& workspace, FileOpsContext& ctx) {
        renameCurrentFile(workspace, ctx, *dialogs, fileCommands_->renameForm);
    });
}

void TfrmMain::runFileCommand(const std::function<void(Workspace&, FileOpsContext&)>& command) {
    FileOpsContext& ctx = fileCommands_->ctx;
    // Whatever the command did to the marks, the totals and the status text shows, on
    // every way out.
    const auto show = qScopeGuard([this] { showFileCommandState(); });
    rebuildingComparison([&](const CompareHooks& hooks) {
        ctx.compareHooks = hooks; // they hold the run's own state: forgotten at the end
        const auto forget = qScopeGuard([&ctx] { ctx.compareHooks = {}; });
        command(ws, ctx);
    });
}

void TfrmMain::showFileCommandState() {
    if (!updatesEnabled())
        return; // inside a comparison run, which shows everything when it ends
    const int rows = int(ws.comparison.rows.size());
    for (const Side s : kBothSides) {
        if (rows > 0)
            models[s]->marksChanged(0, rows - 1);
        statPanels[s]->setText(shown(ws.panelText(s)));
    }
    setStatusText(ws.statusText);
}

} // namespace quillfen
