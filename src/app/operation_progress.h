// The window's watch over a running file operation: the window keeps drawing while the
// work runs on its worker thread, no other command can start, and after about half a
// second the progress dialog shows the file, the bytes done and Cancel.
#pragma once

#include "platform/file_operation.h"

#include <string>

class QWidget;

namespace quillfen {

class WindowOperationProgress final : public OperationProgress {
public:
    // `groupSeparator` is read at each watch, since the window sets its formats later.
    WindowOperationProgress(QWidget* owner, const std::string& groupSeparator)
        : owner_(owner), groupSeparator_(groupSeparator) {}
    void watch(RunningOperation& op) override;

private:
    QWidget* owner_;
    const std::string& groupSeparator_;
};

// The progress dialog's caption for an operation.
const char* progressCaption(FileOp operation);

} // namespace quillfen
