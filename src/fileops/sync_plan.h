// The plan of a Synchronize: what each row gets (a copy, a deletion to the trash, or
// nothing because it is a conflict) and why, from the item chosen in TfrmSynch and what is
// remembered of the pair; its run; and the state it leaves to remember. The window's
// Synchronize and `quillfen --sync` share it.
#pragma once

#include "fileops/shell_file_op.h"
#include "fileops/sync_state.h"
#include "platform/state_store.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quillfen {

// grpFiles items.
inline constexpr int kMissingAndNewer = 0;
inline constexpr int kMissingOnly = 1;
inline constexpr int kNewerOnly = 2;

enum class SyncAction { Copy, Delete, Conflict };

enum class SyncReason {
    OnlyHere,      // copied: on this side only
    NewerHere,     // copied: newer on this side
    DeletedThere,  // deleted here: gone from the other side since the last synchronisation
    ChangedBoth,   // conflict: both files changed since the last synchronisation
    OlderChange,   // conflict: changed here only, but older than the other side's file
    NoFileThere,   // conflict: the other side holds something else of that name now
    AppearedThere, // conflict: a file of that name appeared there since the comparison
};

struct PlannedRow {
    std::size_t row = 0;
    SyncAction action = SyncAction::Copy;
    Side side = Side::Left; // copied from, deleted on; for a conflict the side named
    SyncReason reason = SyncReason::OnlyHere;
};

struct SyncPlan {
    int itemIndex = kMissingAndNewer;
    std::vector<PlannedRow> rows; // in row order
    // Rows whose remembered entries this run keeps as they were, whatever it does: a
    // conflict, or what the remembered state says of a row the item does not act on.
    std::vector<std::size_t> keptRows;
    std::optional<RememberedState> remembered; // none: the two directories alone decide
    std::string stateName;                     // the pair's file in the state store
    std::string stateProblem; // why the stored state could not be read; empty when none

    std::size_t count(SyncAction action, Side side) const;
    std::size_t count(SyncAction action) const;
};

// Decides each row from the item and what is remembered (none: the two directories
// alone, exactly as without a state).
SyncPlan planFromState(const Workspace& ws, int itemIndex,
                       std::optional<RememberedState> remembered);

// Reads the pair's remembered state (none without a store, or with no file for the pair)
// and decides each row. `reader` looks again, in the directory a deletion would leave a
// file missing from, for what now holds its name.
SyncPlan planSynchronize(const Workspace& ws, int itemIndex, StateStore* store,
                         DirectoryReader& reader);

// The reason a dry run gives for a row (the command line's own English).
std::string reasonText(SyncReason reason, Side side);

// Clears every mark, then marks each copy on the side it is copied from and each deletion
// on the side it is deleted from. Conflicts are not marked: nothing is done to them.
void markPlan(Workspace& ws, const SyncPlan& plan);

struct SyncRunResult {
    bool ok = true;
    bool cancelled = false;
    std::vector<Message> messages;                // the engine's, each operation's failures in one
    OperationRecord done;                         // for Undo: copies first, then the deletions
    std::vector<FileFailure> failures;            // each file refused, failed or skipped, in order
    std::vector<std::optional<DoneFile>> rowDone; // one per planned row: what was done
};

// Copies from the active side, then from the other, then the deletions on the active side
// and on the other, each list built before the first runs. One Cancel ends it.
SyncRunResult runSyncPlan(FileOpsContext& ctx, const Workspace& ws, const SyncPlan& plan);

// What both sides hold after the run, as the listing and the engine saw it: a file the
// run did not finish, and a kept row, keep their remembered entries, so they are tried
// again; files the listing could not see keep theirs.
RememberedState stateAfter(const Workspace& ws, const SyncPlan& plan, const SyncRunResult& run);

// Stores the state; what Undo needs to put the old one back, or nothing with `error` set.
std::optional<RememberedStateUndo> storeState(StateStore& store, const SyncPlan& plan,
                                              const RememberedState& state, std::string& error);

// Undo's end of a Synchronize: the state as it was before it, when everything came back;
// no state at all when only some did (the two directories alone then decide, and nothing
// is offered for deletion); nothing when another run has stored a state since.
void takeBackState(StateStore& store, const RememberedStateUndo& undo, bool everythingBack);

} // namespace quillfen
