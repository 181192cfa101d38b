// The content check of the current row: both files read at once, one thread each, and
// their checksums compared. The window supplies the waiting (cursor, progress, Cancel).
#pragma once

#include "compare/workspace.h"
#include "platform/prompter.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <system_error>

namespace quillfen {

// A check that takes longer than this shows its progress with a Cancel button.
inline constexpr std::chrono::milliseconds kProgressDelay{500};

// What the two reads have done, shared by the reading threads and the waiter.
class CheckProgress {
public:
    CheckProgress(std::string name, std::uint64_t bytesTotal)
        : name_(std::move(name)), total_(bytesTotal) {}

    const std::string& name() const { return name_; }   // the row's name, as the grid shows it
    std::uint64_t bytesTotal() const { return total_; } // both files as listed
    std::uint64_t bytesDone() const { return done_.load(std::memory_order_relaxed); }
    bool finished() const;
    // Blocks until both reads have ended or the timeout passes; true when they have ended.
    bool waitFinished(std::chrono::milliseconds timeout) const;

    // The user's Cancel: both reads stop at their next block.
    void cancel();
    bool cancelled() const { return cancelled_.load(); }

    // For the readers.
    void addDone(std::uint64_t bytes) { done_.fetch_add(bytes, std::memory_order_relaxed); }
    bool stopRequested() const { return stop_.load(std::memory_order_relaxed); }
    void requestStop() { stop_.store(true); }
    void readerFinished();

private:
    std::string name_;
    std::uint64_t total_;
    std::atomic<std::uint64_t> done_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    int readersLeft_ = 2;
};

class CheckWaiter {
public:
    virtual ~CheckWaiter() = default;
    // Runs on the calling thread while both files are read and returns once
    // progress.finished(). The windows show the wait cursor meanwhile and, after
    // kProgressDelay, a progress dialog whose Cancel calls progress.cancel().
    virtual void wait(CheckProgress& progress) = 0;
};

// Waits without showing anything: the command line, the benchmark and the tests.
class BlockingWaiter : public CheckWaiter {
public:
    void wait(CheckProgress& progress) override;
};

struct FileChecksum {
    std::uint32_t crc = 0;
    std::error_code error; // set when the file could not be opened or read
};

struct ContentCheckResult {
    std::array<FileChecksum, 2> files; // left, right
    bool cancelled = false;
};

// Reads both files at the same time, each on its own thread, joined before returning.
// A file that fails stops the other read: there will be no verdict.
ContentCheckResult checkContents(const std::string& leftPath, const std::string& rightPath,
                                 CheckProgress& progress, CheckWaiter& waiter);

inline constexpr const char* kCrcResultCaption = "CRC Result";
inline constexpr const char* kUnableToReadFileText = "Unable to read file ";

enum class ContentCheckOutcome { NothingToCheck, Identical, Different, Unreadable, Cancelled };

// Compares the two files of the active list's current row (nothing while the header is
// current) in the directories the listing was read from, and shows the verdict, or one
// "Unable to read file " message for each file that could not be read.
ContentCheckOutcome CRCCheck1Click(const Workspace& ws, Prompter& prompter, CheckWaiter& waiter);

} // namespace quillfen
