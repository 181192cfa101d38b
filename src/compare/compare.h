// The comparison run's parts: check the two directories, read both sides into a new
// comparison without touching the workspace, and apply it to the workspace (rows,
// histories, totals, status). compare/comparison_pipeline.h puts them together for every
// caller; CompareDirectories runs it for callers without a window.
#pragma once

#include "compare/filespec.h"
#include "compare/scan.h"
#include "compare/workspace.h"
#include "platform/directory_reader.h"
#include "platform/prompter.h"

#include "platform/ui_text.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <system_error>
#include <vector>

namespace quillfen {

inline constexpr const char* kSameDirectoryText =
    QF_TR_NOOP("Compare", "You cannot select the same directory on both sides");
inline constexpr const char* kReadingDirectoriesText = QF_TR_NOOP("Compare", "Reading directories");

// What a comparison reads, taken from the workspace when it starts.
struct CompareRequest {
    PerSide<std::string> directories;
    std::string fileSpec; // never empty: "*.*" for an empty text
    std::string exclusions;
    DisplayFilter filter = DisplayFilter::AllFiles;
    TimeTolerance tolerance = TimeTolerance::Exact;
    TimeZone timeZone{};     // the dates' local time
    unsigned usableCpus = 1; // what the sort and the dates of each side may use
};

// The highlighted directories and the typed file patterns.
CompareRequest compareRequest(const Workspace& ws);

enum class CompareOutcome { Compared, SameDirectory, CannotOpen };

// Whether the request can be read (Compared: go on); when not, the message that says why.
struct CompareCheck {
    CompareOutcome outcome = CompareOutcome::Compared;
    std::optional<Message> refusal;
};

// The same directory on both sides (by text or by identity) is refused with a warning; a
// directory that cannot be opened with the error the handlers show.
CompareCheck checkDirectories(const CompareRequest& request, DirectoryReader& reader);

// The workspace before the read: the file patterns as they are read, the status text.
void startReading(Workspace& ws, const CompareRequest& request);

// Both sides read, paired and filtered, not yet shown.
struct ComparisonRead {
    CompareRequest request;
    Comparison comparison;
    PerSide<std::optional<FileIdentity>> identities;
    // Why a side could not be read; its listing is then empty.
    PerSide<std::error_code> errors;
    PerSide<std::uint64_t> excludedFiles{0, 0};
};

// Reads both sides at once, one thread each. Throws what a side's read throws.
ComparisonRead readDirectories(const CompareRequest& request, DirectoryReader& reader);

// The two sides of one read take turns at reordering their listings into key order: a
// reorder holds most of a listing twice for a moment, and beside the other side's reorder
// or sort those moments would add up, so that the peak of a read would depend on how the
// two happen to meet. The sorts, which hold much less, run side by side; a reorder runs
// alone, on the threads of both sides.
class SortTurns {
public:
    explicit SortTurns(unsigned usableCpus);
    // sort(threads), beside the other side's sort but never beside its reorder.
    template <class Sort> auto sorting(const Sort& sort) {
        const std::shared_lock lock(mutex_);
        return sort(sortThreads_);
    }
    // reorder(threads), once the other side neither sorts nor reorders.
    template <class Reorder> void reordering(const Reorder& reorder) {
        const std::lock_guard lock(mutex_);
        reorder(2 * sortThreads_);
    }

private:
    std::shared_mutex mutex_;
    unsigned sortThreads_;
};

// One side read whole, in match-key order, its dates in the request's zone and its sort on
// the threads its CPUs allow (in `turns` where the other side is read beside it);
// empty, with the error, when it could not be read fully.
ScanResult readSideWhole(DirectoryReader& reader, const std::string& directory,
                         const FileSpecMatcher& matcher, const CompareRequest& request,
                         SortTurns* turns = nullptr);
// Both sides, each by `readSide` (a listing in match-key order, put in order in the turns
// given) on a thread of its own, then paired (by `pair` where it gives rows, else by
// pairSides) and filtered. Throws what a side's read throws.
using RowsOf =
    std::function<std::optional<std::vector<ComparisonRow>>(const PerSide<SideListing>&)>;
ComparisonRead readBothSides(const CompareRequest& request,
                             const std::function<ScanResult(Side, SortTurns&)>& readSide,
                             const RowsOf& pair = {});

// "Unable to read directory ..." for a side that could not be read.
std::optional<Message> unreadableMessage(const ComparisonRead& read, Side side);
// Those messages, left side first: shown once the new rows are.
std::vector<Message> readMessages(const ComparisonRead& read);

// The new comparison swapped into the workspace: the sides' directories and identities,
// totals, histories, current rows, the left list active and the status cleared.
void applyComparison(Workspace& ws, ComparisonRead&& read);

// The rows shown let go before the next comparison is read, so that two comparisons never
// hold memory at once: the workspace keeps its directories with no rows and no marks.
void releaseComparison(Workspace& ws);

// The whole run for callers without a window: the refusal through the prompter, a
// directory that cannot be opened thrown as UserError (changing nothing), the unreadable
// sides' messages through the prompter after the rows are applied.
CompareOutcome CompareDirectories(Workspace& ws, DirectoryReader& reader, Prompter& prompter);

} // namespace quillfen
