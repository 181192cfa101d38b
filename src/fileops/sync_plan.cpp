/*
 * Decides what a synchronisation does with the rows of a comparison, carries it out and works out
 * what to remember for the next one. planSynchronize reads the stored state of the directory pair,
 * planFromState weighs it against the two listings, and checkDeletions looks at the disk again
 * before a deletion may stand. runSyncPlan passes the plan to ShellFileOp and notes what was done
 * per planned row; stateAfter needs that result together with the same plan and workspace.
 * storeState writes the new state and returns what takeBackState needs to undo it.
 */
#include "fileops/sync_plan.h"

#include "compare/filespec.h"
#include "compare/paths.h"
#include "platform/ui_text.h"

#include <algorithm>
#include <array>
#include <set>
#include <span>
#include <unordered_set>

namespace quillfen {

namespace {

// The tests of each item, "here" being the active side and "there" the other; each names
// the side that holds the file to copy.
enum class SyncTest { MissingThere, NewerHere, MissingHere, NewerThere };

// Only the first `count` tests are in use. The unused places hold the enum's first value,
// MissingThere, and must not be run.
struct SyncTestSet {
    std::array<SyncTest, 4> tests;
    std::size_t count;
};

// Indexed by the item: 0 runs all four tests, 1 those for missing files, 2 those for newer ones.
constexpr std::array<SyncTestSet, 3> kItemTests = {{
    {{SyncTest::MissingThere, SyncTest::NewerHere, SyncTest::MissingHere, SyncTest::NewerThere}, 4},
    {{SyncTest::MissingThere, SyncTest::MissingHere}, 2},
    {{SyncTest::NewerHere, SyncTest::NewerThere}, 2},
}};

// The reason is told from the side in `from`, so the same value serves both directions.
struct Copy {
    Side from;
    SyncReason reason;
};

// The row's copy as the two directories alone decide it: the first test of the item that
// holds.
std::optional<Copy> copyOf(const Comparison& c, std::size_t row, int item, Side here) {
    // An item outside the table plans no copy instead of reading past its end.
    if (item < 0 || item >= int(kItemTests.size()))
        return std::nullopt;
    const Side there = other(here);
    const SyncTestSet& set = kItemTests[std::size_t(item)];
    for (const SyncTest t : std::span(set.tests.data(), set.count)) {
        switch (t) {
        case SyncTest::MissingThere:
            if (c.hasFile(here, row) && !c.hasFile(there, row))
                return Copy{here, SyncReason::OnlyHere};
            break;
        case SyncTest::NewerHere:
            if (sameMatchKey(c, row) && dateKeyGreater(c, row, here, there))
                return Copy{here, SyncReason::NewerHere};
            break;
        case SyncTest::MissingHere:
            // With the right side active and a file only on the left, this gives {Left, OnlyHere},
            // which reasonText words as "only on the left".
            if (c.hasFile(there, row) && !c.hasFile(here, row))
                return Copy{there, SyncReason::OnlyHere};
            break;
        case SyncTest::NewerThere:
            if (sameMatchKey(c, row) && dateKeyGreater(c, row, there, here))
                return Copy{there, SyncReason::NewerHere};
            break;
        }
    }
    return std::nullopt;
}

// The name a side's remembered entry of this row goes by: its own file's, or, where it
// has none, the other side's.
std::string_view rowName(const Comparison& c, std::size_t row, Side s) {
    return c.hasFile(s, row) ? c.nameAt(s, row) : c.nameAt(other(s), row);
}

// Null when nothing is remembered under that name. The pointer leads into the state's own map, so
// it holds only while that entry stays in place.
const RememberedFile* rememberedAt(const RememberedState& state, const Comparison& c,
                                   std::size_t row, Side s) {
    const auto& files = state.files[s];
    const auto it = files.find(std::string(rowName(c, row, s)));
    return it == files.end() ? nullptr : &it->second;
}

// The side's file is there and is still the one remembered.
bool unchangedSince(const RememberedState& state, const Comparison& c, std::size_t row, Side s) {
    const FileEntry* e = c.fileAt(s, row);
    const RememberedFile* r = rememberedAt(state, c, row, s);
    return e != nullptr && r != nullptr &&
           stillAsRemembered(*r, e->size, e->mtimeSeconds, c.tolerance);
}

// What the remembered state says of a row, whatever the item.
enum class Verdict { None, DeletedLeft, DeletedRight, ChangedBoth, ChangedLeft, ChangedRight };

// Tells a deletion from a new file, and a change from an old difference, by comparing each side
// with what was remembered of it. None means that memory has nothing to add and the item alone
// decides.
Verdict verdictOf(const RememberedState& state, const Comparison& c, std::size_t row) {
    // A deletion counts only if the side without the file has it remembered and the remaining file
    // is unchanged. If that file was changed since, the verdict is None, so the change is not
    // deleted along with it.
    for (const Side gone : kBothSides) {
        const Side kept = other(gone);
        if (!c.hasFile(gone, row) && c.hasFile(kept, row) &&
            rememberedAt(state, c, row, gone) != nullptr && unchangedSince(state, c, row, kept))
            return gone == Side::Left ? Verdict::DeletedLeft : Verdict::DeletedRight;
    }
    if (!c.hasFile(Side::Left, row) || !c.hasFile(Side::Right, row))
        return Verdict::None;
    // With a side not remembered, nothing tells which of the two files changed.
    for (const Side s : kBothSides)
        if (rememberedAt(state, c, row, s) == nullptr)
            return Verdict::None;
    const bool leftSame = unchangedSince(state, c, row, Side::Left);
    const bool rightSame = unchangedSince(state, c, row, Side::Right);
    // If the left file is still as remembered and the right one is not, the right one changed.
    if (leftSame != rightSame)
        return leftSame ? Verdict::ChangedRight : Verdict::ChangedLeft;
    // Both changed: a conflict unless both became the same.
    return !leftSame && (differentSizeRaw(c, row) || differentDateKey(c, row))
               ? Verdict::ChangedBoth
               : Verdict::None;
}

// Returns nothing in each case where no usable state is found, and the plan then rests on the two
// directories alone. `problem` is set only when a stored state exists but cannot be read or
// decoded.
std::optional<RememberedState> readRemembered(const Workspace& ws, StateStore* store,
                                              std::string& problem) {
    const std::string left = sideDirectory(ws, Side::Left), right = sideDirectory(ws, Side::Right);
    const std::string name = stateFileName(left, right);
    if (store == nullptr)
        return std::nullopt;
    std::string bytes;
    if (const std::error_code e = store->read(name, bytes)) {
        // A pair with no stored state yet, as before its first synchronisation, is nothing to
        // report.
        if (e != std::errc::no_such_file_or_directory)
            problem = store->pathOf(name) + ": " + e.message();
        return std::nullopt;
    }
    std::string why;
    std::optional<RememberedState> state = decodeState(bytes, why);
    if (!state) {
        problem = store->pathOf(name) + ": " + why;
        return std::nullopt;
    }
    // Another pair whose paths hash alike is no state of this one.
    if (state->directories[Side::Left] != left || state->directories[Side::Right] != right)
        return std::nullopt;
    return state;
}

// For each deletion, what the side the file went from holds of its name now: the listing
// shows files only, and a file may have appeared since it was read.
void checkDeletions(SyncPlan& plan, const Workspace& ws, DirectoryReader& reader) {
    const Comparison& c = ws.comparison;
    for (const Side gone : kBothSides) {
        // std::less<> lets these sets be searched with a string_view, without building a string
        // for each lookup.
        std::set<std::string, std::less<>> names;
        // A planned deletion names the side that still has the file, so the place to look again is
        // the opposite one. The name looked for is that of the remaining file.
        for (const PlannedRow& p : plan.rows)
            if (p.action == SyncAction::Delete && p.side == other(gone))
                names.emplace(c.nameAt(p.side, p.row));
        if (names.empty())
            continue;
        std::set<std::string, std::less<>> appeared, notFiles;
        const std::string dir = sideDirectory(ws, gone);
        const std::error_code e = reader.list(
            dir, [&](std::string_view n) { return names.contains(n); },
            [&](const DirectoryEntry& d) {
                (d.kind == EntryKind::RegularFile || d.kind == EntryKind::Dangling ? appeared
                                                                                   : notFiles)
                    .emplace(d.name);
            });
        // A listing passes over directories without a look.
        for (const std::string& n : names)
            if (FileIdentity id; !reader.identify(joinPath(dir, n), id))
                notFiles.insert(n);
        for (PlannedRow& p : plan.rows) {
            if (p.action != SyncAction::Delete || p.side != other(gone))
                continue;
            const std::string_view n = c.nameAt(p.side, p.row);
            // A directory that cannot be read now leaves nothing to be sure of.
            if (e || notFiles.contains(n) || appeared.contains(n)) {
                // As a conflict the row is no longer picked up by runSyncPlan, so the remaining
                // file stays.
                p.action = SyncAction::Conflict;
                p.reason =
                    e || notFiles.contains(n) ? SyncReason::NoFileThere : SyncReason::AppearedThere;
                // Keeping the row makes stateAfter carry its old entries over, so the deletion can
                // be recognised again next time.
                plan.keptRows.push_back(p.row);
            }
        }
    }
    // planFromState adds its rows in ascending order, but those added here come after them.
    // stateAfter searches the list with binary_search, which needs it sorted.
    std::sort(plan.keptRows.begin(), plan.keptRows.end());
}

// `planned` receives the index in plan.rows of each file, in step with the returned list. That is
// how runSyncPlan leads an outcome back to its row, so it must start empty.
std::vector<SourceFile> filesOf(const Workspace& ws, const SyncPlan& plan, SyncAction action,
                                Side side, const TargetDirectory& to,
                                std::vector<std::size_t>& planned) {
    std::vector<SourceFile> files;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const PlannedRow& p = plan.rows[i];
        if (p.action == action && p.side == side) {
            files.push_back(sourceFileAt(ws, side, p.row, to));
            planned.push_back(i);
        }
    }
    return files;
}

std::string nameOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

RememberedFile rememberedOf(const FileEntry& e) {
    return {e.size, e.mtimeSeconds, e.mtimeNanoseconds};
}

} // namespace

