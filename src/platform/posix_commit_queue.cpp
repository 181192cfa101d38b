/*
 * Limits how many files and bytes are in progress at once, and runs queued jobs on threads started
 * on demand. Each successful acquire or acquireAlone needs its own kind of release with the same
 * byte count, since the totals are plain sums. In CommitQueue, push hands jobs to loop, and finish
 * drains them, joins the threads and rethrows the first exception a worker caught; the queue can
 * then be used again.
 */
#include "platform/posix_commit_queue.h"

#include <system_error>
#include <utility>

namespace quillfen::posix {

namespace {

constexpr std::chrono::milliseconds kLookAtCancel{20};

} // namespace

bool InFlight::waitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready) {
    while (!ready()) {
        if (cancelled_())
            return false;
        // Nothing signals changed_ on a cancel, so the wait ends after 20 ms at the latest to ask
        // again.
        changed_.wait_for(lock, kLookAtCancel);
    }
    return true;
}

bool InFlight::acquire(std::uint64_t bytes) {
    std::unique_lock lock(mutex_);
    const bool ok = waitUntil(lock, [&] {
        // With 60 MiB in flight a file of 4 MiB still enters and one of 5 MiB waits. The files_ ==
        // 0 case lets in a file above the limit, which would otherwise wait forever.
        return !alone_ &&
               (files_ == 0 || (files_ < kMaxFilesInFlight && bytes_ + bytes <= kMaxBytesInFlight));
    });
    if (ok) {
        ++files_;
        bytes_ += bytes;
    }
    return ok;
}

bool InFlight::acquireAlone(std::uint64_t bytes) {
    std::unique_lock lock(mutex_);
    if (!waitUntil(lock, [&] { return !alone_; }))
        return false;
    // Claimed before the others have drained, so that no new acquire can keep files_ above zero.
    // The caller must have released its own share first, or the count never gets there.
    alone_ = true;
    if (!waitUntil(lock, [&] { return files_ == 0; })) {
        alone_ = false;
        changed_.notify_all();
        return false;
    }
    ++files_;
    bytes_ += bytes;
    return true;
}

void InFlight::release(std::uint64_t bytes) {
    {
        std::lock_guard lock(mutex_);
        --files_;
        bytes_ -= bytes;
    }
    changed_.notify_all();
}

void InFlight::releaseAlone(std::uint64_t bytes) {
    {
        std::lock_guard lock(mutex_);
        --files_;
        bytes_ -= bytes;
        alone_ = false;
    }
    changed_.notify_all();
}

CommitQueue::~CommitQueue() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void CommitQueue::push(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // A woken thread counts as idle until it runs, so each queued job is taken to claim one.
        // With one idle thread and one job queued, 1 <= 1 starts another.
        if (idle_ <= jobs_.size() && threads_.size() < maxThreads_) {
            try {
                threads_.emplace_back([this] { loop(); });
            } catch (const std::system_error&) {
                // Fewer threads then; with none at all the job runs here.
            }
        }
        if (!threads_.empty()) {
            jobs_.push_back(std::move(job));
            // A moved-from function has no specified state; null marks the job as handed over.
            job = nullptr;
        }
    }
    if (job)
        job();
    else
        wake_.notify_one();
}

void CommitQueue::finish() {
    std::unique_lock lock(mutex_);
    stop_ = true;
    lock.unlock();
    wake_.notify_all();
    // Joined without the lock, which the workers need to empty the queue, so no push may run
    // meanwhile.
    for (std::thread& t : threads_)
        t.join();
    threads_.clear();
    lock.lock();
    stop_ = false;
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void CommitQueue::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty())
            return; // stopping, and nothing is left
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        try {
            job();
        } catch (...) {
            // The lock is taken back before the next round, whose counters and wait need it. Later
            // exceptions are dropped and the worker goes on.
            lock.lock();
            if (!failure_)
                failure_ = std::current_exception();
            continue;
        }
        lock.lock();
    }
}

} // namespace quillfen::posix
