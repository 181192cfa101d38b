// TfrmRename: the new name for the current file of the active list. The values and rules
// live in the RenameForm it edits; the dialog shows them and passes on OK and Cancel.
#pragma once

#include "fileops/dialogs.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillfen {

class TfrmRename final : public QDialog {
    Q_OBJECT
public:
    // `prompter` shows the dialog's own error message; nullptr: message boxes it owns.
    explicit TfrmRename(QWidget* owner, Prompter* prompter = nullptr);
    ~TfrmRename() override;

    // Shows the dialog modally over `form`; returns when it has closed.
    void execute(RenameForm& form);

    QLabel* Label1;
    QLabel* lblOldName;
    QLabel* Label2;
    QLineEdit* txtNewName;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void FormActivate();
    void cmdOKClick();
    void cmdCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Reached only by closing through the frame: the typed text stays for the next rename.
    void reject() override;

private:
    std::unique_ptr<Prompter> ownPrompter_;
    Prompter* prompter_;
    RenameForm* form_ = nullptr;
};

} // namespace quillfen
