#include "fileops/anywhere.h"

#include "fileops/batch.h"

namespace quillfen {

namespace {

// The chosen directory, which may be the other side's: then its listed files are the
// partners that are replaced, each under its own name.
TargetDirectory chosenTarget(const Workspace& ws, const AnywhereChoice& choice) {
    TargetDirectory t{choice.directory, true, choice.identity, std::nullopt};
    if (choice.identity && choice.identity == ws.side(ws.otherSide()).listedIdentity)
        t.listedSide = ws.otherSide();
    return t;
}

} // namespace

FileStep copyAnywhere(Workspace& ws, FileOpsContext& ctx, FileOpDialogs& dialogs) {
    const AnywhereChoice choice =
        dialogs.showAnywhere(uiText("Dialogs", "Copy Anywhere"), uiText("Dialogs", "Copy to:"));
    return choice.okPressed ? BatchCopy(ws, ctx, chosenTarget(ws, choice), false) : finished();
}

FileStep moveAnywhere(Workspace& ws, FileOpsContext& ctx, FileOpDialogs& dialogs) {
    const AnywhereChoice choice =
        dialogs.showAnywhere(uiText("Dialogs", "Move Anywhere"), uiText("Dialogs", "Move to:"));
    return choice.okPressed ? BatchMove(ws, ctx, chosenTarget(ws, choice)) : finished();
}

} // namespace quillfen
