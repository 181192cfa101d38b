// Undo Last Operation and Keep Replaced Files in Trash: the window keeps the record of the
// last file command that tried anything, names it in the Undo item, and hands it to the
// logic to take back.
#include "app/file_commands.h"
#include "app/main_form.h"
#include "fileops/undo.h"

#include <QAction>

#include <utility>

namespace quillfen {

std::optional<UndoKind> undoKindOf(std::string_view menuItem) {
    static constexpr std::pair<std::string_view, UndoKind> kItems[] = {
        {"Copy1", UndoKind::Copy},         {"Copy2", UndoKind::Copy},
        {"CopyAnywhere1", UndoKind::Copy}, {"Move1", UndoKind::Move},
        {"Move2", UndoKind::Move},         {"MoveAnywhere1", UndoKind::Move},
        {"Delete1", UndoKind::Delete},     {"Delete2", UndoKind::Delete},
        {"Rename2", UndoKind::Rename},     {"Synchronize1", UndoKind::Synchronize},
    };
    for (const auto& [item, kind] : kItems)
        if (item == menuItem)
            return kind;
    return std::nullopt;
}

void TfrmMain::connectUndoCommands() {
    QAction* keep = menuItem("KeepReplaced1");
    keep->setCheckable(true);
    keep->setChecked(options_.keepReplacedInTrash);
    fileCommands_->ctx.keepReplaced = options_.keepReplacedInTrash;
    fileCommands_->ctx.states = services_.stateStore;
    setMenuHandler("KeepReplaced1", [this] { KeepReplaced1Click(); });
    setMenuHandler("Undo1", [this] { Undo1Click(); });
    showUndoItem(); // nothing done yet
}

void TfrmMain::keepOperation(OperationRecord done, bool tried, std::optional<UndoKind> kind,
                             std::optional<RememberedStateUndo> stateUndo) {
    // Undo takes back the last operation tried, never the one before it: after a Delete
    // that failed, Ctrl+Z must not take back the Copy the user did earlier.
    if (tried || !done.empty()) {
        lastOperation_ = std::move(done);
        lastStateUndo_ = std::move(stateUndo);
        if (kind)
            lastOperationKind_ = *kind;
    }
    showUndoItem();
}

void TfrmMain::showUndoItem() {
    QAction* undo = menuItem("Undo1");
    const QString text =
        QString::fromStdString(undoItemText(lastOperationKind_, lastOperation_.size()));
    undo->setText(text);
    undo->setStatusTip(QString(text).remove(QLatin1Char('&')));
    undo->setEnabled(!lastOperation_.empty());
}

void TfrmMain::Undo1Click() {
    if (lastOperation_.empty())
        return;
    VolumeTrash& trash = *services_.volumeTrash;
    // What a Cancel leaves comes back as the outcome's record, under the same name.
    runFileCommand(
        [this, &trash](Workspace& workspace, FileOpsContext&) {
            return UndoLastOperation(workspace, lastOperation_, trash, &lastStateUndo_);
        },
        lastOperationKind_);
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
