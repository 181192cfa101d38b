/*
 * Runs the window's Synchronize as a chain of steps and words its question. SynchronizeDirs takes
 * the item from the dialog, plans, and marks and counts the rows; the next step asks, and only a
 * Yes leads to the last one, which runs the plan, stores the new state and reports. The steps
 * share one plan through a pointer and hold the workspace by reference, so the workspace must
 * outlive them.
 */
#include "fileops/synchronize.h"

#include "compare/visible_text.h"
#include "platform/ui_text.h"

#include <memory>

namespace quillfen {

namespace {

constexpr std::size_t kListedConflicts = 10; // the question stays readable

void recount(Workspace& ws) {
    ws.ShowSideTotals(Side::Left);
    ws.ShowSideTotals(Side::Right);
}

// Written for a count of 0 as well, unlike deletionLine, so the question always shows both
// directions.
std::string countLine(const Workspace& ws, std::size_t count, Side from, Side to) {
    return fillText(uiText("FileOps", "%1 files\nFrom %2 To %3\n\n"),
                    {std::to_string(count), sideDirectory(ws, from), sideDirectory(ws, to)});
}

// `on` is the side that loses the files: the text names the other side as the one they are gone
// from, and `on` as the one they leave for the trash.
std::string deletionLine(const Workspace& ws, std::size_t count, Side on) {
    if (count == 0)
        return {};
    return fillText(uiText("FileOps", "%1 files deleted from %2 since the last "
                                      "synchronisation\nTo the trash from %3\n\n"),
                    {std::to_string(count), sideDirectory(ws, other(on)), sideDirectory(ws, on)});
}

std::string conflictLines(const Workspace& ws, const SyncPlan& plan) {
    const std::size_t count = plan.count(SyncAction::Conflict);
    if (count == 0)
        return {};
    std::string text =
        fillText(uiText("FileOps", "%1 files are left as they are, since copying or deleting "
                                   "them could undo a change made since the last "
                                   "synchronisation:"),
                 {std::to_string(count)});
    std::size_t listed = 0;
    for (const PlannedRow& p : plan.rows) {
        if (p.action != SyncAction::Conflict)
            continue;
        // The eleventh conflict ends the list, so exactly ten get no closing line. With 12
        // conflicts, ten names are followed by "... and 2 more".
        if (++listed > kListedConflicts) {
            (text += '\n') += fillText(uiText("FileOps", "... and %1 more"),
                                       {std::to_string(count - kListedConflicts)});
            break;
        }
        const Comparison& c = ws.comparison;
        // The side a conflict names may hold no file in this row; the name then comes from the
        // other side.
        const Side s = c.hasFile(p.side, p.row) ? p.side : other(p.side);
        (text += '\n') += visibleUtf8(c.nameAt(s, p.row));
    }
    return text + "\n\n";
}

} // namespace

void clearAllMarks(Workspace& ws) {
    for (ComparisonRow& row : ws.comparison.rows)
        row.mark = {false, false};
}

void markSynchronizeRows(Workspace& ws, int itemIndex) {
    markPlan(ws, planFromState(ws, itemIndex, std::nullopt));
}

std::string synchronizeQuestion(const Workspace& ws, const SyncPlan& plan) {
    const Side r = ws.activeSide, s = ws.otherSide();
    const std::string copies = countLine(ws, plan.count(SyncAction::Copy, r), r, s) +
                               countLine(ws, plan.count(SyncAction::Copy, s), s, r);
    // Each part is empty when its count is 0, which leaves the question with the copies alone.
    const std::string rest = deletionLine(ws, plan.count(SyncAction::Delete, r), r) +
                             deletionLine(ws, plan.count(SyncAction::Delete, s), s) +
                             conflictLines(ws, plan);
    return fillText(uiText("FileOps", "This process will copy: \n\n%1%2Do you want to proceed?"),
                    {copies, rest});
}

void rememberRun(FileOpsContext& ctx, const Workspace& ws, const SyncPlan& plan,
                 const SyncRunResult& run, FileCommandOutcome& out) {
    // A cancelled run stores nothing, so the earlier state stays. A run with failures is still
    // stored, since stateAfter keeps the old entries of files that were not finished.
    if (run.cancelled || ctx.states == nullptr)
        return;
    std::string error;
    out.stateUndo = storeState(*ctx.states, plan, stateAfter(ws, plan, run), error);
    if (!out.stateUndo)
        out.messages.push_back({"Error", error, MessageIcon::Warning});
}

FileStep SynchronizeDirs(Workspace& ws, FileOpsContext& ctx, FileOpDialogs& dialogs) {
    const SynchChoice choice = dialogs.showSynchronize();
    if (!choice.okPressed)
        return finished();
    // Shared and const, so that the plan the user agrees to is the very one that runs.
    auto plan = std::make_shared<const SyncPlan>(
        planSynchronize(ws, choice.itemIndex, ctx.states, ctx.reader));
    markPlan(ws, *plan);
    recount(ws);
    // The question is asked with the chosen files shown marked and counted.
    return thenStep(false, [&ws, plan](FileOpsContext& c) {
        if (!plan->stateProblem.empty())
            c.prompter.message(
                "Synchronize",
                fillText(uiText("FileOps",
                                "What was remembered of the last synchronisation of these "
                                "directories cannot be read, so the two directories alone "
                                "decide this time.\n%1"),
                         {plan->stateProblem}),
                MessageIcon::Warning);
        // Any answer but Yes takes the marks off again and brings the totals back in line with
        // them.
        if (c.prompter.ask("Confirm", synchronizeQuestion(ws, *plan)) != Answer::Yes) {
            clearAllMarks(ws);
            recount(ws);
            return finished();
        }
        ws.statusText = uiText("FileOps", "Copying files");
        return thenStep(true, [&ws, plan](FileOpsContext& busy) {
            SyncRunResult run = runSyncPlan(busy, ws, *plan);
            FileCommandOutcome out;
            // Must come before rememberRun, which may add its own warning to out.messages;
            // assigned later, the run's messages would overwrite it.
            out.messages = std::move(run.messages);
            out.done = run.done;
            rememberRun(busy, ws, *plan, run, out);
            out.compareAgain = true;
            const std::size_t conflicts = plan->count(SyncAction::Conflict);
            // A failure outranks conflicts: with both, the status tells only of the error.
            out.status = !run.ok ? uiText("FileOps", kSynchronizeFailedText)
                         : conflicts > 0
                             ? fillText(uiText("FileOps", kSynchronizedWithConflictsText),
                                        {std::to_string(conflicts)})
                             : uiText("FileOps", kSynchronizedText);
            return finished(std::move(out));
        });
    });
}

} // namespace quillfen
