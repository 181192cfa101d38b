// Copy, move and delete of the marked files of the active list, each in one call of the
// file operation; the outcome asks, as a rule, for a new comparison.
#pragma once

#include "fileops/shell_file_op.h"

#include "platform/ui_text.h"

#include <string>

namespace quillfen {

inline constexpr const char* kNoFilesSelectedText =
    QF_TR_NOOP("FileOps", "No files are selected in the active list");

// Copy1Click, cmdCopyClick: BatchCopy(ws, ctx, sideTarget(ws, ws.otherSide()), true).
FileStep BatchCopy(Workspace& ws, FileOpsContext& ctx, const TargetDirectory& destination,
                   bool refreshAfter);
// Move1Click, cmdMoveClick: BatchMove(ws, ctx, sideTarget(ws, ws.otherSide())).
FileStep BatchMove(Workspace& ws, FileOpsContext& ctx, const TargetDirectory& destination);
// Delete1Click, cmdDeleteClick.
FileStep BatchDelete(Workspace& ws, FileOpsContext& ctx);

// The read-only test of colAttr.
bool isReadOnlyRow(const Workspace& ws, Side side, std::size_t row);
std::string readOnlyQuestion(const Workspace& ws, Side side, std::size_t row);

} // namespace quillfen
