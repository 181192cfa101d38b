// Undo Last Operation: what the last copy, move, delete, rename or synchronisation did is
// taken back file by file, the last first, each only while it is still as the operation
// left it, and nothing it takes back is destroyed: it goes to the trash.
#pragma once

#include "fileops/shell_file_op.h"
#include "platform/operation_record.h"
#include "platform/progress.h"
#include "platform/ui_text.h"
#include "platform/volume_trash.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quillfen {

inline constexpr const char* kUndoneText = QF_TR_NOOP("FileOps", "Operation undone");
inline constexpr const char* kPartlyUndoneText = QF_TR_NOOP("FileOps", "Operation partly undone");
inline constexpr const char* kNothingUndoneText = QF_TR_NOOP("FileOps", "Nothing was undone");
inline constexpr const char* kUndoCancelledText = QF_TR_NOOP("FileOps", "Undo cancelled");
inline constexpr const char* kNothingToUndoText = QF_TR_NOOP("FileOps", "Nothing to undo");
inline constexpr const char* kChangedSinceText =
    QF_TR_NOOP("FileOps", "has changed since the operation and was left as it is");
inline constexpr const char* kSourceGoneText =
    QF_TR_NOOP("FileOps", "was left as it is: the file it was copied from has changed or is gone");
inline constexpr const char* kReplacedPlainlyText =
    QF_TR_NOOP("FileOps", "could not be restored: it was replaced without a trash");
inline constexpr const char* kTrashGoneText =
    QF_TR_NOOP("FileOps", "could not be restored: it is no longer in the trash");
inline constexpr const char* kOccupiedText =
    QF_TR_NOOP("FileOps", "could not be restored: another file has its name now");
inline constexpr const char* kGoneText = QF_TR_NOOP("FileOps", "is no longer there");

// The commands Undo takes back, as its menu item names them.
enum class UndoKind { Copy, Move, Delete, Rename, Synchronize };

// "&Undo Copy of 3 Files", "&Undo Rename"; with nothing to undo "&Undo Last Operation".
std::string undoItemText(UndoKind kind, std::size_t files);

struct UndoResult {
    std::size_t undone = 0;             // files put back as they were
    std::vector<std::string> leftAlone; // "path: why", one a file
    bool cancelled = false;
    // What a Cancel left as the operation left it, in the record's order: still to undo.
    OperationRecord notReached;
};

// Takes the record back on the calling thread; `progress`, when given, hears of each file
// and its Cancel stops before the next file (or inside a copy back across volumes).
UndoResult undoOperation(const OperationRecord& record, VolumeTrash& trash,
                         Progress* progress = nullptr);

// The same on a worker thread while `waiter` (may be null) waits on the calling one.
UndoResult undoWhileWaiting(const OperationRecord& record, VolumeTrash& trash,
                            ProgressWaiter* waiter);

// The message that names the files left alone; empty when there are none.
std::string undoMessage(const UndoResult& result);
// The status text after it.
std::string undoStatus(const UndoResult& result);

// Undo1Click: forgets the record at once and takes it back in its one busy step under the
// context's progress, names what was left alone and compares again. What a Cancel left is
// the outcome's record, to be undone next. A Synchronize's `stateUndo`, when given, is
// forgotten with it and its stored state put back in `ctx.states` (after a Cancel it comes
// back in the outcome with the rest of the record).
FileStep UndoLastOperation(Workspace& ws, OperationRecord& record, VolumeTrash& trash,
                           std::optional<RememberedStateUndo>* stateUndo = nullptr);

} // namespace quillfen
