#include "fileops/single_file.h"

#include "compare/paths.h"
#include "fileops/batch.h"

namespace quillfen {

namespace {

void transferCurrent(Workspace& ws, FileOpsContext& ctx, FileOp operation, const char* done,
                     const char* failure) {
    const int row = currentFileRow(ws);
    if (row < 0)
        return;
    setStatus(ws, ctx, std::string());
    BusyCursor busy(ctx);
    const TargetDirectory destination = sideTarget(ws, ws.otherSide());
    const bool ok =
        ShellFileOp(ctx, {sourceFileAt(ws, ws.activeSide, std::size_t(row), destination)},
                    destination, operation);
    if (!ok) {
        ctx.prompter.message("Error", failure, MessageIcon::Warning);
        return;
    }
    CompareDirectories(ws, ctx.reader, ctx.prompter, ctx.compareHooks);
    setStatus(ws, ctx, done);
}

} // namespace

int currentFileRow(const Workspace& ws) {
    const int row = ws.side(ws.activeSide).currentRow;
    if (row < 0 || std::size_t(row) >= ws.comparison.rows.size() ||
        !ws.comparison.hasFile(ws.activeSide, std::size_t(row)))
        return -1;
    return row;
}

void openCurrentFile(Workspace& ws, FileOpsContext& ctx, FileOpener& opener) {
    const int row = ws.side(ws.activeSide).currentRow;
    if (row < 0 || std::size_t(row) >= ws.comparison.rows.size())
        return;
    // A blank row leaves the directory prefix alone: the directory itself opens.
    const std::string path = directoryPrefix(sideDirectory(ws, ws.activeSide)) +
                             std::string(ws.comparison.nameAt(ws.activeSide, std::size_t(row)));
    if (opener.open(path) == OpenResult::NoAssociation)
        ctx.prompter.message("Error", kNoAssociationText, MessageIcon::Warning);
}

void copyCurrentFile(Workspace& ws, FileOpsContext& ctx) {
    transferCurrent(ws, ctx, FileOp::Copy, "File copied", "Unable to copy file");
}

void moveCurrentFile(Workspace& ws, FileOpsContext& ctx) {
    transferCurrent(ws, ctx, FileOp::Move, "File moved", "Unable to move file");
}

void deleteCurrentFile(Workspace& ws, FileOpsContext& ctx) {
    const int row = currentFileRow(ws);
    if (row < 0)
        return;
    const Side a = ws.activeSide;
    setStatus(ws, ctx, std::string());
    if (isReadOnlyRow(ws, a, std::size_t(row)) &&
        ctx.prompter.ask("Confirm", readOnlyQuestion(ws, a, std::size_t(row))) != Answer::Yes)
        return;
    BusyCursor busy(ctx);
    if (!ShellFileOp(ctx, {sourceFileAt(ws, a, std::size_t(row))}, {}, FileOp::Delete)) {
        ctx.prompter.message("Error", "Unable to delete file", MessageIcon::Warning);
        return;
    }
    CompareDirectories(ws, ctx.reader, ctx.prompter, ctx.compareHooks);
    setStatus(ws, ctx, "File deleted");
}

void renameCurrentFile(Workspace& ws, FileOpsContext& ctx, FileOpDialogs& dialogs,
                       RenameForm& form) {
    const int row = currentFileRow(ws);
    if (row < 0)
        return;
    setStatus(ws, ctx, std::string());
    const Side a = ws.activeSide;
    form.dirPrefix = directoryPrefix(sideDirectory(ws, a));
    form.listedName = std::string(ws.comparison.nameAt(a, std::size_t(row)));
    form.oldName = form.dirPrefix + form.listedName;
    form.listedDirectory = ws.side(a).listedIdentity;
    form.listedFile.reset();
    if (const FileEntry* e = ws.comparison.fileAt(a, std::size_t(row)))
        form.listedFile = FileIdentity{e->device, e->inode};
    dialogs.showRename(form);
    if (!form.renameDone)
        return;
    CompareDirectories(ws, ctx.reader, ctx.prompter, ctx.compareHooks);
    setStatus(ws, ctx, "File renamed");
}

} // namespace quillfen
