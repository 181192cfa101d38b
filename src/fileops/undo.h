// Undo Last Operation: what the last copy, move, delete or synchronisation did is taken
// back file by file, the last first, each only while it is still as the operation left it.
#pragma once

#include "fileops/shell_file_op.h"
#include "platform/operation_record.h"
#include "platform/ui_text.h"
#include "platform/volume_trash.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quillfen {

inline constexpr const char* kUndoneText = QF_TR_NOOP("FileOps", "Operation undone");
inline constexpr const char* kPartlyUndoneText = QF_TR_NOOP("FileOps", "Operation partly undone");
inline constexpr const char* kChangedSinceText =
    QF_TR_NOOP("FileOps", "has changed since the operation and was left as it is");
inline constexpr const char* kReplacedPlainlyText =
    QF_TR_NOOP("FileOps", "could not be restored: it was replaced without a trash");
inline constexpr const char* kTrashGoneText =
    QF_TR_NOOP("FileOps", "could not be restored: it is no longer in the trash");
inline constexpr const char* kOccupiedText =
    QF_TR_NOOP("FileOps", "could not be restored: another file has its name now");
inline constexpr const char* kGoneText = QF_TR_NOOP("FileOps", "is no longer there");

struct UndoResult {
    std::size_t undone = 0;             // files put back as they were
    std::vector<std::string> leftAlone; // "path: why", one a file
};

UndoResult undoOperation(const OperationRecord& record, VolumeTrash& trash);

// The message that names the files left alone; empty when there are none.
std::string undoMessage(const UndoResult& result);

// Undo1Click: forgets the record at once and takes it back in its one busy step, which
// names what was left alone and compares again.
FileStep UndoLastOperation(Workspace& ws, OperationRecord& record, VolumeTrash& trash);

} // namespace quillfen
