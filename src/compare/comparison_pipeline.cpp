/*
 * Runs a comparison in steps whose differences between callers come from one table of choices. The
 * request is fixed when the pipeline is built; begin, release and changesSeen prepare the run,
 * read makes a new comparison from the request and whatever changesSeen kept, and apply swaps it
 * in. apply saves what must survive before applyComparison overwrites it, and restores it
 * afterwards. When a read fails, abandon is called in place of apply.
 */
#include "compare/comparison_pipeline.h"

#include "compare/kept_view.h"

#include <optional>
#include <utility>

namespace quillfen {

namespace {

struct KindChoices {
    ComparisonKind kind;
    ComparisonChoices choices;
};

// A choice left out of an entry takes its default from ComparisonChoices, so only Refresh reads
// changes alone.
constexpr KindChoices kKinds[] = {
    {ComparisonKind::Fresh,
     {.requestFrom = RequestFrom::Highlighted,
      .oldRows = OldRows::ReleasedBeforeRead,
      .view = ViewCarried::None,
      .lists = ListsAfter::Compared,
      .showsReading = true,
      .status = StatusAfter::Cleared}},
    {ComparisonKind::Refresh,
     {.requestFrom = RequestFrom::Listed,
      .oldRows = OldRows::KeptUntilApplied,
      .view = ViewCarried::ByName,
      .lists = ListsAfter::AsTheUserHasThem,
      .showsReading = false,
      .status = StatusAfter::Refreshed,
      .readsChangesOnly = true}},
    {ComparisonKind::Swapped,
     {.requestFrom = RequestFrom::ListedSwapped,
      .oldRows = OldRows::KeptUntilApplied,
      .view = ViewCarried::Mirrored,
      .lists = ListsAfter::Compared,
      .showsReading = true,
      .status = StatusAfter::Cleared}},
};

// What a refresh leaves as the user has it.
struct UserLists {
    PerSide<std::pair<std::string, std::string>> lists; // open, highlighted
    std::string typedSpec;

