// The progress of work running on other threads (a file operation, a content check): what
// it has done, the user's Cancel and its end, shared with the one thread that waits for it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace quillfen {

// What the work does; the window words its progress by it.
enum class Activity { Copy, Move, Trash, CheckContents, Undo };

struct ProgressSnapshot {
    std::string currentFile; // bytes, as the work names it
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0; // never below bytesDone: a file may grow while it is read
    std::size_t filesDone = 0;
    std::size_t filesTotal = 0; // 0 for work that reads its files together (the content check)
};

// Every member is safe from any thread.
class Progress {
public:
    Progress(Activity activity, std::uint64_t bytesTotal, std::size_t filesTotal,
             std::string currentFile = {});
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    Activity activity() const { return activity_; }
    ProgressSnapshot snapshot() const;

    // The user's Cancel: the work stops at its next piece and then finishes.
    void cancel() { cancelRequested_.store(true, std::memory_order_relaxed); }
    bool cancelRequested() const { return cancelRequested_.load(std::memory_order_relaxed); }

    bool finished() const;
    // True once finished; false when the timeout passed first.
    bool waitFinished(std::chrono::milliseconds timeout) const;
    void waitFinished() const;

    // The work's side. Bytes are counted on the hot path of several threads at once.
    void startFile(const std::string& path);
    void addBytes(std::uint64_t n) { bytesDone_.fetch_add(n, std::memory_order_relaxed); }
    void fileDone() { filesDone_.fetch_add(1, std::memory_order_relaxed); }
    void finish();

private:
    const Activity activity_;
    const std::uint64_t bytesTotal_;
    const std::size_t filesTotal_;
    std::atomic<std::uint64_t> bytesDone_{0};
    std::atomic<std::size_t> filesDone_{0};
    std::atomic<bool> cancelRequested_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::string currentFile_;
    bool finished_ = false;
};

// The one who waits while the work runs: the window shows the wait cursor and then a
// progress dialog with Cancel; the command line and the tests show nothing.
class ProgressWaiter {
public:
    virtual ~ProgressWaiter() = default;
    // Runs on the calling thread while the work runs on others, and returns once
    // progress.finished(). A waiter that throws leaves the work to be cancelled.
    virtual void wait(Progress& progress) = 0;
};

// Waits without showing anything.
class BlockingWaiter final : public ProgressWaiter {
public:
    void wait(Progress& progress) override { progress.waitFinished(); }
};

} // namespace quillfen
