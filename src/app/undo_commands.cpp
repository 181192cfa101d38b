// Undo Last Operation and Keep Replaced Files in Trash: the window keeps the record of the
// last file command that did anything, and hands it to the logic to take back.
#include "app/file_commands.h"
#include "app/main_form.h"
#include "fileops/undo.h"

#include <QAction>
#include <QScopeGuard>

namespace quillfen {

void TfrmMain::connectUndoCommands() {
    QAction* keep = menuItem("KeepReplaced1");
    keep->setCheckable(true);
    keep->setChecked(options_.keepReplacedInTrash);
    fileCommands_->ctx.keepReplaced = options_.keepReplacedInTrash;
    setMenuHandler("KeepReplaced1", [this] { KeepReplaced1Click(); });
    setMenuHandler("Undo1", [this] { Undo1Click(); });
    menuItem("Undo1")->setEnabled(false); // nothing done yet
}

void TfrmMain::keepOperation(OperationRecord done) {
    // A command that did nothing (a No, a failure of every file) leaves the last one's
    // record to undo.
    if (done.empty())
        return;
    lastOperation_ = std::move(done);
    menuItem("Undo1")->setEnabled(true);
}

void TfrmMain::Undo1Click() {
    if (lastOperation_.empty())
        return;
    VolumeTrash& trash = *services_.volumeTrash;
    const auto showEnabled =
        qScopeGuard([this] { menuItem("Undo1")->setEnabled(!lastOperation_.empty()); });
    runFileCommand([this, &trash](Workspace& workspace, FileOpsContext&) {
        return UndoLastOperation(workspace, lastOperation_, trash);
    });
}

void TfrmMain::KeepReplaced1Click() {
    const bool on = menuItem("KeepReplaced1")->isChecked();
    if (on == options_.keepReplacedInTrash)
        return;
    options_.keepReplacedInTrash = on;
    fileCommands_->ctx.keepReplaced = on;
    StoreKeepReplacedInTrash(*services_.settingsStore, on);
}

} // namespace quillfen
