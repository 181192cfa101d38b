// Synchronize: copy missing and/or newer files in both directions, after showing the
// chosen files as marks and asking.
#pragma once

#include "fileops/dialogs.h"
#include "fileops/shell_file_op.h"

#include "platform/ui_text.h"

#include <string>

namespace quillfen {

inline constexpr const char* kSynchronizedText = QF_TR_NOOP("FileOps", "Synchronization complete");
inline constexpr const char* kSynchronizeFailedText =
    QF_TR_NOOP("FileOps", "Error synchronizing files");

// grpFiles items.
inline constexpr int kMissingAndNewer = 0;
inline constexpr int kMissingOnly = 1;
inline constexpr int kNewerOnly = 2;

// Clears every mark of both sides, then marks the rows the item chooses: a file missing
// on one side, or newer on one side, is marked on the side that holds it.
void markSynchronizeRows(Workspace& ws, int itemIndex);
void clearAllMarks(Workspace& ws);

// The question, from the marked counts (selCount) and the two directories.
std::string synchronizeQuestion(const Workspace& ws);

// Synchronize1Click, cmdSynchClick.
FileStep SynchronizeDirs(Workspace& ws, FileOpDialogs& dialogs);

} // namespace quillfen
