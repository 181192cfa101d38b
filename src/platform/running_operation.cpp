/*
 * Shares the progress of one file operation between the code that does the work and the code that
 * watches it. startFile and finish publish under mutex_, snapshot copies the figures out, and both
 * waits sleep on changed_ until finish sets finished_, which nothing here clears.
 */
#include "platform/file_operation.h"

#include <algorithm>

namespace quillfen {

RunningOperation::RunningOperation(FileOp operation, std::uint64_t bytesTotal,
                                   std::size_t filesTotal)
    : operation_(operation), bytesTotal_(bytesTotal), filesTotal_(filesTotal) {}

ProgressSnapshot RunningOperation::snapshot() const {
    ProgressSnapshot s;
    {
        std::lock_guard lock(mutex_);
        s.currentFile = currentFile_;
    }
    s.bytesDone = bytesDone_;
    // Uses the count already copied, so both figures agree; 120 bytes done of a planned 100 reads
    // as 120 of 120.
    s.bytesTotal = std::max(bytesTotal_, s.bytesDone);
    s.filesDone = filesDone_;
    s.filesTotal = filesTotal_;
    return s;
}

bool RunningOperation::finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

bool RunningOperation::waitFinished(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // False means the time ran out first; once finished_ is set it returns true without sleeping.
    return changed_.wait_for(lock, timeout, [this] { return finished_; });
}

void RunningOperation::waitFinished() const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return finished_; });
}

void RunningOperation::startFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    currentFile_ = path;
}

void RunningOperation::finish() {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

} // namespace quillfen
