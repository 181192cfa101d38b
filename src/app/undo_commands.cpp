// Undo Last Operation and Keep Replaced Files in Trash: the window keeps the record of the
// last file command that tried anything, names it in the Undo item, and hands it to the
// logic to take back. The record is kept in the state directory too, so that it outlives
// the window and the window can take back what `quillfen --sync` or another window did:
// the last one written is the one offered.
#include "app/file_commands.h"
#include "app/main_form.h"
#include "fileops/last_operation.h"
#include "fileops/undo.h"

#include <QAction>
#include <QMenu>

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
    // The item names what another Quillfen did since, once its menu opens.
    for (QObject* holder : menuItem("Undo1")->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            connect(menu, &QMenu::aboutToShow, this,
                    [this] { guarded([this] { followStore(); }); });
    showUndoItem(); // nothing done yet
}

void TfrmMain::loadLastOperation() {
    StoredOperation stored = readLastOperation(*services_.stateStore);
    const std::string problem = stored.problem;
    showStoredOperation(std::move(stored));
    // Never more than a word in the status bar: the window works without it.
    if (!problem.empty())
        setStatusText(fillText(uiText("FileOps", kUnreadableRecordText), {problem}));
}

void TfrmMain::showStoredOperation(StoredOperation stored) {
    if (stored.readable)
        lastOperationStored_ = std::move(stored.bytes);
    else
        lastOperationStored_.reset();
    if (stored.operation) {
        lastOperation_ = std::move(stored.operation->done);
        lastOperationKind_ = stored.operation->kind;
        lastStateUndo_ = std::move(stored.operation->stateUndo);
    } else {
        lastOperation_.clear();
        lastStateUndo_.reset();
    }
    showUndoItem();
}

bool TfrmMain::followStore() {
    // A record this window could not store is its own alone: no other one replaces it.
    if (!lastOperationStored_ && !lastOperation_.empty())
        return false;
    StoredOperation now = readLastOperation(*services_.stateStore);
    if (now.readable && lastOperationStored_ && now.bytes == *lastOperationStored_)
        return false;
    showStoredOperation(std::move(now));
    return true;
}

void TfrmMain::storeShownOperation() {
    std::string error;
    lastOperationStored_ = storeLastOperation(
        *services_.stateStore, {lastOperationKind_, lastOperation_, lastStateUndo_}, error);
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
        storeShownOperation();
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
    // Only the record this window shows is taken back: another Quillfen may have done or
    // undone an operation since.
    if (followStore()) {
        prompter().message("Undo", uiText("FileOps", kRecordChangedText), MessageIcon::Information);
        setStatusText(uiText("FileOps", kNothingUndoneText));
        return;
    }
    // Forgotten first, as in memory: no other window takes it back as well. A Cancel
    // keeps what it did not reach, and that is stored again.
    if (lastOperationStored_ && !lastOperationStored_->empty()) {
        services_.stateStore->remove(kLastOperationFile);
        lastOperationStored_ = std::string();
    }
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
