// The one routine through which every copy, move and delete of files goes, and what the
// file commands share: their services, their steps and outcome, the directory and full
// path of a listed file.
#pragma once

#include "compare/workspace.h"
#include "fileops/sync_state.h"
#include "platform/directory_reader.h"
#include "platform/file_operation.h"
#include "platform/prompter.h"
#include "platform/state_store.h"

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
    DirectoryReader& reader; // Synchronize looks at the files again before it plans
    Prompter& prompter;      // the questions asked while a command runs, and its messages
    ProgressWaiter* progress = nullptr;
    bool keepReplaced = false;    // replaced files go to the trash first
    StateStore* states = nullptr; // where Synchronize remembers each pair; none: nowhere
    // Each run of the engine and each rename tried: a command that tried one is the last
    // operation for Undo, even where it did nothing.
    std::size_t operationsTried = 0;
};

// What a file command did, for the window to show: its messages first, then a new
// comparison when asked (with that comparison's own messages), then the status text.
struct FileCommandOutcome {
    std::vector<Message> messages;
    bool compareAgain = false;
    std::optional<std::string> status; // shown last; none: the status text as it is
    OperationRecord done;              // what the command did to each file, for Undo
    // A Synchronize's stored state, which Undo puts back as it was.
    std::optional<RememberedStateUndo> stateUndo{};
};

// A file command runs in steps. Between two steps the window shows the workspace as the
// step left it (marks, totals, status text) and keeps the hourglass up while a busy step
// runs; a step without a next one ends the command with its outcome.
struct FileStep {
    std::function<FileStep(FileOpsContext&)> next;
    bool busy = false;
    FileCommandOutcome outcome;
};

FileStep finished(FileCommandOutcome outcome = {});
FileStep thenStep(bool busy, std::function<FileStep(FileOpsContext&)> next);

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

struct ShellFileOpResult {
    bool ok = false;
    bool cancelled = false;         // the user cancelled
    std::vector<Message> messages;  // the files that failed, each with its reason, in one message
    std::vector<FileOutcome> files; // what became of each source, in their order
    OperationRecord done;           // what was done, for Undo
    explicit operator bool() const { return ok; }
};

// ok when every file was processed; an empty list is not ok, at once. Where the files it
// would replace cannot be kept in their trash although the user keeps them, it first asks
// whether to replace them anyway or to skip them.
ShellFileOpResult ShellFileOp(FileOpsContext& ctx, const std::vector<SourceFile>& sources,
                              const TargetDirectory& destination, FileOp operation);

// The text of that message; empty when nothing failed.
std::string failureMessage(FileOp operation, const std::vector<FileFailure>& failures);

// The directory a side's listing was read from: its files are joined to it, and the
// questions name it.
std::string sideDirectory(const Workspace& ws, Side side);

// What the listing saw of a file: the stamp the operations check it by.
ListedFile listedFileOf(const FileEntry& e);

// The listed file of a row, with the identity it had when it was listed; going to
// `destination`, it replaces the row's partner there, under the partner's own name, and
// only while that is the file that was listed.
SourceFile sourceFileAt(const Workspace& ws, Side side, std::size_t row,
                        const TargetDirectory& destination = {});

// The marked files of a side in row order (blank rows never count).
std::vector<SourceFile> markedFiles(const Workspace& ws, Side side,
                                    const TargetDirectory& destination = {});

} // namespace quillfen
