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
#include <optional>
#include <string>
#include <vector>

namespace quillfen {

struct FileOpsContext {
    FileOpsContext(FileOperationEngine& e, DirectoryReader& r, Prompter& p)
        : engine(e), reader(r), prompter(p) {}

    FileOperationEngine& engine;
    DirectoryReader& reader; // for the comparison that follows a command
    Prompter& prompter;
    ProgressWaiter* progress = nullptr;
    CompareHooks compareHooks;
    std::function<void(bool)> setBusy;   // the hourglass on and off
    std::function<void()> statusChanged; // the status text changed before a long step
};

// Where a copy or move goes: a directory, the identity it must still have when the files
// are written into it (its listing's, or its own when the user chose it), and the side
// whose listing it is, whose files are the ones that may be replaced.
struct TargetDirectory {
    std::string path;
    bool check = false;
    std::optional<FileIdentity> identity{};
    std::optional<Side> listedSide{}; // none: no listing of it is shown
};

// A side's directory as its listing saw it.
TargetDirectory sideTarget(const Workspace& ws, Side side);

// True when every file was processed. An empty list is false at once. Files that failed are listed,
// each with its reason, in one "Error" message. `cancelled`, when given, tells whether the user
// cancelled.
bool ShellFileOp(FileOpsContext& ctx, const std::vector<SourceFile>& sources,
                 const TargetDirectory& destination, FileOp operation, bool* cancelled = nullptr);

// The text of that message; empty when nothing failed.
std::string failureMessage(FileOp operation, const std::vector<FileFailure>& failures);

// The directory a side's listing was read from: its files are joined to it, and the
// questions name it.
std::string sideDirectory(const Workspace& ws, Side side);

// The listed file of a row, with the identity it had when it was listed; going to
// `destination`, it replaces the row's partner there, under the partner's own name, and
// only while that is the file that was listed.
SourceFile sourceFileAt(const Workspace& ws, Side side, std::size_t row,
                        const TargetDirectory& destination = {});

// The marked files of a side in row order (blank rows never count).
std::vector<SourceFile> markedFiles(const Workspace& ws, Side side,
                                    const TargetDirectory& destination = {});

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
