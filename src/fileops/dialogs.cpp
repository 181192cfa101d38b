/*
 * Decides whether the rename dialog may close: the typed name is checked, one rename is tried
 * through the renamer, and the form keeps what was done. A refused name and a failed rename show
 * the same message and leave the text in the edit box for another try.
 */
#include "fileops/dialogs.h"

namespace quillfen {

bool isAcceptableNewName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool RenameForm::cmdOKClick(FileRenamer& renamer, Prompter& prompter) {
    const auto tryRename = [&] {
        DoneFile done;
        bool ok = false;
        if (!listedFile) {
            renameTried = true;
            // What the renamer returns tests true on failure, hence the negation.
            ok = !renamer.rename(oldName, dirPrefix + txtNewName, &done);
        } else if (listedDirectory) {
            // A directory that cannot be told apart from another is not the one listed.
            renameTried = true;
            ok = !renamer.renameListed(dirPrefix, listedName, txtNewName, *listedDirectory,
                                       *listedFile, listedLink, &done);
        }
        if (ok && !done.path.empty())
            renamed = std::move(done);
        return ok;
    };
    if (!isAcceptableNewName(txtNewName) || !tryRename()) {
        prompter.message("Error", uiText("FileOps", kUnableToRenameText), MessageIcon::Warning);
        return false;
    }
    txtNewName.clear();
    renameDone = true;
    return true;
}

} // namespace quillfen