    explicit UserLists(const Workspace& ws) : typedSpec(ws.fileSpec) {
        for (const Side s : kBothSides)
            lists[s] = {ws.side(s).openDirectory, ws.side(s).highlighted};
    }
    // Only the open and highlighted directories and the typed text go back. The listed directories
    // and patterns stay as applyComparison set them, since they describe the rows now shown.
    void restore(Workspace& ws) const {
        for (const Side s : kBothSides) {
            ws.side(s).openDirectory = lists[s].first;
            ws.side(s).highlighted = lists[s].second;
        }
        ws.fileSpec = typedSpec;
    }
};

} // namespace

ComparisonChoices comparisonChoices(ComparisonKind kind) {
    for (const KindChoices& k : kKinds)
        if (k.kind == kind)
            return k.choices;
    // A kind missing from the table gets the struct's defaults, which match the Fresh entry.
    return {};
}

CompareRequest comparisonRequest(RequestFrom from, const Workspace& ws) {
    // Exclusions, filter, tolerance, time zone and CPUs come from here for each kind of run;
    // below, only the directories and the file patterns are replaced.
    CompareRequest request = compareRequest(ws);
    if (from == RequestFrom::Highlighted)
        return request;
    const PerSide<std::string> listed{ws.side(Side::Left).listedDirectory,
                                      ws.side(Side::Right).listedDirectory};
    request.directories = listed;
    // With "/a" listed on the left and "/b" on the right, the request reads "/b" on the left and
    // "/a" on the right.
    if (from == RequestFrom::ListedSwapped)
        request.directories = {listed.right(), listed.left()};
    request.fileSpec = ws.listedFileSpec;
    return request;
}

std::vector<Message> ComparisonShown::messages() const {
    std::vector<Message> out;
    for (const Side s : kBothSides)
        if (unreadable[s])
            out.push_back(*unreadable[s]);
    return out;
}

// The request is taken from the workspace now, so typing or highlighting something else later does
// not alter this run.
ComparisonPipeline::ComparisonPipeline(ComparisonKind kind, const Workspace& ws)
    : ComparisonPipeline(comparisonChoices(kind),
                         comparisonRequest(comparisonChoices(kind).requestFrom, ws)) {}

ComparisonPipeline::ComparisonPipeline(const ComparisonChoices& choices, CompareRequest request)
    : choices_(choices), request_(std::move(request)) {}

CompareCheck ComparisonPipeline::check(DirectoryReader& reader) const {
    return checkDirectories(request_, reader);
}

void ComparisonPipeline::begin(Workspace& ws) {
    // Returning here leaves statusBefore_ empty, and abandon then leaves the status text alone.
    if (!choices_.showsReading)
        return;
    // Saved before startReading replaces it, so that abandon can put it back.
    statusBefore_ = ws.statusText;
    // The listed file patterns replace the typed text only once its rows are shown.
    const std::string typed = ws.fileSpec;
    startReading(ws, request_);
    if (choices_.requestFrom != RequestFrom::Highlighted)
        ws.fileSpec = typed;
}

void ComparisonPipeline::release(Workspace& ws) const {
    if (releasesOldRows())
        releaseComparison(ws);
}

void ComparisonPipeline::changesSeen(const Workspace& ws, PerSide<ChangedNames> changes) {
    // What an earlier call kept is dropped first, so each early return below leaves read to take
    // both sides whole.
    kept_.reset();
    if (!choices_.readsChangesOnly)
        return;
    auto kept = std::make_shared<Kept>();
    kept->listings = keptListings(ws, request_, std::move(changes));
    // One kept side is enough to go on: read takes that side by its names and the other one whole.
    if (!kept->listings.left() && !kept->listings.right())
        return;
    kept->rows = keptRows(ws, kept->listings);
    kept_ = std::move(kept);
}

ComparisonRead ComparisonPipeline::read(DirectoryReader& reader) const {
    if (!kept_)
        return readDirectories(request_, reader);
    // Copies of the kept listings, which share their entries with them: the read splices
    // its own.
    PerSide<std::optional<KeptListing>> kept = kept_->listings;
    const std::optional<std::vector<ComparisonRow>>& oldRows = kept_->rows;
    // Filled before the read starts, because each side's kept listing is moved into readSideAgain,
    // while the repair still needs the listings as they were.
    PerSide<SideListing> oldSides; // shared with the kept ones: no copy
    // Old rows exist only where both sides were kept, so both optionals hold a listing here.
    if (oldRows)
        for (const Side s : kBothSides)
            oldSides[s] = kept[s]->listing;
    // Each reading thread writes its own side's slot only, and the pairing looks at them after
    // both reads have ended.
    PerSide<std::optional<ListingEdits>> edits;
    const FileSpecMatcher matcher(request_.fileSpec, request_.exclusions);
    return readBothSides(
        request_,
        [&](Side s, SortTurns& turns) {
            const std::string& directory = request_.directories[s];
            if (kept[s])
                return readSideAgain(reader, directory, matcher, request_, std::move(*kept[s]),
                                     edits[s], &turns);
            return readSideWhole(reader, directory, matcher, request_, &turns);
        },
        [&](const PerSide<SideListing>& sides) -> std::optional<std::vector<ComparisonRow>> {
            // A side read whole has no edits to repair the old rows by. Returning nothing makes
            // readBothSides pair the two listings afresh.
            if (!oldRows || !edits.left() || !edits.right())
                return std::nullopt;
            return repairSides(*oldRows, {{&oldSides.left(), &oldSides.right()}},
                               {{&sides.left(), &sides.right()}},
                               {{&*edits.left(), &*edits.right()}},
                               defaultPairThreads(request_.usableCpus));
        });
}

ComparisonShown ComparisonPipeline::apply(Workspace& ws, ComparisonRead&& read,
                                          int shownTopRow) const {
    ComparisonShown shown;
    // The messages are made first, since `read` is moved away below and they need its errors and
    // directories.
    for (const Side s : kBothSides)
        shown.unreadable[s] = unreadableMessage(read, s);
    std::optional<UserLists> user;
    // Must come before applyComparison, which sets the lists and the file patterns to the compared
    // ones.
    if (choices_.lists == ListsAfter::AsTheUserHasThem)
        user.emplace(ws);
    if (choices_.view == ViewCarried::None) {
        applyComparison(ws, std::move(read));
    } else {
        // The view is taken while the workspace still holds the old rows, and restored only after
        // applyComparison, which makes the first rows current.
        KeptView kept = keepView(ws, shownTopRow);
        // The old rows hold the names the marks and the rows are carried by.
        Comparison old = std::exchange(ws.comparison, Comparison{});
        applyComparison(ws, std::move(read));
        // After a swap each file is on the other side, so the kept view changes sides before it is
        // matched with the new rows.
        if (choices_.view == ViewCarried::Mirrored)
            mirrorView(old, kept);
        shown.topRow = restoreView(ws, old, kept);
        shown.replaced = std::move(old);
    }
    if (user)
        user->restore(ws);
    // Set last, because applyComparison clears the status text.
    if (choices_.status == StatusAfter::Refreshed)
        ws.statusText = uiText("TfrmMain", kRefreshedText);
    return shown;
}

void ComparisonPipeline::abandon(Workspace& ws) const {
    // Stays set until a later applyComparison clears it.
    ws.readAbandoned = true;
    if (statusBefore_)
        ws.statusText = *statusBefore_;
}

} // namespace quillfen
