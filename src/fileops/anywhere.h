// Copy Anywhere and Move Anywhere: the batch copy and move to a directory the user picks.
#pragma once

#include "fileops/dialogs.h"
#include "fileops/shell_file_op.h"

namespace quillfen {

FileStep copyAnywhere(Workspace& ws, FileOpsContext& ctx, FileOpDialogs& dialogs);
FileStep moveAnywhere(Workspace& ws, FileOpsContext& ctx, FileOpDialogs& dialogs);

} // namespace quillfen
