#include "app/operation_progress.h"

#include "app/progress_dialog.h"
#include "fileops/progress_text.h"

namespace quillfen {

namespace {

// The running operation as the progress dialog reads it, in the words of progressText.
class OperationSource final : public ProgressSource {
public:
    OperationSource(RunningOperation& op, std::string groupSeparator)
        : op_(op), groupSeparator_(std::move(groupSeparator)) {}
    bool waitFinished(std::chrono::milliseconds timeout) override {
        return op_.waitFinished(timeout);
    }
    ProgressState state() const override {
        const ProgressSnapshot s = op_.snapshot();
        // "Copying NAME\nBYTES of TOTAL bytes; N of M files": the last line break is the
        // one progressText puts there, whatever the name holds.
        const std::string text = progressText(op_.operation(), s, groupSeparator_);
        const std::size_t lineBreak = text.rfind('\n');
        const std::string counts = text.substr(lineBreak + 1);
        const std::size_t files = counts.find("; ");
        return {text.substr(0, lineBreak), s.bytesDone, s.bytesTotal,
                files == std::string::npos ? std::string() : counts.substr(files + 2)};
    }
    void cancel() override { op_.cancel(); }

private:
    RunningOperation& op_;
    std::string groupSeparator_;
};

} // namespace

const char* progressCaption(FileOp operation) {
    switch (operation) {
    case FileOp::Move:
        return "Move";
    case FileOp::Delete:
        return "Delete";
    case FileOp::Rename:
        return "Rename";
    default:
        return "Copy";
    }
}

void WindowOperationProgress::watch(RunningOperation& op) {
    OperationSource source(op, groupSeparator_);
    ProgressDialog::waitFor(owner_, progressCaption(op.operation()), source, groupSeparator_,
                            std::chrono::milliseconds(kProgressDelayMs));
}

} // namespace quillfen
