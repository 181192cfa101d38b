// Start-up: the application object, every window created once in its order, and the
// message loop.
#pragma once

#include "app/main_form.h"

#include <memory>
#include <string>
#include <vector>

namespace quillfen {

class TfrmAbout;
class TfrmAnywhere;
class TfrmPreferences;
class TfrmRename;
class TfrmSynch;
class TfrmVersion;

struct Forms {
    std::unique_ptr<TfrmMain> frmMain;   // first: the application's main window
    std::unique_ptr<TfrmAbout> frmAbout; // owned by the main window's lifetime, goes first
    std::unique_ptr<TfrmVersion> frmVersion;
    std::unique_ptr<TfrmRename> frmRename;
    std::unique_ptr<TfrmSynch> frmSynch;
    std::unique_ptr<TfrmPreferences> frmPreferences;
    std::unique_ptr<TfrmAnywhere> frmAnywhere;
    Forms();
    Forms(Forms&&) noexcept;
    Forms& operator=(Forms&&) noexcept;
    ~Forms();
};

Forms createForms(const MainServices& services = {});

// The application's name, its desktop entry's name (task bars match the window with the
// entry by it) and the window icon, drawn in every size from the application icon.
void setDesktopIdentity();

// The window program; with one directory, the left list opens on it; with two, both lists
// open on them and they are compared at once.
int runWindow(int argc, char** argv, const std::vector<std::string>& directories);

} // namespace quillfen
