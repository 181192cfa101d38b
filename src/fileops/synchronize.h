// Synchronize: copy missing and/or newer files in both directions, after showing the
// chosen files as marks and asking. With what is remembered of the last synchronisation
// of the pair, a file deleted on one side since is offered for deletion on the other
// instead of being copied back, and a file changed on both sides is left as a conflict.
#pragma once

#include "fileops/dialogs.h"
#include "fileops/shell_file_op.h"
#include "fileops/sync_plan.h"

#include "platform/ui_text.h"

#include <string>

namespace quillfen {

inline constexpr const char* kSynchronizedText = QF_TR_NOOP("FileOps", "Synchronization complete");
inline constexpr const char* kSynchronizeFailedText =
    QF_TR_NOOP("FileOps", "Error synchronizing files");
inline constexpr const char* kSynchronizedWithConflictsText =
    QF_TR_NOOP("FileOps", "Synchronization complete; %1 conflicting files were left as they are");

// Clears every mark of both sides, then marks the rows the item chooses: a file missing
// on one side, or newer on one side, is marked on the side that holds it. The two
// directories alone decide.
void markSynchronizeRows(Workspace& ws, int itemIndex);
void clearAllMarks(Workspace& ws);

// The question, from the plan's counts and the two directories; without deletions and
// conflicts, the copies alone.
std::string synchronizeQuestion(const Workspace& ws, const SyncPlan& plan);

// Synchronize1Click, cmdSynchClick. The pair's state is read from and written to
// `ctx.states` (none: nothing is remembered).
FileStep SynchronizeDirs(Workspace& ws, FileOpsContext& ctx, FileOpDialogs& dialogs);

// The end of a run that was not cancelled: the state both sides are left in is stored;
// the message when it cannot be.
void rememberRun(FileOpsContext& ctx, const Workspace& ws, const SyncPlan& plan,
                 const SyncRunResult& run, FileCommandOutcome& out);

} // namespace quillfen
