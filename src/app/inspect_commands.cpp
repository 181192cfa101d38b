// The main window's inspection commands on the active list's current row: the version
// window and the content check, with the check's wait shown by the progress dialog.
#include "app/guards.h"
#include "app/main_form.h"
#include "app/progress_dialog.h"
#include "app/version_form.h"
#include "grid/active_list.h"
#include "inspect/content_check.h"
#include "inspect/version_text.h"
#include "platform/file_reader.h"

#include <optional>

namespace quillfen {

void TfrmMain::VersionInfo1Click() {
    std::optional<std::string> text;
    {
        const WaitCursor cursor;
        text = versionWindowText(ws, *services_.fileReader);
    }
    if (text && frmVersion != nullptr)
        frmVersion->showText(*text);
}

void TfrmMain::CRCCheck1Click() {
    // Ctrl+K follows the menu's rule for the row it is pressed on, not the state the
    // menu was left in: a blank side would otherwise be read as a file.
    if (!checkContentEnabled(ws))
        return;
    WindowWaiter waiter(this, ws.formats.groupSeparator);
    quillfen::checkCurrentContents(ws, *services_.fileReader, prompter(), waiter);
}

} // namespace quillfen
