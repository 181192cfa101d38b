// What a batch of copies keeps in flight: a bound on the temporary files that exist at
// once, and the threads that flush finished copies and rename them into place, several
// flushes at a time so that the file system can join them into one journal commit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quillfen::posix {

// At most this many files and bytes of temporaries: what a killed run can leave behind,
// and the free space a batch needs beyond its largest file.
inline constexpr std::size_t kMaxFilesInFlight = 64;
inline constexpr std::uint64_t kMaxBytesInFlight = std::uint64_t(64) << 20;

class InFlight {
public:
    explicit InFlight(std::function<bool()> cancelled) : cancelled_(std::move(cancelled)) {}

    // Waits for room for a file of this size (a larger one goes in alone); false when
    // cancelled meanwhile.
    bool acquire(std::uint64_t bytes);
    // Waits until nothing else is in flight and keeps it so until releaseAlone: for a file
    // that found the disk full while others held space.
    bool acquireAlone(std::uint64_t bytes);
    void release(std::uint64_t bytes);
    void releaseAlone(std::uint64_t bytes);

private:
    bool waitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready);

    std::function<bool()> cancelled_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t files_ = 0;
    std::uint64_t bytes_ = 0;
    bool alone_ = false;
};

// Runs queued work on up to `threads` threads, started as the work comes. finish() waits
// for all of it; the first exception a job throws is thrown there.
class CommitQueue {
public:
    explicit CommitQueue(std::size_t threads) : maxThreads_(threads) {}
    ~CommitQueue();
    CommitQueue(const CommitQueue&) = delete;
    CommitQueue& operator=(const CommitQueue&) = delete;

    void push(std::function<void()> job);
    void finish();

private:
    void loop();

    const std::size_t maxThreads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stop_ = false;
    std::exception_ptr failure_;
};

} // namespace quillfen::posix
