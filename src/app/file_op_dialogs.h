// The file commands' dialogs as the real forms: TfrmRename, TfrmAnywhere and TfrmSynch,
// created once at start-up and shown modally here.
#pragma once

#include "fileops/dialogs.h"

namespace quillfen {

class TfrmMain;

class WindowFileOpDialogs final : public FileOpDialogs {
public:
    // The forms are looked up at each use: the start-up creates them after the main window.
    explicit WindowFileOpDialogs(const TfrmMain& main) : main_(main) {}
    void showRename(RenameForm& form) override;
    AnywhereChoice showAnywhere(const std::string& caption, const std::string& heading) override;
    SynchChoice showSynchronize() override;

private:
    const TfrmMain& main_;
};

} // namespace quillfen
