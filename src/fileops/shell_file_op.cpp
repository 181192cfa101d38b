#include "fileops/shell_file_op.h"

#include "compare/paths.h"

namespace quillfen {

namespace {

constexpr std::size_t kListedFailures = 20; // a message box cannot show thousands of lines

const char* failureHeading(int operation) {
    switch (operation) {
    case FO_MOVE:
        return "These files could not be moved:";
    case FO_COPY:
        return "These files could not be copied:";
    case FO_DELETE:
        return "These files could not be moved to the trash:";
    default:
        return "This file could not be renamed:";
    }
}

} // namespace

std::string failureMessage(int operation, const std::vector<FileFailure>& failures) {
    if (failures.empty())
        return {};
    std::string text = failureHeading(operation);
    for (std::size_t i = 0; i < failures.size() && i < kListedFailures; ++i)
        text += "\n" + failures[i].path + ": " + failures[i].reason;
    if (failures.size() > kListedFailures)
        text += "\n... and " + std::to_string(failures.size() - kListedFailures) + " more";
    return text;
}

bool ShellFileOp(FileOpsContext& ctx, const std::vector<SourceFile>& sources,
                 const std::string& destination, int operation, unsigned flags) {
    if (operation < FO_MOVE || operation > FO_RENAME || sources.empty())
        return false;
    FileOpRequest request{sources, destination, operation, flags & ~FOF_WANTMAPPINGHANDLE};
    const FileOpResult result = ctx.engine.perform(request, ctx.progress);
    if (!result.failures.empty())
        ctx.prompter.message("Error", failureMessage(operation, result.failures),
                             MessageIcon::Warning);
    return result.ok;
}

std::string sideDirectory(const Workspace& ws, int side) {
    const SideState& s = ws.side(side);
    return s.listedDirectory.empty() ? s.openDirectory : s.listedDirectory;
}

SourceFile sourceFileAt(const Workspace& ws, int side, std::size_t row) {
    SourceFile f;
    f.path = joinPath(sideDirectory(ws, side), ws.comparison.nameAt(side, row));
    if (const FileEntry* e = ws.comparison.fileAt(side, row)) {
        f.checkIdentity = true;
        f.listed = {e->device, e->inode};
        f.listedSize = e->size;
    }
    return f;
}

std::vector<SourceFile> markedFiles(const Workspace& ws, int side) {
    std::vector<SourceFile> files;
    const Comparison& c = ws.comparison;
    for (std::size_t row = 0; row < c.rows.size(); ++row)
        if (c.marked(side, row) && c.hasFile(side, row))
            files.push_back(sourceFileAt(ws, side, row));
    return files;
}

void setStatus(Workspace& ws, FileOpsContext& ctx, const std::string& text) {
    ws.statusText = text;
    if (ctx.statusChanged)
        ctx.statusChanged();
}

BusyCursor::BusyCursor(FileOpsContext& ctx) : ctx_(ctx) {
    if (ctx_.setBusy) {
        ctx_.setBusy(true);
        on_ = true;
    }
}

BusyCursor::~BusyCursor() {
    release();
}

void BusyCursor::release() {
    if (on_)
        ctx_.setBusy(false);
    on_ = false;
}

} // namespace quillfen
