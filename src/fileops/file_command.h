// A file command from its first step to its end, in the one order the window shows it:
// the workspace before each step, the hourglass over a busy one, then the outcome's
// messages, the comparison it asks for and its status text.
#pragma once

#include "compare/workspace.h"
#include "fileops/shell_file_op.h"

#include <functional>
#include <optional>
#include <string>

namespace quillfen {

// What shows a file command while it runs: the main window, or a test's record of it.
class FileCommandView {
public:
    virtual ~FileCommandView() = default;
    // The workspace as the last step left it (marks, totals, status text); also once more
    // as the command ends, on every way out.
    virtual void showStep(const Workspace& ws) = 0;
    // The hourglass: up while a busy step runs, down after it, on every way out.
    virtual void busy(bool on) = 0;
    // Compares the two sides again, then shows the status text, if any, over the new rows;
    // none when a side's directory cannot be opened, which ends the command at that error.
    virtual void compare(std::optional<std::string> status) = 0;
    virtual void showStatus(const std::string& text) = 0;
    // What the command did, on every way out (with the synchronisation state it replaced),
    // and whether it ran an operation at all: one that tried and did nothing is still the
    // last operation.
    virtual void keepForUndo(OperationRecord done, std::optional<RememberedStateUndo> stateUndo,
                             bool tried) = 0;
};

using FileCommand = std::function<FileStep(Workspace&, FileOpsContext&)>;

// Runs `command` and its steps through `view`; the messages go to the context's prompter.
void runFileCommand(const FileCommand& command, Workspace& ws, FileOpsContext& ctx,
                    FileCommandView& view);

} // namespace quillfen
