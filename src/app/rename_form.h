// TfrmRename: the new name for the current file of the active list. The values and rules
// live in the RenameForm it edits; the dialog shows them and passes on OK and Cancel.
#pragma once

#include "app/command_dialog.h"
#include "fileops/dialogs.h"
#include "platform/rename_file.h"

class QLabel;
class QLineEdit;

namespace quillfen {

class TfrmRename final : public CommandDialog {
    Q_OBJECT
public:
    // `prompter` shows the dialog's own error message; nullptr: message boxes it owns.
    explicit TfrmRename(QWidget* owner, Prompter* prompter = nullptr,
                        FileRenamer& renamer = systemFileRenamer());
    ~TfrmRename() override;

    // Shows the dialog modally over `form`; returns when it has closed.
    void execute(RenameForm& form);

    QLabel* Label1;
    QLabel* lblOldName;
    QLabel* Label2;
    QLineEdit* txtNewName;

    void FormActivate();
    void cmdOKClick() override;
    void cmdCancelClick() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Reached only by closing through the frame: the typed text stays for the next rename.
    void reject() override;

private:
    RenameForm* form_ = nullptr;
    FileRenamer& renamer_;
};

} // namespace quillfen
