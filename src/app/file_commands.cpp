// The main window's file commands: Actions' Copy, Move, Delete, Copy Anywhere, Move
// Anywhere and Synchronize, and the context menu's Open, Copy, Move, Delete and Rename.
// Each is handed to the logic's runner, which shows the workspace through the window between
// the steps and ends the command with the outcome's messages, comparison and status text.
#include "app/file_commands.h"

#include "app/comparison_model.h"
#include "app/display_text.h"
#include "app/guards.h"
#include "app/main_form.h"
#include "fileops/anywhere.h"
#include "fileops/batch.h"
#include "fileops/file_command.h"
#include "fileops/single_file.h"
#include "fileops/synchronize.h"
#include "platform/open_file.h"

#include <QLabel>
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
    on("Synchronize1", [dialogs](Workspace& workspace, FileOpsContext& ctx) {
        return SynchronizeDirs(workspace, ctx, *dialogs);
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
    class WindowView final : public FileCommandView {
    public:
        WindowView(TfrmMain& main, std::optional<UndoKind> kind) : main_(main), kind_(kind) {}
        void showStep(const Workspace&) override {
            main_.showFileCommandState();
            main_.StatusBar1->repaint();
        }
        void busy(bool on) override {
            if (on)
                cursor_.emplace();
            else
                cursor_.reset();
        }
        void compare(std::optional<std::string> status) override {
            // The status follows the new rows, which clear the status bar; a directory gone
            // since it was listed ends the command at its error, as a failure.
            // Shown after this view is gone: it holds the window, not the view.
            const auto show = [&main = main_, status] {
                if (status)
                    main.setStatusText(*status);
            };
            if (main_.CompareDirectories(show) == CompareOutcome::SameDirectory)
                show();
        }
        void showStatus(const std::string& text) override { main_.setStatusText(text); }
        void keepForUndo(OperationRecord done, std::optional<RememberedStateUndo> stateUndo,
                         bool tried) override {
            main_.keepOperation(std::move(done), tried, kind_, std::move(stateUndo));
        }

    private:
        TfrmMain& main_;
        std::optional<UndoKind> kind_;
        std::optional<WaitCursor> cursor_;
    } view(*this, kind);
    quillfen::runFileCommand(command, ws, fileCommands_->ctx, view);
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
