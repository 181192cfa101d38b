#include "fileops/anywhere.h"

#include "fileops/batch.h"

namespace quillfen {

void CopyAnywhere1Click(Workspace& ws, FileOpsContext& ctx, FileOpDialogs& dialogs) {
    const AnywhereChoice choice = dialogs.showAnywhere("Copy Anywhere", "Copy to:");
    if (choice.okPressed)
        BatchCopy(ws, ctx, choice.directory, false);
}

void MoveAnywhere1Click(Workspace& ws, FileOpsContext& ctx, FileOpDialogs& dialogs) {
    const AnywhereChoice choice = dialogs.showAnywhere("Move Anywhere", "Move to:");
    if (choice.okPressed)
        BatchMove(ws, ctx, choice.directory);
}

} // namespace quillfen
