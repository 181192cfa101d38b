/*
 * Copies, moves or deletes the marked files of the active side. Each command first counts the
 * marks, ending with a warning when there are none, then asks for confirmation and sets the status
 * text. The work itself is in a returned step, which calls ShellFileOp and turns its result into
 * messages, a status or a request to compare again. Copy and move share one routine and differ
 * only in a table of texts and the operation.
 */
#include "fileops/batch.h"

#include "platform/ui_text.h"

namespace quillfen {

namespace {

// The step returned by transfer keeps a reference to one of these, so they must outlive it, as the
// namespace constants below do. The texts are translated only on use.
struct Transfer {
    const char* question;
    const char* statusDuring;
    const char* statusDone;
    const char* failure;
    FileOp operation;
};

constexpr Transfer kCopy{
    QF_TR_NOOP("FileOps", "Are you sure you want to copy %1 files \nfrom %2 to %3?"),
    QF_TR_NOOP("FileOps", "Copying files"), QF_TR_NOOP("FileOps", "Files copied"),
    QF_TR_NOOP("FileOps", "Error copying files"), FileOp::Copy};
constexpr Transfer kMove{
    QF_TR_NOOP("FileOps", "Are you sure you want to move %1 files \nfrom %2 to %3?"),
    QF_TR_NOOP("FileOps", "Moving files"), QF_TR_NOOP("FileOps", "Files moved"),
    QF_TR_NOOP("FileOps", "Error moving files"), FileOp::Move};

// Recounts from the rows instead of reading the stored side totals; a marked blank row does not
// count.
std::uint64_t markedCount(const Workspace& ws, Side side) {
    return countSide(ws.comparison, side).selCount;
}

FileCommandOutcome noFilesSelected() {
    return {{{"Warning", uiText("FileOps", kNoFilesSelectedText), MessageIcon::Warning}},
            false,
            std::nullopt,
            {}};
}

FileStep transfer(Workspace& ws, FileOpsContext& ctx, const TargetDirectory& destination,
                  bool refreshAfter, const Transfer& t) {
    const Side a = ws.activeSide;
    if (markedCount(ws, a) == 0)
        return finished(noFilesSelected());
    const std::string question =
        fillText(uiText("FileOps", t.question),
                 {std::to_string(markedCount(ws, a)), sideDirectory(ws, a), destination.path});
    if (ctx.prompter.ask("Confirm", question) != Answer::Yes)
        return finished();
    ws.statusText = uiText("FileOps", t.statusDuring);
    // The files the question counted, whatever happens before the work starts.
    return thenStep(true, [sources = markedFiles(ws, a, destination), destination, refreshAfter,
                           &t](FileOpsContext& c) {
        ShellFileOpResult r = ShellFileOp(c, sources, destination, t.operation);
        FileCommandOutcome out{std::move(r.messages), false, std::nullopt, std::move(r.done)};
        // A failure adds its general message after the detailed ones and leaves compareAgain false
        // and the status unset, but what was done is still passed on.
        if (!r) {
            out.messages.push_back({"Error", uiText("FileOps", t.failure), MessageIcon::Warning});
            return finished(std::move(out));
        }
        out.compareAgain = refreshAfter;
        out.status = uiText("FileOps", t.statusDone);
        return finished(std::move(out));
    });
}

} // namespace

// The letter r stands for a missing owner write bit: mode 0444 gives true, 0644 false. A blank row
// has no text and gives false.
bool isReadOnlyRow(const Workspace& ws, Side side, std::size_t row) {
    return cellText(ws.comparison, side, row, colAttr, ws.formats).find('r') != std::string::npos;
}

std::string readOnlyQuestion(const Workspace& ws, Side side, std::size_t row) {
    return fillText(
        uiText("FileOps", "The file %1 is read-only. \nAre you sure you want to delete it?"),
        {cellText(ws.comparison, side, row, colName, ws.formats)});
}

FileStep BatchCopy(Workspace& ws, FileOpsContext& ctx, const TargetDirectory& destination,
                   bool refreshAfter) {
    return transfer(ws, ctx, destination, refreshAfter, kCopy);
}

// A move always asks for a new comparison, since it takes files away from the listed side.
FileStep BatchMove(Workspace& ws, FileOpsContext& ctx, const TargetDirectory& destination) {
    return transfer(ws, ctx, destination, true, kMove);
}

FileStep BatchDelete(Workspace& ws, FileOpsContext& ctx) {
    const Side a = ws.activeSide;
    if (markedCount(ws, a) == 0)
        return finished(noFilesSelected());
    const std::string question =
        fillText(uiText("FileOps", "Are you sure you want to delete %1 files \nfrom %2?"),
                 {std::to_string(markedCount(ws, a)), sideDirectory(ws, a)});
    if (ctx.prompter.ask("Confirm", question) != Answer::Yes)
        return finished();
    ws.statusText = uiText("FileOps", "Deleting files");
    // Unlike in transfer, the rows are read when the step runs, so ws must outlive it.
    return thenStep(false, [&ws, a](FileOpsContext& c) {
        // Every read-only question comes before anything is deleted.
        std::vector<SourceFile> list;
        const Comparison& cmp = ws.comparison;
        for (std::size_t row = 0; row < cmp.rows.size(); ++row) {
            if (!cmp.marked(a, row) || !cmp.hasFile(a, row))
                continue;
            // Answering anything but Yes spares this one file and the loop goes on: of three
            // marked files with one refused, two are deleted.
            if (isReadOnlyRow(ws, a, row) &&
                c.prompter.ask("Confirm", readOnlyQuestion(ws, a, row)) != Answer::Yes)
                continue;
            list.push_back(sourceFileAt(ws, a, row));
        }
        FileCommandOutcome out;
        // The list is empty when every marked file was read-only and refused; then nothing is run.
        if (!list.empty()) {
            ShellFileOpResult r = ShellFileOp(c, list, {}, FileOp::Delete);
            out.messages = std::move(r.messages);
            out.done = std::move(r.done);
        }
        // Whatever was deleted, the lists show what is left.
        out.compareAgain = true;
        return finished(std::move(out));
    });
}

} // namespace quillfen
