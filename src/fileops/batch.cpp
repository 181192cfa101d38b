#include "fileops/batch.h"

#include "compare/compare.h"

namespace quillfen {

namespace {

struct Transfer {
    const char* verb;
    const char* statusDuring;
    const char* statusDone;
    const char* failure;
    FileOp operation;
};

constexpr Transfer kCopy{"copy", "Copying files", "Files copied", "Error copying files",
                         FileOp::Copy};
constexpr Transfer kMove{"move", "Moving files", "Files moved", "Error moving files", FileOp::Move};

std::uint64_t markedCount(const Workspace& ws, Side side) {
    return countSide(ws.comparison, side).selCount;
}

bool anyMarked(Workspace& ws, FileOpsContext& ctx) {
    if (markedCount(ws, ws.activeSide) > 0)
        return true;
    ctx.prompter.message("Warning", kNoFilesSelectedText, MessageIcon::Warning);
    return false;
}

void transfer(Workspace& ws, FileOpsContext& ctx, const TargetDirectory& destination,
              bool refreshAfter, const Transfer& t) {
    if (!anyMarked(ws, ctx))
        return;
    const Side a = ws.activeSide;
    const std::string question = std::string("Are you sure you want to ") + t.verb + " " +
                                 std::to_string(markedCount(ws, a)) + " files \nfrom " +
                                 sideDirectory(ws, a) + " to " + destination.path + "?";
    if (ctx.prompter.ask("Confirm", question) != Answer::Yes)
        return;
    BusyCursor busy(ctx);
    setStatus(ws, ctx, t.statusDuring);
    const bool ok = ShellFileOp(ctx, markedFiles(ws, a, destination), destination, t.operation);
    if (!ok) {
        ctx.prompter.message("Error", t.failure, MessageIcon::Warning);
        return;
    }
    if (refreshAfter)
        CompareDirectories(ws, ctx.reader, ctx.prompter, ctx.compareHooks);
    setStatus(ws, ctx, t.statusDone);
}

} // namespace

bool isReadOnlyRow(const Workspace& ws, Side side, std::size_t row) {
    return cellText(ws.comparison, side, row, colAttr, ws.formats).find('r') != std::string::npos;
}

std::string readOnlyQuestion(const Workspace& ws, Side side, std::size_t row) {
    return "The file " + cellText(ws.comparison, side, row, colName, ws.formats) +
           " is read-only. \nAre you sure you want to delete it?";
}

void BatchCopy(Workspace& ws, FileOpsContext& ctx, const TargetDirectory& destination,
               bool refreshAfter) {
    transfer(ws, ctx, destination, refreshAfter, kCopy);
}

void BatchMove(Workspace& ws, FileOpsContext& ctx, const TargetDirectory& destination) {
    transfer(ws, ctx, destination, true, kMove);
}

void BatchDelete(Workspace& ws, FileOpsContext& ctx) {
    if (!anyMarked(ws, ctx))
        return;
    const Side a = ws.activeSide;
    const std::string question = "Are you sure you want to delete " +
                                 std::to_string(markedCount(ws, a)) + " files \nfrom " +
                                 sideDirectory(ws, a) + "?";
    if (ctx.prompter.ask("Confirm", question) != Answer::Yes)
        return;
    setStatus(ws, ctx, "Deleting files");
    // Every read-only question comes before anything is deleted.
    std::vector<SourceFile> list;
    const Comparison& c = ws.comparison;
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        if (!c.marked(a, row) || !c.hasFile(a, row))
            continue;
        if (isReadOnlyRow(ws, a, row) &&
            ctx.prompter.ask("Confirm", readOnlyQuestion(ws, a, row)) != Answer::Yes)
            continue;
        list.push_back(sourceFileAt(ws, a, row));
    }
    if (!list.empty())
        ShellFileOp(ctx, list, {}, FileOp::Delete);
    CompareDirectories(ws, ctx.reader, ctx.prompter, ctx.compareHooks);
}

} // namespace quillfen
