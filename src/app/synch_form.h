// TfrmSynch: which files Synchronize copies in both directions. The chosen item stays
// chosen for the next use.
#pragma once

#include "fileops/dialogs.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quillfen {

class TfrmSynch final : public QDialog {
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
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void FormActivate();
    void cmdOKClick();
    void cmdCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* items_;
};

} // namespace quillfen
