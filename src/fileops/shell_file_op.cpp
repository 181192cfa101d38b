/*
 * Builds the source list of a file operation from the marked rows of the comparison, runs it in
 * one call of the engine, and turns the result into messages and a record for Undo. Each source
 * carries the identity it was listed with and, for a listed target side, what was listed there, so
 * the engine gets both. What becomes of replaced files is settled before the engine starts. Small
 * helpers wrap an outcome or a next step for the loop in runFileCommand.
 */
#include "fileops/shell_file_op.h"

#include "compare/paths.h"
#include "platform/ui_text.h"

#include <algorithm>
#include <iterator>

namespace quillfen {

namespace {

constexpr std::size_t kListedFailures = 20; // a message box cannot show thousands of lines

const char* failureHeading(FileOp operation) {
    switch (operation) {
    case FileOp::Move:
        return QF_TR_NOOP("FileOps", "These files could not be moved:");
    case FileOp::Copy:
        return QF_TR_NOOP("FileOps", "These files could not be copied:");
    // Delete shares the final return, which also serves a value outside the cases.
    case FileOp::Delete:
        break;
    }
    return QF_TR_NOOP("FileOps", "These files could not be moved to the trash:");
}

} // namespace

std::string failureMessage(FileOp operation, const std::vector<FileFailure>& failures) {
    if (failures.empty())
        return {};
    std::string text = uiText("FileOps", failureHeading(operation));
    for (std::size_t i = 0; i < failures.size() && i < kListedFailures; ++i)
        text += "\n" + failures[i].path + ": " + failures[i].reason;
    // With 25 failures, 20 are listed and the last line says "... and 5 more".
    if (failures.size() > kListedFailures)
        (text += '\n') += fillText(uiText("FileOps", "... and %1 more"),
                                   {std::to_string(failures.size() - kListedFailures)});
    return text;
}

static std::string notKeptQuestion(const std::string& directory, const std::string& why) {
    return fillText(uiText("FileOps", "Files replaced in %1 cannot be kept in the trash (%2).\n\n"
                                      "Replace them anyway, without keeping the old versions?\nNo "
                                      "skips those files and leaves them as they are."),
                    {directory, why});
}

ShellFileOpResult ShellFileOp(FileOpsContext& ctx, const std::vector<SourceFile>& sources,
                              const TargetDirectory& destination, FileOp operation) {
    ShellFileOpResult r;
    // Leaves before operationsTried is raised, so an empty list does not count as an operation for
    // Undo.
    if (sources.empty())
        return r;
    FileOpRequest request{sources, destination.path, operation};
    request.checkDestination = destination.check;
    request.destinationIdentity = destination.identity;
    request.replaced = ctx.keepReplaced ? Replaced::Keep : Replaced::Drop;
    // Keeping never turns itself off: the user says what becomes of the files it cannot keep.
    if (ctx.keepReplaced && (operation == FileOp::Copy || operation == FileOp::Move)) {
        // Asked once for the whole request, before any file is touched. Any answer but Yes skips
        // the files, so the old versions are given up only on a clear Yes.
        if (const std::string why = ctx.engine.whyNotKept(request); !why.empty())
            request.replaced =
                ctx.prompter.ask("Confirm", notKeptQuestion(destination.path, why)) == Answer::Yes
                    ? Replaced::Drop
                    : Replaced::Skip;
    }
    // Raised before the call, so that runFileCommand sees an operation was tried even when it did
    // nothing or threw.
    ++ctx.operationsTried;
    FileOpResult result = ctx.engine.perform(request, ctx.progress);
    if (const std::vector<FileFailure> failures = failuresOf(result); !failures.empty())
        r.messages.push_back({"Error", failureMessage(operation, failures), MessageIcon::Warning});
    r.ok = result.ok;
    r.cancelled = result.cancelled;
    // Has to come before the next line, which moves the files out of `result`.
    r.done = recordOf(result);
    r.files = std::move(result.files);
    return r;
}

// `next` stays empty, which ends the loop in runFileCommand.
FileStep finished(FileCommandOutcome outcome) {
    FileStep step;
    step.outcome = std::move(outcome);
    return step;
}

// The outcome stays at its default, as runFileCommand reads it only from the last step.
FileStep thenStep(bool busy, std::function<FileStep(FileOpsContext&)> next) {
    FileStep step;
    step.next = std::move(next);
    step.busy = busy;
    return step;
}

TargetDirectory sideTarget(const Workspace& ws, Side side) {
    return {sideDirectory(ws, side), true, ws.side(side).listedIdentity, side};
}

std::string sideDirectory(const Workspace& ws, Side side) {
    const SideState& s = ws.side(side);
    // The open directory serves only while no listed one is set.
    return s.listedDirectory.empty() ? s.openDirectory : s.listedDirectory;
}

ListedFile listedFileOf(const FileEntry& e) {
    return {{e.device, e.inode}, e.size, e.mtimeSeconds, e.mtimeNanoseconds};
}

SourceFile sourceFileAt(const Workspace& ws, Side side, std::size_t row,
                        const TargetDirectory& destination) {
    SourceFile f;
    const Comparison& c = ws.comparison;
    f.path = joinPath(sideDirectory(ws, side), c.nameAt(side, row));
    if (const FileEntry* e = c.fileAt(side, row)) {
        f.checkIdentity = true;
        f.listed = listedFileOf(*e);
        f.listedLink = e->link != 0;
    }
    // Without a listed target side, or with the source's own side as target, there is no partner
    // row to describe and `target` keeps its default.
    if (!destination.listedSide || *destination.listedSide == side)
        return f;
    const Side to = *destination.listedSide;
    // The target name comes from the partner's own entry, not from the source. Absent records that
    // the row had no file on that side.
    if (const FileEntry* partner = c.fileAt(to, row)) {
        f.targetName = std::string(c.nameAt(to, row));
        f.target = ListedTarget::Listed;
        f.targetListed = listedFileOf(*partner);
    } else {
        f.target = ListedTarget::Absent;
    }
    return f;
}

std::vector<SourceFile> markedFiles(const Workspace& ws, Side side,
                                    const TargetDirectory& destination) {
    std::vector<SourceFile> files;
    const Comparison& c = ws.comparison;
    // A marked row without a file on this side is passed over; the result keeps the row order and
    // may be empty.
    for (std::size_t row = 0; row < c.rows.size(); ++row)
        if (c.marked(side, row) && c.hasFile(side, row))
            files.push_back(sourceFileAt(ws, side, row, destination));
    return files;
}

} // namespace quillfen
