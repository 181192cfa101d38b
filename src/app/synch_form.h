// TfrmSynch: which files Synchronize copies in both directions. The chosen item stays
// chosen for the next use.
#pragma once

#include "app/command_dialog.h"
#include "fileops/dialogs.h"

#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace quillfen {

class TfrmSynch final : public CommandDialog {
    Q_OBJECT
public:
    explicit TfrmSynch(QWidget* owner);

    // Shows the dialog modally; what it hands back once it has closed.
    SynchChoice execute();

    int itemIndex() const; // grpFiles
    bool okPressed = false;

    QLabel* Label1;
    QGroupBox* grpFiles;
    std::array<QRadioButton*, 3> grpFilesItems{};

    void FormActivate();
    void cmdOKClick() override;
    void cmdCancelClick() override;

private:
    QButtonGroup* items_;
};

} // namespace quillfen
