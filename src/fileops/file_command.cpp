#include "fileops/file_command.h"

#include "platform/prompter.h"

#include <cstddef>
#include <optional>
#include <utility>

namespace quillfen {

namespace {

// The end of a command, on every way out, a failing step's included: what it did is kept
// for Undo, then the workspace is shown as it was left.
class CommandEnd {
public:
    CommandEnd(const Workspace& ws, FileOpsContext& ctx, FileCommandView& view)
        : ws_(ws), ctx_(ctx), view_(view), triedBefore_(ctx.operationsTried) {}
    CommandEnd(const CommandEnd&) = delete;
    CommandEnd& operator=(const CommandEnd&) = delete;
    ~CommandEnd() {
        const bool tried = ctx_.operationsTried != triedBefore_ || stateUndo.has_value();
        view_.keepForUndo(std::move(done), std::move(stateUndo), tried);
        view_.showStep(ws_);
    }

    OperationRecord done;
    std::optional<RememberedStateUndo> stateUndo;

private:
    const Workspace& ws_;
    FileOpsContext& ctx_;
    FileCommandView& view_;
    std::size_t triedBefore_;
};

class BusyStep {
public:
    BusyStep(FileCommandView& view, bool busy) : view_(busy ? &view : nullptr) {
        if (view_ != nullptr)
            view_->busy(true);
    }
    BusyStep(const BusyStep&) = delete;
    BusyStep& operator=(const BusyStep&) = delete;
    ~BusyStep() {
        if (view_ != nullptr)
            view_->busy(false);
    }

private:
    FileCommandView* view_;
};

} // namespace

void runFileCommand(const FileCommand& command, Workspace& ws, FileOpsContext& ctx,
                    FileCommandView& view) {
    CommandEnd end(ws, ctx, view);
    FileStep step = command(ws, ctx);
    while (step.next) {
        view.showStep(ws);
        const BusyStep busy(view, step.busy);
        // Moved out first: the step being run is replaced by the one it returns.
        const std::function<FileStep(FileOpsContext&)> next = std::move(step.next);
        step = next(ctx);
    }
    FileCommandOutcome outcome = std::move(step.outcome);
    end.done = std::move(outcome.done);
    end.stateUndo = std::move(outcome.stateUndo);
    showMessages(ctx.prompter, outcome.messages);
    if (outcome.compareAgain)
        view.compare(std::move(outcome.status));
    else if (outcome.status)
        view.showStatus(*outcome.status);
}

} // namespace quillfen
