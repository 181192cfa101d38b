// The modal dialogs the file commands open, as the commands see them: TfrmRename's values
// and handlers, and what TfrmAnywhere and TfrmSynch hand back. The windows implement
// FileOpDialogs with the real forms, tests with scripted answers.
#pragma once

#include "platform/directory_reader.h"
#include "platform/prompter.h"
#include "platform/rename_file.h"
#include "platform/ui_text.h"

#include <optional>
#include <string>

namespace quillfen {

inline constexpr const char* kUnableToRenameText = QF_TR_NOOP("FileOps", "Unable to rename file");

// TfrmRename without its widgets; it lives as long as the main window, so a text left in
// txtNewName by closing through the frame is there for the next rename.
struct RenameForm {
    std::string oldName;   // the full current path
    std::string dirPrefix; // the directory prefix the new name is joined to
    bool renameDone = false;
    std::string txtNewName; // the edit box, UTF-8 as typed
    // The listed file and its directory: only that file is renamed, and only there.
    std::string listedName;
    std::optional<FileIdentity> listedDirectory{};
    std::optional<ListedFile> listedFile{};
    bool listedLink = false;

    // What the rename did, for Undo; and whether one was tried on the disk at all.
    std::optional<DoneFile> renamed;
    bool renameTried = false;

    void FormActivate() {
        renameDone = false;
        renamed.reset();
        renameTried = false;
    }
    // True when the dialog closes. A name that is empty, "." or "..", or holds "/", is
    // refused before anything is tried; an existing file of the new name is never replaced.
    // Failures show "Unable to rename file" through `prompter` (owned by the dialog).
    bool cmdOKClick(FileRenamer& renamer, Prompter& prompter);
    void cmdCancelClick() { txtNewName.clear(); }
};

bool isAcceptableNewName(const std::string& name);

struct AnywhereChoice {
    bool okPressed = false;
    std::string directory; // the full path of the highlighted entry of Dir1
    // Its identity when OK was pressed: the files go there only while it is the same.
    std::optional<FileIdentity> identity{};
};

struct SynchChoice {
    bool okPressed = false;
    int itemIndex = 0; // grpFiles: 0 missing and newer, 1 missing only, 2 newer only
};

class FileOpDialogs {
public:
    virtual ~FileOpDialogs() = default;
    // TfrmRename, modal: FormActivate when it opens, then cmdOKClick for each OK (closing
    // when it returns true) or cmdCancelClick; closing through the frame calls neither.
    virtual void showRename(RenameForm& form) = 0;
    // TfrmAnywhere with this caption and lblHeading, modal, keeping its place between uses.
    virtual AnywhereChoice showAnywhere(const std::string& caption, const std::string& heading) = 0;
    // TfrmSynch, modal, keeping the chosen item between uses.
    virtual SynchChoice showSynchronize() = 0;
};

} // namespace quillfen
