// TfrmPreferences: the six difference colours, the grid lines and monochrome printing. The
// rules live in the PreferencesForm it keeps; the dialog shows the in-memory settings and
// passes on its buttons.
#pragma once

#include "app/command_dialog.h"
#include "platform/settings_store.h"
#include "prefs/preferences.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace quillfen {

class TfrmMain;

class TfrmPreferences final : public CommandDialog {
    Q_OBJECT
public:
    // `prompter` answers the colour dialog and shows the write error; nullptr: the dialog's
    // own QColorDialog and message boxes.
    TfrmPreferences(TfrmMain& owner, SettingsStore& store, Prompter* prompter = nullptr);

    QGroupBox* GroupBox1;
    QGroupBox* grpColors;
    std::array<QRadioButton*, 3> grpColorsItems{};
    QPushButton* cmdForeground;
    QPushButton* cmdBackground;
    QLabel* Label1;
    QLabel *pnlSize, *pnlNewer, *pnlOlder;
    QCheckBox* chkGridlines;
    QCheckBox* chkPrintMono;
    QLabel* Label2;

    void UpdateSamples();
    void cmdForegroundClick(QPushButton* button); // both colour buttons
    void cmdOKClick() override;
    void cmdCancelClick() override;

protected:
    void showEvent(QShowEvent* event) override; // FormShow

private:
    void layOut();
    void showSamples();

    TfrmMain& main_;
    SettingsStore& store_;
    PreferencesForm form_;
    QButtonGroup* items_;
    std::array<QLabel*, 3> samples_{};
};

} // namespace quillfen
