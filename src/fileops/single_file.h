// The context menu's commands on the current file of the active list: open, copy, move,
// delete and rename.
#pragma once

#include "fileops/dialogs.h"
#include "fileops/shell_file_op.h"
#include "platform/open_file.h"
#include "platform/ui_text.h"

namespace quillfen {

inline constexpr const char* kNoAssociationText = QF_TR_NOOP(
    "FileOps", "Unable to open file - no associated application exists for this extension");

// The row of the current file of the active list, or -1 (the header, a blank row).
int currentFileRow(const Workspace& ws);

FileStep openCurrentFile(const Workspace& ws, FileOpener& opener);
FileStep copyCurrentFile(Workspace& ws);
FileStep moveCurrentFile(Workspace& ws);
FileStep deleteCurrentFile(Workspace& ws);
FileStep renameCurrentFile(Workspace& ws, FileOpDialogs& dialogs, RenameForm& form);

} // namespace quillfen
