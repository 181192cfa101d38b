// The one routine through which every copy, move and delete of files goes, and what the
// file commands share: their services, the directory and full path of a listed file.
#pragma once

#include "compare/compare.h"
#include "compare/workspace.h"
#include "platform/directory_reader.h"
#include "platform/file_operation.h"
#include "platform/prompter.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quillfen {

inline constexpr unsigned kCopyMoveFlags = FOF_SILENT | FOF_NOCONFIRMATION;
inline constexpr unsigned kDeleteFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO;

struct FileOpsContext {
    FileOpsContext(FileOperationEngine& e, DirectoryReader& r, Prompter& p)
        : engine(e), reader(r), prompter(p) {}

    FileOperationEngine& engine;
    DirectoryReader& reader; // for the comparison that follows a command
    Prompter& prompter;
    OperationProgress* progress = nullptr;
    CompareHooks compareHooks;
    std::function<void(bool)> setBusy;   // the hourglass on and off
    std::function<void()> statusChanged; // the status text changed before a long step
};

// True when every file was processed. An operation outside 1..4 or an empty list is false
// at once. Files that failed are listed, each with its reason, in one "Error" message.
bool ShellFileOp(FileOpsContext& ctx, const std::vector<SourceFile>& sources,
                 const std::string& destination, int operation, unsigned flags);

// The text of that message; empty when nothing failed.
std::string failureMessage(int operation, const std::vector<FileFailure>& failures);

// The directory a side's listing was read from: its files are joined to it, and the
// questions name it.
std::string sideDirectory(const Workspace& ws, int side);

// The listed file of a row, with the identity it had when it was listed.
SourceFile sourceFileAt(const Workspace& ws, int side, std::size_t row);

// The marked files of a side in row order (blank rows never count).
std::vector<SourceFile> markedFiles(const Workspace& ws, int side);

void setStatus(Workspace& ws, FileOpsContext& ctx, const std::string& text);

// The hourglass for the life of the object.
class BusyCursor {
public:
    explicit BusyCursor(FileOpsContext& ctx);
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    void release();

private:
    FileOpsContext& ctx_;
    bool on_ = false;
};

} // namespace quillfen
