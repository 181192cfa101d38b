/*
 * Snapshots the controls a user can change and puts back those that differ between two snapshots.
 * keepUserControls must run once the rows are in, since it overwrites what they set.
 */
#include "compare/edits_while_reading.h"

namespace quillfen {

UserControls userControls(const Workspace& ws) {
    UserControls c;
    c.fileSpec = ws.fileSpec;
    for (const Side s : kBothSides) {
        c.open[s] = ws.side(s).openDirectory;
        c.highlighted[s] = ws.side(s).highlighted;
    }
    return c;
}

KeptControls keepUserControls(Workspace& ws, const UserControls& atBegin,
                              const UserControls& beforeApply) {
    KeptControls kept;
    // The two snapshots are compared, not the workspace, so a value that only the new rows changed
    // is not taken for the user's.
    if (beforeApply.fileSpec != atBegin.fileSpec) {
        ws.fileSpec = beforeApply.fileSpec;
        kept.fileSpec = true;
    }
    for (const Side s : kBothSides) {
        // A list moved is the user's whole: its open directory and its highlight go together.
        if (beforeApply.open[s] == atBegin.open[s] &&
            beforeApply.highlighted[s] == atBegin.highlighted[s])
            continue;
        ws.side(s).openDirectory = beforeApply.open[s];
        ws.side(s).highlighted = beforeApply.highlighted[s];
        kept.list[s] = true;
    }
    return kept;
}

} // namespace quillfen
