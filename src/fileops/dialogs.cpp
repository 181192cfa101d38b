#include "fileops/dialogs.h"

namespace quillfen {

bool isAcceptableNewName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool RenameForm::cmdOKClick(FileRenamer& renamer, Prompter& prompter) {
    const auto renamed = [&] {
        if (!listedFile)
            return !renamer.rename(oldName, dirPrefix + txtNewName);
        // A directory that cannot be told apart from another is not the one listed.
        return listedDirectory && !renamer.renameListed(dirPrefix, listedName, txtNewName,
                                                        *listedDirectory, *listedFile);
    };
    if (!isAcceptableNewName(txtNewName) || !renamed()) {
        prompter.message("Error", uiText("FileOps", kUnableToRenameText), MessageIcon::Warning);
        return false;
    }
    txtNewName.clear();
    renameDone = true;
    return true;
}

} // namespace quillfen
