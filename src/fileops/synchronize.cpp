#include "fileops/synchronize.h"

#include "platform/ui_text.h"

#include <array>
#include <optional>
#include <span>

namespace quillfen {

namespace {

// The tests, "here" being the active side and "there" the other; each marks the side
// that holds the file to copy.
enum class SyncTest { MissingThere, NewerHere, MissingHere, NewerThere };

struct SyncTestSet {
    std::array<SyncTest, 4> tests;
    std::size_t count;
};

constexpr std::array<SyncTestSet, 3> kItemTests = {{
    {{SyncTest::MissingThere, SyncTest::NewerHere, SyncTest::MissingHere, SyncTest::NewerThere}, 4},
    {{SyncTest::MissingThere, SyncTest::MissingHere}, 2},
    {{SyncTest::NewerHere, SyncTest::NewerThere}, 2},
}};

// The side whose grid the test marks when it holds on this row.
std::optional<Side> holds(const Comparison& c, std::size_t row, SyncTest t, Side here, Side there) {
    switch (t) {
    case SyncTest::MissingThere:
        return c.hasFile(here, row) && !c.hasFile(there, row) ? std::optional(here) : std::nullopt;
    case SyncTest::NewerHere:
        return sameMatchKey(c, row) && dateKeyGreater(c, row, here, there) ? std::optional(here)
                                                                           : std::nullopt;
    case SyncTest::MissingHere:
        return c.hasFile(there, row) && !c.hasFile(here, row) ? std::optional(there) : std::nullopt;
    case SyncTest::NewerThere:
        return sameMatchKey(c, row) && dateKeyGreater(c, row, there, here) ? std::optional(there)
                                                                           : std::nullopt;
    }
    return std::nullopt;
}

void recount(Workspace& ws) {
    ws.ShowSideTotals(Side::Left);
    ws.ShowSideTotals(Side::Right);
}

std::string countLine(const Workspace& ws, Side from, Side to) {
    return fillText(uiText("FileOps", "%1 files\nFrom %2 To %3\n\n"),
                    {std::to_string(ws.side(from).totals.selCount), sideDirectory(ws, from),
                     sideDirectory(ws, to)});
}

} // namespace

void clearAllMarks(Workspace& ws) {
    for (ComparisonRow& row : ws.comparison.rows)
        row.mark = {false, false};
}

void markSynchronizeRows(Workspace& ws, int itemIndex) {
    clearAllMarks(ws);
    if (itemIndex < 0 || itemIndex >= int(kItemTests.size()))
        return;
    const SyncTestSet& set = kItemTests[std::size_t(itemIndex)];
    const Side r = ws.activeSide, s = ws.otherSide();
    Comparison& c = ws.comparison;
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        for (SyncTest t : std::span(set.tests.data(), set.count)) {
            if (const std::optional<Side> side = holds(c, row, t, r, s)) {
                c.setMark(*side, row, true);
                break;
            }
        }
    }
}

std::string synchronizeQuestion(const Workspace& ws) {
    const Side r = ws.activeSide, s = ws.otherSide();
    return fillText(uiText("FileOps", "This process will copy: \n\n%1%2Do you want to proceed?"),
                    {countLine(ws, r, s), countLine(ws, s, r)});
}

FileStep SynchronizeDirs(Workspace& ws, FileOpDialogs& dialogs) {
    const SynchChoice choice = dialogs.showSynchronize();
    if (!choice.okPressed)
        return finished();
    markSynchronizeRows(ws, choice.itemIndex);
    recount(ws);
    // The question is asked with the chosen files shown marked and counted.
    return thenStep(false, [&ws](FileOpsContext& ctx) {
        if (ctx.prompter.ask("Confirm", synchronizeQuestion(ws)) != Answer::Yes) {
            clearAllMarks(ws);
            recount(ws);
            return finished();
        }
        ws.statusText = uiText("FileOps", "Copying files");
        const Side r = ws.activeSide, s = ws.otherSide();
        // Both lists first, so that the first copy is not copied back by the second.
        const TargetDirectory toS = sideTarget(ws, s), toR = sideTarget(ws, r);
        return thenStep(true, [toS, toR, fromR = markedFiles(ws, r, toS),
                               fromS = markedFiles(ws, s, toR)](FileOpsContext& c) {
            FileCommandOutcome out;
            bool ok = true;
            bool cancelled = false;
            const auto copy = [&](const std::vector<SourceFile>& files, const TargetDirectory& to) {
                ShellFileOpResult result = ShellFileOp(c, files, to, FileOp::Copy);
                for (Message& m : result.messages)
                    out.messages.push_back(std::move(m));
                for (DoneFile& d : result.done)
                    out.done.push_back(std::move(d));
                ok = result.ok && ok;
                cancelled = result.cancelled;
            };
            if (!fromR.empty())
                copy(fromR, toS);
            // One Cancel ends the whole synchronisation.
            if (!fromS.empty() && !cancelled)
                copy(fromS, toR);
            out.compareAgain = true;
            out.status = uiText("FileOps", ok ? kSynchronizedText : kSynchronizeFailedText);
            return finished(std::move(out));
        });
    });
}

} // namespace quillfen