std::size_t SyncPlan::count(SyncAction action, Side side) const {
    return std::size_t(std::count_if(rows.begin(), rows.end(), [&](const PlannedRow& p) {
        return p.action == action && p.side == side;
    }));
}

std::size_t SyncPlan::count(SyncAction action) const {
    return count(action, Side::Left) + count(action, Side::Right);
}

// Works from the workspace and the given state alone, without touching the disk. It adds at most
// one entry per row, which stateAfter relies on, and the remembered state moves into the plan
// because stateAfter needs it again.
SyncPlan planFromState(const Workspace& ws, int itemIndex,
                       std::optional<RememberedState> remembered) {
    SyncPlan plan;
    plan.itemIndex = itemIndex;
    plan.stateName = stateFileName(sideDirectory(ws, Side::Left), sideDirectory(ws, Side::Right));
    plan.remembered = std::move(remembered);
    const Comparison& c = ws.comparison;
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        // Two opinions on each row: what the item would copy going by the files as they are now,
        // and what memory says happened since the last run. The rest of the loop settles the two.
        const std::optional<Copy> copy = copyOf(c, row, itemIndex, ws.activeSide);
        const Verdict verdict =
            plan.remembered ? verdictOf(*plan.remembered, c, row) : Verdict::None;
        // A file changed on one side goes over the other; never the other way, which would
        // undo the change (an older copy put back from a backup is older, yet the newer).
        const std::optional<Side> changed =
            verdict == Verdict::ChangedLeft    ? std::optional(Side::Left)
            : verdict == Verdict::ChangedRight ? std::optional(Side::Right)
                                               : std::nullopt;
        // If the left file changed but the right one has the later date, the item would copy right
        // to left. The row becomes a conflict on the left side instead, and its memory is kept.
        if (changed && copy && copy->from != *changed) {
            plan.keptRows.push_back(row);
            plan.rows.push_back({row, SyncAction::Conflict, *changed, SyncReason::OlderChange});
            continue;
        }
        // Memory either has nothing to say or does not contradict the item, so the item's copy, if
        // there is one, goes ahead.
        if (verdict == Verdict::None || changed) {
            if (copy)
                plan.rows.push_back({row, SyncAction::Copy, copy->from, copy->reason});
            continue;
        }
        // What is remembered of a row is kept until the row is acted on.
        if (verdict == Verdict::ChangedBoth) {
            // Kept even when the item does not show it, so that a later run still finds the
            // conflict.
            plan.keptRows.push_back(row);
            // Shown where the item looks at files on both sides: newer files.
            if (itemIndex != kMissingOnly)
                plan.rows.push_back(
                    {row, SyncAction::Conflict, Side::Left, SyncReason::ChangedBoth});
        } else if (copy) {
            // Only where the item would have copied the file back over its deletion.
            plan.rows.push_back({row, SyncAction::Delete, copy->from, SyncReason::DeletedThere});
        } else {
            // The item copies nothing on this row, so the deletion is not passed on either. Its
            // memory stays for a run with an item that does.
            plan.keptRows.push_back(row);
        }
    }
    return plan;
}

