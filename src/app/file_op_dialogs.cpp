/*
 * Forwards each dialog request to the main window's matching form, or answers in its place while
 * that form's pointer is null.
 */
#include "app/file_op_dialogs.h"

#include "app/anywhere_form.h"
#include "app/main_form.h"
#include "app/rename_form.h"
#include "app/synch_form.h"

namespace quillfen {

// Without its form a command goes no further, as after a Cancel.

void WindowFileOpDialogs::showRename(RenameForm& form) {
    // The outcome travels back inside the caller's form, so renameDone must be cleared here or an
    // earlier true would survive.
    if (main_.frmRename != nullptr)
        main_.frmRename->execute(form);
    else
        form.renameDone = false;
}

AnywhereChoice WindowFileOpDialogs::showAnywhere(const std::string& caption,
                                                 const std::string& heading) {
    if (main_.frmAnywhere == nullptr)
        return {};
    return main_.frmAnywhere->execute(caption, heading);
}

SynchChoice WindowFileOpDialogs::showSynchronize() {
    if (main_.frmSynch == nullptr)
        return {};
    return main_.frmSynch->execute();
}

} // namespace quillfen
