// Reads two files side by side and compares them: for each file one thread reads ahead,
// another folds its CRC-32, and whichever folding thread is free compares the two files'
// bytes at the same offsets. Each file is read once, front to back, in full.
#pragma once

#include "inspect/crc.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace quillfen {

// What the reading threads have done, shared with the one who waits for them.
class CheckProgress {
public:
    CheckProgress(std::string name, std::uint64_t bytesTotal)
        : name_(std::move(name)), total_(bytesTotal) {}

    const std::string& name() const { return name_; }   // the row's name, as the grid shows it
    std::uint64_t bytesTotal() const { return total_; } // both files as listed
    std::uint64_t bytesDone() const { return done_.load(std::memory_order_relaxed); }
    bool finished() const;
    // Blocks until the reads have ended or the timeout passes; true when they have ended.
    bool waitFinished(std::chrono::milliseconds timeout) const;

    // The user's Cancel: both reads stop at their next piece.
    void cancel();
    bool cancelled() const { return cancelled_.load(); }

    // For the reading threads.
    void addDone(std::uint64_t bytes) { done_.fetch_add(bytes, std::memory_order_relaxed); }
    bool stopRequested() const { return stop_.load(std::memory_order_relaxed); }
    void requestStop() { stop_.store(true); }
    void markFinished();

private:
    std::string name_;
    std::uint64_t total_;
    std::atomic<std::uint64_t> done_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool finished_ = false;
};

struct FileChecksum {
    std::uint32_t crc = 0;
    std::error_code error; // set when the file could not be opened or read, or was stopped
};

// Each read takes this many checksum blocks at once; the checksum still folds them one
// block at a time.
inline constexpr std::size_t kBlocksPerRead = 16;
inline constexpr std::size_t kPipelineReadSize = kBlocksPerRead * kCrcBlockSize;
// How many reads each file may be ahead of its checksum and of the comparison.
inline constexpr std::size_t kReadsAhead = 4;

class ContentPipeline {
public:
    // Starts the threads. A file that fails stops the other one: there will be no verdict.
    ContentPipeline(const std::string& leftPath, const std::string& rightPath,
                    CheckProgress& progress);
    // Stops the threads if they still run, and joins them.
    ~ContentPipeline();
    ContentPipeline(const ContentPipeline&) = delete;
    ContentPipeline& operator=(const ContentPipeline&) = delete;

    void join();

    // After join(): each file's checksum, and whether their bytes are equal (both read in
    // full, of one length, no byte different).
    const std::array<FileChecksum, 2>& files() const { return files_; }
    bool identical() const;

private:
    static constexpr std::size_t kSides = 2;
    struct FreeArena {
        void operator()(unsigned char* p) const;
    };

    void read(std::size_t side);
    void fold(std::size_t side);
    bool compareNext();
    void threadEnded();

    unsigned char* buffer(std::size_t side, std::uint64_t index) const;
    std::uint64_t posted(std::size_t side) const;
    bool ended(std::size_t side) const;
    bool slotFree(std::size_t side, std::uint64_t index) const;
    bool compareReady() const;
    bool canCompare(std::uint64_t index) const;
    bool compareComplete() const;
    bool sideComplete(std::size_t side) const;

    // Waits until `ready` holds or the pipeline stops (false then): a short spin, since
    // the other thread is usually one piece away, then asleep until the next signal.
    template <class Ready> bool await(Ready ready);
    void signal();
    void stopAll();

    CheckProgress& progress_;
    std::array<std::string, kSides> paths_;
    std::unique_ptr<unsigned char, FreeArena> arena_;
    // Each is written by one thread and published by that thread's next store below.
    std::array<std::array<std::size_t, kReadsAhead>, kSides> sizes_{};
    std::array<std::uint32_t, kSides> runningCrcs_{};
    std::array<std::error_code, kSides> errors_; // a file's own failure, not a stop

    // Reads posted by each reader, times two, plus one once the file has ended: every read
    // but the last is full, so read i of both files covers the same bytes.
    std::array<std::atomic<std::uint64_t>, kSides> posted_{};
    std::array<std::atomic<std::uint64_t>, kSides> folded_{}; // reads folded into the checksum
    std::atomic<std::uint64_t> compared_{0};                  // reads compared, in order
    std::atomic<bool> comparing_{false}; // a folding thread has claimed the next comparison
    std::atomic<bool> differ_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint32_t> generation_{0}; // bumped on every change of the above
    std::atomic<int> sleepers_{0};
    std::atomic<int> running_{0};

    std::array<FileChecksum, kSides> files_;
    std::array<std::thread, 2 * kSides> threads_;
};

} // namespace quillfen