// The look at the disk comes last because it can only be made for deletions already planned, and
// it may turn them into conflicts.
SyncPlan planSynchronize(const Workspace& ws, int itemIndex, StateStore* store,
                         DirectoryReader& reader) {
    std::string problem;
    SyncPlan plan = planFromState(ws, itemIndex, readRemembered(ws, store, problem));
    plan.stateProblem = std::move(problem);
    checkDeletions(plan, ws, reader);
    return plan;
}

// `side` is the side of the plan entry. For a deletion that is the side still holding the file, so
// DeletedThere with Left reads "deleted on the right since the last synchronisation".
std::string reasonText(SyncReason reason, Side side) {
    const std::string here = side == Side::Left ? "left" : "right";
    const std::string there = side == Side::Left ? "right" : "left";
    switch (reason) {
    case SyncReason::OnlyHere:
        return "only on the " + here;
    case SyncReason::NewerHere:
        return "newer on the " + here;
    case SyncReason::DeletedThere:
        return "deleted on the " + there + " since the last synchronisation";
    case SyncReason::ChangedBoth:
        return "changed on both sides since the last synchronisation";
    case SyncReason::OlderChange:
        return "changed on the " + here + " since the last synchronisation, but older than the " +
               there + ", which would go over it";
    case SyncReason::NoFileThere:
        return "deleted on the " + there + " since the last synchronisation, but the " + there +
               " holds something else of that name now, or cannot be read";
    case SyncReason::AppearedThere:
        return "deleted on the " + there +
               " since the last synchronisation, but a file of that name has appeared there "
               "since the comparison";
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

// Earlier marks are dropped so that the marks show this plan alone. Conflicts stay unmarked, as
// nothing will be done to them.
void markPlan(Workspace& ws, const SyncPlan& plan) {
    Comparison& c = ws.comparison;
    for (ComparisonRow& row : c.rows)
        row.mark = {false, false};
    for (const PlannedRow& p : plan.rows)
        if (p.action != SyncAction::Conflict)
            c.setMark(p.side, p.row, true);
}

// Copies run before deletions, and for each of them the active side's files come first. A failed
// step does not stop the later ones; a cancelled one does.
SyncRunResult runSyncPlan(FileOpsContext& ctx, const Workspace& ws, const SyncPlan& plan) {
    SyncRunResult run;
    // One place per plan entry, in the same order. A place left empty means that the entry was not
    // carried out, and stateAfter reads it that way.
    run.rowDone.resize(plan.rows.size());
    const Side r = ws.activeSide, s = ws.otherSide();
    const TargetDirectory toS = sideTarget(ws, s), toR = sideTarget(ws, r);
    // Every list first, so that the first copy is not copied back by the second.
    struct Step {
        FileOp op;
        TargetDirectory to;
        std::vector<std::size_t> planned;
        std::vector<SourceFile> files;
    };
    std::array<Step, 4> steps{Step{FileOp::Copy, toS, {}, {}}, Step{FileOp::Copy, toR, {}, {}},
                              Step{FileOp::Delete, {}, {}, {}}, Step{FileOp::Delete, {}, {}, {}}};
    // If entries 0 and 2 copy from the active side and entry 1 from the other, `planned` is {0, 2}
    // here and {1} in the next step.
    steps[0].files = filesOf(ws, plan, SyncAction::Copy, r, toS, steps[0].planned);
    steps[1].files = filesOf(ws, plan, SyncAction::Copy, s, toR, steps[1].planned);
    steps[2].files = filesOf(ws, plan, SyncAction::Delete, r, {}, steps[2].planned);
    steps[3].files = filesOf(ws, plan, SyncAction::Delete, s, {}, steps[3].planned);
    for (Step& step : steps) {
        // ShellFileOp reports an empty list as not ok, which would make the whole run look failed.
        if (step.files.empty())
            continue;
        // Steps that still had files after a cancel make the run incomplete. Their entries stay
        // empty in rowDone, so their old memory is kept.
        if (run.cancelled) {
            run.ok = false;
            continue;
        }
        ShellFileOpResult result = ShellFileOp(ctx, step.files, step.to, step.op);
        for (Message& m : result.messages)
            run.messages.push_back(std::move(m));
        for (DoneFile& d : result.done)
            run.done.push_back(std::move(d));
        run.ok = result.ok && run.ok;
        run.cancelled = run.cancelled || result.cancelled;
        // Outcomes come in the order of the sources, so outcome i belongs to plan entry
        // planned[i]. With {0, 2}, the second outcome is stored in rowDone[2].
        for (std::size_t i = 0; i < result.files.size() && i < step.planned.size(); ++i) {
            const FileOutcome& f = result.files[i];
            // An outcome of Done without a record of the file is not enough, because stateAfter
            // takes the new size and time from that record.
            if (f.outcome == Outcome::Done && f.done)
                run.rowDone[step.planned[i]] = f.done;
            else if (f.outcome == Outcome::Refused || f.outcome == Outcome::Failed)
                run.failures.push_back({f.shown, reasonOf(f)});
            else if (f.outcome == Outcome::Skipped)
                run.failures.push_back({f.shown.empty() ? step.files[i].path : f.shown,
                                        "not copied: the file it would replace cannot be kept "
                                        "in the trash"});
        }
    }
    return run;
}

// Builds the next state from three sources: old entries of files this run did not see, old entries
// of rows left undecided or undone, and the present stamps of all other rows. It describes the
// directories after the run although the comparison still shows them as they were before.
RememberedState stateAfter(const Workspace& ws, const SyncPlan& plan, const SyncRunResult& run) {
    const Comparison& c = ws.comparison;
    RememberedState next;
    for (const Side s : kBothSides)
        next.directories[s] = sideDirectory(ws, s);
    // Stands in when nothing was remembered. It must live as long as `old`, which may refer to it.
    const RememberedState none;
    const RememberedState& old = plan.remembered ? *plan.remembered : none;

    // The names this run saw on a row, and those its listing held at all.
    PerSide<std::unordered_set<std::string_view>> onRows, listed;
    // A file on one side enters its name for both sides, because the side without it looks up its
    // memory under that same name.
    for (std::size_t row = 0; row < c.rows.size(); ++row)
        for (const Side s : kBothSides)
            if (c.hasFile(Side::Left, row) || c.hasFile(Side::Right, row))
                onRows[s].insert(rowName(c, row, s));
    for (const Side s : kBothSides)
        for (std::size_t i = 0; i < c.side(s).size(); ++i)
            listed[s].insert(c.side(s).name(i));
    // An entry the run did not see stays: a file the file patterns, the exclusions or
    // the filter left out. One that would have been listed, and is on neither side, is gone.
    const FileSpecMatcher matcher(ws.listedFileSpec.empty() ? kDefaultFileSpec : ws.listedFileSpec,
                                  ws.listedExclusions);
    // Suppose neither listing holds a.txt or b.bak, and the patterns take a.txt but not b.bak. The
    // entry for a.txt is dropped, as it would have been listed if it were there, while b.bak
    // stays, since its absence proves nothing.
    for (const Side s : kBothSides)
        for (const auto& [name, f] : old.files[s])
            if (!onRows[s].contains(name) &&
                (!matcher.matches(name) || listed[Side::Left].contains(name) ||
                 listed[Side::Right].contains(name)))
                next.files[s].emplace(name, f);

    // Carries over what was known of the row, or nothing if it was not remembered. emplace leaves
    // an entry alone that is already there.
    const auto keepOld = [&](std::size_t row) {
        for (const Side s : kBothSides)
            if (const RememberedFile* f = rememberedAt(old, c, row, s))
                next.files[s].emplace(std::string(rowName(c, row, s)), *f);
    };
    // Two tables in parallel, so that the loop below finds the plan entry of a row and its result
    // without searching. Null means that nothing was planned for the row.
    std::vector<const PlannedRow*> planOf(c.rows.size(), nullptr);
    std::vector<const std::optional<DoneFile>*> doneOf(c.rows.size(), nullptr);
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        planOf[plan.rows[i].row] = &plan.rows[i];
        doneOf[plan.rows[i].row] = &run.rowDone[i];
    }
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        // Tested before the plan entry, since a conflict can stand in both lists and must keep its
        // old memory.
        if (std::binary_search(plan.keptRows.begin(), plan.keptRows.end(), row)) {
            keepOld(row);
            continue;
        }
        const PlannedRow* p = planOf[row];
        // Covers conflicts as well as files that failed, were refused or skipped, or were not
        // reached after a cancel. Storing their present stamps would make an unfinished change
        // look settled.
        if (p != nullptr && !doneOf[row]->has_value()) {
            keepOld(row); // tried again next time
            continue;
        }
        // The comparison still lists the deleted file, so without this the loop below would
        // remember it as present.
        if (p != nullptr && p->action == SyncAction::Delete)
            continue; // on neither side now
        // Rows with nothing planned are recorded too, which is how files seen for the first time
        // enter the memory.
        for (const Side s : kBothSides)
            if (const FileEntry* e = c.fileAt(s, row))
                next.files[s].insert_or_assign(std::string(c.nameAt(s, row)), rememberedOf(*e));
        if (p != nullptr && p->action == SyncAction::Copy) {
            // What the volume stored for the copy, which may keep its time more coarsely.
            const DoneFile& d = **doneOf[row];
            const Side to = other(p->side);
            // The loop above has just stored the replaced file under its listed name. That entry
            // goes first, since the copy may bear another name and would otherwise leave two
            // entries for one file.
            if (c.hasFile(to, row))
                next.files[to].erase(std::string(c.nameAt(to, row)));
            next.files[to].insert_or_assign(
                nameOfPath(d.path),
                RememberedFile{d.after.size, d.after.mtimeSeconds, d.after.mtimeNanoseconds});
        }
    }
    return next;
}

