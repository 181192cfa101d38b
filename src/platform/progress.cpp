/*
 * Keeps the shared state of running work: the byte and file counters are relaxed atomics, while
 * the current file's name and the finished flag are guarded by the mutex. A snapshot is therefore
 * not one single moment.
 */
#include "platform/progress.h"

#include <algorithm>

namespace quillfen {

Progress::Progress(Activity activity, std::uint64_t bytesTotal, std::size_t filesTotal,
                   std::string currentFile)
    : activity_(activity), bytesTotal_(bytesTotal), filesTotal_(filesTotal),
      currentFile_(std::move(currentFile)) {}

ProgressSnapshot Progress::snapshot() const {
    ProgressSnapshot s;
    {
        std::lock_guard lock(mutex_);
        s.currentFile = currentFile_;
    }
    s.bytesDone = bytesDone_.load(std::memory_order_relaxed);
    // With 120 bytes done of an announced 100, the total becomes 120.
    s.bytesTotal = std::max(bytesTotal_, s.bytesDone);
    s.filesDone = filesDone_.load(std::memory_order_relaxed);
    s.filesTotal = filesTotal_;
    return s;
}

bool Progress::finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

bool Progress::waitFinished(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return finished_; });
}

void Progress::waitFinished() const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return finished_; });
}

void Progress::startFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    currentFile_ = path;
}

void Progress::finish() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a waiter that has just found it false cannot miss the wake-up.
        finished_ = true;
    }
    changed_.notify_all();
}

} // namespace quillfen
