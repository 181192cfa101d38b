/*
 * Runs the commands on the active list's current file as short chains of steps. Copy, move and
 * delete fix side and row when the command starts, clear the status text and pass a list of one
 * file to ShellFileOp in a busy step. Its result becomes the outcome: success asks for a new
 * comparison and sets a status text, failure adds an error message and leaves the comparison as it
 * is. Rename leaves the work to its dialog and reads back what the form reports, while opening is
 * done at once without a further step.
 */
#include "fileops/single_file.h"

#include "compare/paths.h"
#include "fileops/batch.h"

namespace quillfen {

namespace {

// The messages of the operation come first, then the general one. The record goes along even on
// failure, so that whatever it holds still reaches Undo.
FileCommandOutcome failed(ShellFileOpResult&& r, const char* failure) {
    FileCommandOutcome out{std::move(r.messages), false, std::nullopt, std::move(r.done)};
    out.messages.push_back({"Error", uiText("FileOps", failure), MessageIcon::Warning});
    return out;
}

FileCommandOutcome comparedWith(const char* status, OperationRecord done = {}) {
    return {{}, true, uiText("FileOps", status), std::move(done)};
}

// A file the user chose not to replace is not copied: the status says so.
FileCommandOutcome doneOrSkipped(ShellFileOpResult&& r, const char* done) {
    // A single source was passed, so the first outcome speaks for the whole operation. The test
    // for empty comes first because front() on an empty vector is undefined.
    const bool skipped = !r.files.empty() && r.files.front().outcome == Outcome::Skipped;
    FileCommandOutcome out =
        comparedWith(skipped ? QF_TR_NOOP("FileOps", "File skipped") : done, std::move(r.done));
    // comparedWith leaves the messages empty, so those of a successful run have to be put in here.
    out.messages = std::move(r.messages);
    return out;
}

// The later step keeps `done` and `failure` as bare pointers, so they must be string literals or
// live as long.
FileStep transferCurrent(Workspace& ws, FileOp operation, const char* done, const char* failure) {
    const int row = currentFileRow(ws);
    if (row < 0)
        return finished();
    ws.statusText.clear();
    const TargetDirectory destination = sideTarget(ws, ws.otherSide());
    // Source and destination are worked out now and stored in the step, so a later change of the
    // current row or active side does not redirect the operation.
    return thenStep(true, [source = sourceFileAt(ws, ws.activeSide, std::size_t(row), destination),
                           destination, operation, done, failure](FileOpsContext& ctx) {
        ShellFileOpResult r = ShellFileOp(ctx, {source}, destination, operation);
        return finished(r ? doneOrSkipped(std::move(r), done) : failed(std::move(r), failure));
    });
}

} // namespace

int currentFileRow(const Workspace& ws) {
    const int row = ws.side(ws.activeSide).currentRow;
    if (row < 0 || std::size_t(row) >= ws.comparison.rows.size() ||
        !ws.comparison.hasFile(ws.activeSide, std::size_t(row)))
        return -1;
    return row;
}

// Does its own range check instead of calling currentFileRow, which would also turn away blank
// rows.
FileStep openCurrentFile(const Workspace& ws, FileOpener& opener) {
    const int row = ws.side(ws.activeSide).currentRow;
    if (row < 0 || std::size_t(row) >= ws.comparison.rows.size())
        return finished();
    // A blank row leaves the directory prefix alone: the directory itself opens.
    const std::string path = directoryPrefix(sideDirectory(ws, ws.activeSide)) +
                             std::string(ws.comparison.nameAt(ws.activeSide, std::size_t(row)));
    if (opener.open(path) == OpenResult::NoAssociation)
        return finished({{{"Error", uiText("FileOps", kNoAssociationText), MessageIcon::Warning}},
                         false,
                         {},
                         {}});
    return finished();
}

FileStep copyCurrentFile(Workspace& ws) {
    return transferCurrent(ws, FileOp::Copy, QF_TR_NOOP("FileOps", "File copied"),
                           QF_TR_NOOP("FileOps", "Unable to copy file"));
}

FileStep moveCurrentFile(Workspace& ws) {
    return transferCurrent(ws, FileOp::Move, QF_TR_NOOP("FileOps", "File moved"),
                           QF_TR_NOOP("FileOps", "Unable to move file"));
}

FileStep deleteCurrentFile(Workspace& ws) {
    const int row = currentFileRow(ws);
    if (row < 0)
        return finished();
    ws.statusText.clear();
    // The step holds the workspace by reference, so the workspace must outlive it and its rows
    // must stay the same until it has run. It is not busy because it may wait for an answer.
    return thenStep(false, [&ws, a = ws.activeSide, row = std::size_t(row)](FileOpsContext& ctx) {
        if (isReadOnlyRow(ws, a, row) &&
            ctx.prompter.ask("Confirm", readOnlyQuestion(ws, a, row)) != Answer::Yes)
            return finished();
        // The source is copied into this step, which from here on needs the workspace no more.
        return thenStep(true, [source = sourceFileAt(ws, a, row)](FileOpsContext& c) {
            ShellFileOpResult r = ShellFileOp(c, {source}, {}, FileOp::Delete);
            return finished(
                r ? comparedWith(QF_TR_NOOP("FileOps", "File deleted"), std::move(r.done))
                  : failed(std::move(r), QF_TR_NOOP("FileOps", "Unable to delete file")));
        });
    });
}

// Both `dialogs` and `form` are captured by reference and must live until the step has run.
FileStep renameCurrentFile(Workspace& ws, FileOpDialogs& dialogs, RenameForm& form) {
    const int row = currentFileRow(ws);
    if (row < 0)
        return finished();
    ws.statusText.clear();
    const Side a = ws.activeSide;
    form.dirPrefix = directoryPrefix(sideDirectory(ws, a));
    form.listedName = std::string(ws.comparison.nameAt(a, std::size_t(row)));
    form.oldName = form.dirPrefix + form.listedName;
    form.listedDirectory = ws.side(a).listedIdentity;
    // Cleared first, so that nothing from an earlier use of the form remains when the row has no
    // entry.
    form.listedFile.reset();
    form.listedLink = false;
    if (const FileEntry* e = ws.comparison.fileAt(a, std::size_t(row))) {
        form.listedFile = listedFileOf(*e);
        form.listedLink = e->link != 0;
    }
    return thenStep(false, [&dialogs, &form](FileOpsContext& ctx) {
        dialogs.showRename(form);
        // Counted before success is looked at, since a rename that was tried and failed counts
        // too.
        if (form.renameTried)
            ++ctx.operationsTried;
        if (!form.renameDone)
            return finished();
        OperationRecord done;
        // Without a record the new comparison still takes place, but Undo gets nothing to take
        // back.
        if (form.renamed)
            done.push_back(*form.renamed);
        return finished(comparedWith(QF_TR_NOOP("FileOps", "File renamed"), std::move(done)));
    });
}

} // namespace quillfen
