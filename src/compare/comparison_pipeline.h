// The one comparison run of every caller: F5 and the start-up, Refresh Automatically and
// Swap Sides differ only by the choices named here. Its steps stay apart (check, begin,
// release, read, apply) so that the window can show the hourglass and suspend drawing
// between them; the read touches no workspace, so it can run on any thread.
#pragma once

#include "compare/changed_read.h"
#include "compare/compare.h"
#include "compare/workspace.h"
#include "platform/directory_changes.h"
#include "platform/directory_reader.h"
#include "platform/prompter.h"
#include "platform/ui_text.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillfen {

inline constexpr const char* kRefreshedText = QF_TR_NOOP("TfrmMain", "Refreshed");

enum class ComparisonKind {
    Fresh,   // F5, the display filter, the start-up, after a file command
    Refresh, // Refresh Automatically
    Swapped, // Swap Sides after a comparison
};

// What is read.
enum class RequestFrom {
    Highlighted,   // the lists' highlighted directories, the typed file patterns
    Listed,        // the directories and the file patterns the shown rows came from
    ListedSwapped, // those, each on the other side
};

// What becomes of the shown rows while the new ones are read.
enum class OldRows {
    ReleasedBeforeRead, // two comparisons never hold memory at once
    KeptUntilApplied,   // a read that fails leaves them as they were
};

// How the marks, the current rows and the top row come over to the new rows.
enum class ViewCarried {
    None,     // unmarked, first rows current, at the top, the left list active
    ByName,   // each mark and row follows its file's name on its own side
    Mirrored, // the same, each file having changed sides
};

// What the lists and the file patterns box holds afterwards.
enum class ListsAfter {
    Compared,         // the compared directories, opened; the file patterns read
    AsTheUserHasThem, // their open and highlighted directories and the typed text stay
};

enum class StatusAfter { Cleared, Refreshed };

struct ComparisonChoices {
    RequestFrom requestFrom = RequestFrom::Highlighted;
    OldRows oldRows = OldRows::ReleasedBeforeRead;
    ViewCarried view = ViewCarried::None;
    ListsAfter lists = ListsAfter::Compared;
    bool showsReading = true; // "Reading directories" (and the hourglass) while it reads
    StatusAfter status = StatusAfter::Cleared;
    // A side whose changes the watch could name is read again by those names alone.
    bool readsChangesOnly = false;
};

ComparisonChoices comparisonChoices(ComparisonKind kind);

// The request as `from` takes it from the workspace; the exclusions, the filter and the
// tolerance are always the ones in force.
CompareRequest comparisonRequest(RequestFrom from, const Workspace& ws);

// What is left to show once the new rows are in place.
struct ComparisonShown {
    int topRow = 0;
    // Why a side could not be read (its listing is empty); nothing for a side that was.
    PerSide<std::optional<Message>> unreadable;
    // The rows the new ones replaced, where the view was carried over from them: letting a
    // million entries go takes a while, which the caller may spend once the new rows show.
    Comparison replaced;
    std::vector<Message> messages() const; // left side first
};

class ComparisonPipeline {
public:
    ComparisonPipeline(ComparisonKind kind, const Workspace& ws);
    ComparisonPipeline(const ComparisonChoices& choices, CompareRequest request);

    const ComparisonChoices& choices() const { return choices_; }
    const CompareRequest& request() const { return request_; }
    bool releasesOldRows() const { return choices_.oldRows == OldRows::ReleasedBeforeRead; }

    // 1. Whether it can be read; the refusal to show when not.
    CompareCheck check(DirectoryReader& reader) const;
    // 2. The workspace as the read begins: the status, and the file patterns as they are
    // read when they are the typed ones.
    void begin(Workspace& ws);
    // 3. The shown rows let go, where the choices say so (the window resets its models
    // around this and the read).
    void release(Workspace& ws) const;
    // 3a. What the watch saw change since the shown rows were read, taken as the read
    // begins, where the choices read changes only: a side whose names tell all keeps its
    // shown listing for the read (a copy: the read needs no workspace). Otherwise the
    // sides are read whole.
    void changesSeen(const Workspace& ws, PerSide<ChangedNames> changes);
    // 4. Both sides read, paired and filtered: whole, or only what changed where
    // changesSeen kept a listing (shared by the copies of this pipeline, which the read only
    // reads). Touches no workspace.
    ComparisonRead read(DirectoryReader& reader) const;
    // 5. The new rows in place of the shown ones, the view carried over from the shown
    // rows at `shownTopRow`.
    ComparisonShown apply(Workspace& ws, ComparisonRead&& read, int shownTopRow) const;
    // The read failed: the status as it was before it began; the next refresh reads whole.
    void abandon(Workspace& ws) const;

private:
    ComparisonChoices choices_;
    CompareRequest request_;
    // What changesSeen kept, shared by the copies of the pipeline (the window's and the
    // reading thread's) and only read once kept.
    struct Kept {
        PerSide<std::optional<KeptListing>> listings;
        std::optional<std::vector<ComparisonRow>> rows;
    };
    std::shared_ptr<const Kept> kept_;
    std::optional<std::string> statusBefore_;
};

} // namespace quillfen
