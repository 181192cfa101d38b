#include "fileops/dialogs.h"

namespace quillfen {

bool isAcceptableNewName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool RenameForm::cmdOKClick(FileRenamer& renamer, Prompter& prompter) {
    if (!isAcceptableNewName(txtNewName) || renamer.rename(oldName, dirPrefix + txtNewName)) {
        prompter.message("Error", kUnableToRenameText, MessageIcon::Warning);
        return false;
    }
    txtNewName.clear();
    renameDone = true;
    return true;
}

} // namespace quillfen
