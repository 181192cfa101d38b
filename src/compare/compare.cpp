/*
 * Takes a comparison request from the workspace, checks and reads its two directories, and puts
 * the result into the workspace. The request is a copy, so the reading functions need no
 * workspace, and a side may be read on a thread of its own. readBothSides relies on each side's
 * listing arriving in match-key order, because it pairs them as they stand. A directory that
 * cannot be read travels as an error code beside an empty listing, while an exception ends the
 * whole read. CompareDirectories chains the steps for callers without a window.
 */
#include "compare/compare.h"

#include "compare/comparison_pipeline.h"
#include "compare/history.h"
#include "compare/pairing.h"
#include "compare/scan.h"
#include "platform/user_error.h"

#include <exception>
#include <numeric>
#include <thread>

namespace quillfen {

CompareRequest compareRequest(const Workspace& ws) {
    CompareRequest r;
    r.directories = {ws.side(Side::Left).highlighted, ws.side(Side::Right).highlighted};
    r.fileSpec = ws.fileSpec.empty() ? "*.*" : ws.fileSpec;
    r.exclusions = ws.exclusions;
    r.filter = ws.filter;
    r.tolerance = ws.comparison.tolerance;
    r.timeZone = ws.formats.timeZone;
    r.usableCpus = ws.formats.usableCpus;
    return r;
}

CompareCheck checkDirectories(const CompareRequest& request, DirectoryReader& reader) {
    const std::string& dir1 = request.directories.left();
    const std::string& dir2 = request.directories.right();
    FileIdentity id1, id2;
    const std::error_code e1 = reader.identify(dir1, id1);
    const std::error_code e2 = reader.identify(dir2, id2);
    // Equal texts count as the same directory even when it cannot be opened, so this test comes
    // before the errors. The identities are compared only when both lookups succeeded, which also
    // catches two different paths leading to one directory.
    if (dir1 == dir2 || (!e1 && !e2 && id1 == id2))
        return {CompareOutcome::SameDirectory,
                Message{"Error", uiText("Compare", kSameDirectoryText), MessageIcon::Warning}};
    // One message covers both sides: when neither can be opened, the left directory and its error
    // are the ones named.
    if (e1 || e2)
        return {CompareOutcome::CannotOpen,
                Message{"Error",
                        fillText(uiText("Compare", "Unable to open directory %1\n%2"),
                                 {e1 ? dir1 : dir2, (e1 ? e1 : e2).message()}),
                        MessageIcon::Stop}};
    return {};
}

void startReading(Workspace& ws, const CompareRequest& request) {
    ws.fileSpec = request.fileSpec;
    ws.statusText = uiText("Compare", kReadingDirectoriesText);
}

// The count kept here is one side's share. If defaultSortThreads gives 2, each sort gets 2 threads
// and a reorder, which runs alone, gets 4.
SortTurns::SortTurns(unsigned usableCpus) : sortThreads_(defaultSortThreads(usableCpus)) {}

ScanResult readSideWhole(DirectoryReader& reader, const std::string& directory,
                         const FileSpecMatcher& matcher, const CompareRequest& request,
                         SortTurns* turns) {
    const unsigned threads = defaultSortThreads(request.usableCpus);
    ScanResult scan = ScanDirectory(reader, directory, matcher, request.timeZone, threads);
    if (scan.error) {
        scan.listing.clear(); // a partial listing would look complete
        scan.excludedFiles = 0;
    }
    // Kept in key order, the listing is read front to back by the pairing, the filter,
    // the totals and the reports, which all follow the rows.
    if (turns == nullptr) {
        // Without turns no other side is read beside this one, so the sort and the reorder follow
        // each other directly.
        scan.listing.reorder(sortByMatchKey(scan.listing, threads), threads);
        return scan;
    }
    // The lock is let go between the two steps, so the other side may reorder in that gap. That
    // does no harm, as `order` holds positions in this side's listing only.
    const std::vector<std::uint32_t> order =
        turns->sorting([&](unsigned t) { return sortByMatchKey(scan.listing, t); });
    turns->reordering([&](unsigned t) { scan.listing.reorder(order, t); });
    return scan;
}

ComparisonRead readBothSides(const CompareRequest& request,
                             const std::function<ScanResult(Side, SortTurns&)>& readSide,
                             const RowsOf& pair) {
    SortTurns turns(request.usableCpus);
    ScanResult left, right;
    std::exception_ptr rightFailure;
    {
        // One thread per side: the two directories are often on different disks.
        std::thread other([&] {
            // An exception leaving a thread's function would end the program, so it is kept here
            // and thrown again on the calling thread after the join.
            try {
                right = readSide(Side::Right, turns);
            } catch (...) {
                rightFailure = std::current_exception();
            }
        });
        try {
            left = readSide(Side::Left, turns);
        } catch (...) {
            // Destroying a thread that is still joinable ends the program, so the right side is
            // waited for before the left one's exception goes on. If both sides throw, the caller
            // sees the left one's.
            other.join();
            throw;
        }
        other.join();
    }
    // The join above makes `right` and `rightFailure` visible to this thread; neither may be read
    // before it.
    if (rightFailure)
        std::rethrow_exception(rightFailure);

    // The listings are already in match-key order, so the order handed to the pairing is simply 0,
    // 1, 2 and so on for the listing's size.
    auto inOrder = [](const SideListing& l) {
        std::vector<std::uint32_t> order(l.size());
        std::iota(order.begin(), order.end(), 0u);
        return order;
    };
    ComparisonRead read;
    read.request = request;
    Comparison& c = read.comparison;
    c.tolerance = request.tolerance;
    // Only the listings are moved out; the identities, errors and counts of `left` and `right` are
    // still read further down.
    c.side(Side::Left) = std::move(left.listing);
    c.side(Side::Right) = std::move(right.listing);
    std::optional<std::vector<ComparisonRow>> rows;
    // `pair` may be empty or may decline by returning nothing; the listings are then paired from
    // scratch.
    if (pair)
        rows = pair(c.listing);
    c.rows = rows ? std::move(*rows)
                  : pairSides(c.side(Side::Left), inOrder(c.side(Side::Left)), c.side(Side::Right),
                              inOrder(c.side(Side::Right)), defaultPairThreads(request.usableCpus));
    // The filter judges rows, so it runs after the pairing has filled them.
    ApplyDisplayFilter(c, request.filter);
    read.identities = {left.directory, right.directory};
    read.errors = {left.error, right.error};
    read.excludedFiles = {left.excludedFiles, right.excludedFiles};
    return read;
}

ComparisonRead readDirectories(const CompareRequest& request, DirectoryReader& reader) {
    // Both reading threads share this one matcher by reference. It outlives them because
    // readBothSides joins its thread before it returns or throws.
    const FileSpecMatcher matcher(request.fileSpec, request.exclusions);
    return readBothSides(request, [&](Side s, SortTurns& turns) {
        return readSideWhole(reader, request.directories[s], matcher, request, &turns);
    });
}

std::optional<Message> unreadableMessage(const ComparisonRead& read, Side side) {
    const std::error_code& err = read.errors[side];
    if (!err)
        return std::nullopt;
    return Message{"Error",
                   fillText(uiText("Compare", "Unable to read directory %1\n%2"),
                            {read.request.directories[side], err.message()}),
                   MessageIcon::Warning};
}

std::vector<Message> readMessages(const ComparisonRead& read) {
    std::vector<Message> messages;
    for (const Side s : kBothSides)
        if (std::optional<Message> m = unreadableMessage(read, s))
            messages.push_back(std::move(*m));
    return messages;
}

void applyComparison(Workspace& ws, ComparisonRead&& read) {
    // The rows and the directories they were read from move together.
    for (const Side s : kBothSides) {
        SideState& side = ws.side(s);
        // The highlighted and open directories are overwritten too; a run that must leave them as
        // the user has them saves them before this call and puts them back after it.
        side.openDirectory = side.listedDirectory = read.request.directories[s];
        side.highlighted = side.openDirectory;
        side.listedIdentity = read.identities[s];
        side.unreadable = bool(read.errors[s]);
        side.excludedFiles = read.excludedFiles[s];
    }
    // The new rows must be in place before the next loop, since countSide takes the totals from
    // the workspace's comparison.
    ws.comparison = std::move(read.comparison);
    for (const Side s : kBothSides) {
        ws.side(s).totals =
            countSide(ws.comparison, s, defaultPairThreads(read.request.usableCpus));
        addToHistory(ws.side(s).dirHistory, ws.side(s).openDirectory);
        ws.side(s).currentRow = 0;
    }
    // The listed values record what the shown rows were read with, apart from what the user types
    // later; a refresh or a swap takes its file patterns from there.
    ws.fileSpec = ws.listedFileSpec = read.request.fileSpec;
    ws.listedExclusions = read.request.exclusions;
    ws.listedFilter = read.request.filter;
    addToHistory(ws.fileSpecHistory, ws.fileSpec);
    // Empty exclusions are a normal choice and get no history entry. The file patterns need no
    // such test, because compareRequest turns an empty text into "*.*".
    if (!read.request.exclusions.empty())
        addToHistory(ws.exclusionHistory, read.request.exclusions);
    ws.statusText.clear();
    ws.activeSide = Side::Left;
    ws.compared = true;
    ws.readAbandoned = false;
}

void releaseComparison(Workspace& ws) {
    // The tolerance is the Options menu's, not the rows': the next request reads it here.
    const TimeTolerance tolerance = ws.comparison.tolerance;
    ws.comparison = Comparison{};
    ws.comparison.tolerance = tolerance;
    for (const Side s : kBothSides) {
        // Called once the comparison is empty, so the totals shown no longer count the old rows.
        ws.ShowSideTotals(s);
        ws.side(s).currentRow = 0;
        ws.side(s).excludedFiles = 0;
    }
}

CompareOutcome CompareDirectories(Workspace& ws, DirectoryReader& reader, Prompter& prompter) {
    // Nothing shows the rows here while the read runs: a read that fails leaves them with
    // the directories they came from.
    ComparisonChoices choices = comparisonChoices(ComparisonKind::Fresh);
    choices.oldRows = OldRows::KeptUntilApplied;
    ComparisonPipeline run(choices, comparisonRequest(choices.requestFrom, ws));
    const CompareCheck check = run.check(reader);
    // Thrown before begin has run, so the workspace is still untouched.
    if (check.outcome == CompareOutcome::CannotOpen)
        throw UserError(check.refusal->text);
    // The only refusal left here is the same directory on both sides, which is a message and a
    // return value, not an exception.
    if (check.refusal) {
        prompter.message(check.refusal->caption, check.refusal->text, check.refusal->icon);
        return check.outcome;
    }
    run.begin(ws);
    // Held outside the try block so that apply stays out of it: abandon answers a failed read, not
    // a failure while the rows are being replaced.
    std::optional<ComparisonRead> read;
    try {
        read.emplace(run.read(reader));
    } catch (...) {
        run.abandon(ws);
        throw;
    }
    // The top row is 0 because a Fresh run carries no view over and does not use it.
    const ComparisonShown shown = run.apply(ws, std::move(*read), 0);
    showMessages(prompter, shown.messages());
    return CompareOutcome::Compared;
}

} // namespace quillfen