// Returns what Undo needs, or nothing with `error` set when the write fails.
std::optional<RememberedStateUndo> storeState(StateStore& store, const SyncPlan& plan,
                                              const RememberedState& state, std::string& error) {
    RememberedStateUndo undo;
    undo.name = plan.stateName;
    std::string before;
    const std::error_code readError = store.read(plan.stateName, before);
    // Left empty when nothing could be read, and takeBackState then removes the state instead of
    // restoring one.
    if (!readError)
        undo.before = std::move(before);
    // Kept so that takeBackState can tell whether the stored state is still the one written here.
    undo.written = encodeState(state);
    if (const std::error_code e = store.write(plan.stateName, undo.written)) {
        error = fillText(uiText("FileOps", "The state of this synchronisation could not be "
                                           "remembered\n%1: %2"),
                         {store.pathOf(plan.stateName), e.message()});
        // The old state no longer says what both sides hold: better none than a wrong one.
        store.remove(plan.stateName);
        return std::nullopt;
    }
    return undo;
}

// `everythingBack` tells whether the files themselves were all put back, for only then does the
// earlier state describe them again.
void takeBackState(StateStore& store, const RememberedStateUndo& undo, bool everythingBack) {
    std::string now;
    // A state that differs from what was written belongs to a later synchronisation and must stay.
    if (store.read(undo.name, now) || now != undo.written)
        return;
    // With files only partly put back, or no earlier state, the entry is removed, and the next run
    // decides from the two directories alone.
    if (everythingBack && undo.before)
        store.write(undo.name, *undo.before);
    else
        store.remove(undo.name);
}

} // namespace quillfen
