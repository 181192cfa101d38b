#include "inspect/content_pipeline.h"

#include "inspect/regular_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <thread>

namespace quillfen {

bool CheckProgress::finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

bool CheckProgress::waitFinished(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return finished_; });
}

void CheckProgress::cancel() {
    cancelled_.store(true);
    requestStop();
}

void CheckProgress::markFinished() {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

namespace {

// Each read buffer starts on a page of its own.
constexpr std::size_t kAlignment = 4096;
constexpr std::size_t kSlotBytes = (kPipelineReadSize + kAlignment - 1) / kAlignment * kAlignment;
// About a few microseconds: longer than one thread usually waits for another's next piece.
constexpr int kSpins = 512;

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

void ContentPipeline::FreeArena::operator()(unsigned char* p) const {
    std::free(p);
}

ContentPipeline::ContentPipeline(const std::string& leftPath, const std::string& rightPath,
                                 CheckProgress& progress)
    : progress_(progress), paths_{leftPath, rightPath},
      arena_(static_cast<unsigned char*>(
                 std::aligned_alloc(kAlignment, kSides * kReadsAhead * kSlotBytes)),
             FreeArena{}) {
    if (!arena_)
        throw std::bad_alloc();
    running_.store(int(threads_.size()));
    std::size_t started = 0;
    try {
        for (std::size_t s = 0; s < kSides; ++s) {
            threads_[started] = std::thread(&ContentPipeline::read, this, s);
            ++started;
            threads_[started] = std::thread(&ContentPipeline::fold, this, s);
            ++started;
        }
    } catch (...) {
        stopAll();
        const int notStarted = int(threads_.size() - started);
        if (running_.fetch_sub(notStarted) == notStarted)
            progress_.markFinished();
        join();
        throw;
    }
}

ContentPipeline::~ContentPipeline() {
    if (running_.load() > 0)
        stopAll();
    join();
}

void ContentPipeline::join() {
    for (std::thread& t : threads_)
        if (t.joinable())
            t.join();
    for (std::size_t s = 0; s < kSides; ++s) {
        if (errors_[s])
            files_[s] = {0, errors_[s]};
        else if (!sideComplete(s))
            files_[s] = {0, std::make_error_code(std::errc::operation_canceled)};
        else
            files_[s] = {~runningCrcs_[s], {}};
    }
}

bool ContentPipeline::identical() const {
    return !differ_.load() && sideComplete(0) && sideComplete(1) && compareComplete() &&
           !errors_[0] && !errors_[1];
}

unsigned char* ContentPipeline::buffer(std::size_t side, std::uint64_t index) const {
    return arena_.get() + (side * kReadsAhead + index % kReadsAhead) * kSlotBytes;
}

std::uint64_t ContentPipeline::posted(std::size_t side) const {
    return posted_[side].load(std::memory_order_acquire) >> 1;
}

bool ContentPipeline::ended(std::size_t side) const {
    return (posted_[side].load(std::memory_order_acquire) & 1) != 0;
}

// Read number `index` may go where read index - kReadsAhead was once that one is folded
// and compared.
bool ContentPipeline::slotFree(std::size_t side, std::uint64_t index) const {
    if (index < kReadsAhead)
        return true;
    const std::uint64_t previous = index - kReadsAhead;
    return folded_[side].load(std::memory_order_acquire) > previous &&
           compared_.load(std::memory_order_acquire) > previous;
}

// The next comparison needs that read of both files, or the knowledge that a file ended
// before it.
bool ContentPipeline::compareReady() const {
    return !comparing_.load(std::memory_order_acquire) &&
           canCompare(compared_.load(std::memory_order_acquire));
}

bool ContentPipeline::canCompare(std::uint64_t j) const {
    bool any = false;
    for (std::size_t s = 0; s < kSides; ++s) {
        const std::uint64_t state = posted_[s].load(std::memory_order_acquire);
        const bool present = (state >> 1) > j;
        if (!present && (state & 1) == 0)
            return false;
        any = any || present;
    }
    return any;
}

bool ContentPipeline::compareComplete() const {
    return ended(0) && ended(1) &&
           compared_.load(std::memory_order_acquire) >= std::max(posted(0), posted(1));
}

bool ContentPipeline::sideComplete(std::size_t side) const {
    return ended(side) && folded_[side].load(std::memory_order_acquire) == posted(side);
}

template <class Ready> bool ContentPipeline::await(Ready ready) {
    for (int spin = 0; spin < kSpins; ++spin) {
        if (stopping_.load(std::memory_order_acquire))
            return false;
        if (ready())
            return true;
        pause();
    }
    // Counted as asleep before the last look, so that a change made after it is signalled.
    sleepers_.fetch_add(1);
    bool result = false;
    for (;;) {
        const std::uint32_t seen = generation_.load();
        if (stopping_.load())
            break;
        if (ready()) {
            result = true;
            break;
        }
        generation_.wait(seen);
    }
    sleepers_.fetch_sub(1);
    return result;
}

void ContentPipeline::signal() {
    generation_.fetch_add(1);
    if (sleepers_.load() > 0)
        generation_.notify_all();
}

void ContentPipeline::stopAll() {
    stopping_.store(true);
    signal();
}

void ContentPipeline::threadEnded() {
    if (running_.fetch_sub(1) == 1)
        progress_.markFinished();
}

void ContentPipeline::read(std::size_t s) {
    RegularFile file;
    std::error_code error = file.open(paths_[s]);
    if (!error)
        ::posix_fadvise(file.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
    for (std::uint64_t i = 0; !error; ++i) {
        if (!await([&] { return slotFree(s, i); }))
            break;
        if (progress_.stopRequested()) {
            stopAll();
            break;
        }
        std::size_t got = 0;
        error = file.readFull(buffer(s, i), kPipelineReadSize, got);
        if (error)
            break;
        sizes_[s][i % kReadsAhead] = got;
        const bool last = got < kPipelineReadSize;
        posted_[s].store(((i + 1) << 1) | (last ? 1 : 0), std::memory_order_release);
        signal();
        if (last)
            break;
    }
    if (error) {
        errors_[s] = error;
        progress_.requestStop();
        stopAll();
    }
    threadEnded();
}

// Compares the next read of both files, unless another thread has claimed it; false when
// there was nothing to do.
bool ContentPipeline::compareNext() {
    if (!compareReady() || comparing_.exchange(true, std::memory_order_acq_rel))
        return false;
    // Another thread may have compared the one seen ready before this one claimed.
    const std::uint64_t j = compared_.load(std::memory_order_acquire);
    if (!canCompare(j)) {
        comparing_.store(false, std::memory_order_release);
        signal();
        return false;
    }
    std::array<std::size_t, kSides> n{};
    for (std::size_t s = 0; s < kSides; ++s)
        n[s] = posted(s) > j ? sizes_[s][j % kReadsAhead] : 0;
    if (!differ_.load(std::memory_order_relaxed) &&
        (n[0] != n[1] || std::memcmp(buffer(0, j), buffer(1, j), n[0]) != 0))
        differ_.store(true, std::memory_order_relaxed);
    compared_.store(j + 1, std::memory_order_release);
    comparing_.store(false, std::memory_order_release);
    signal();
    return true;
}

void ContentPipeline::fold(std::size_t s) {
    std::uint32_t running = 0xFFFFFFFFu;
    for (std::uint64_t i = 0;;) {
        if (!await([&] {
                return compareReady() || posted(s) > i || (sideComplete(s) && compareComplete());
            }))
            break;
        // The comparison first: its lag holds both files' buffers.
        if (compareNext())
            continue;
        if (posted(s) > i) {
            const std::size_t n = sizes_[s][i % kReadsAhead];
            foldBlocks(buffer(s, i), n, running);
            progress_.addDone(n);
            folded_[s].store(++i, std::memory_order_release);
            signal();
            if (progress_.stopRequested()) {
                stopAll();
                break;
            }
            continue;
        }
        if (sideComplete(s) && compareComplete())
            break;
    }
    runningCrcs_[s] = running;
    threadEnded();
}

} // namespace quillfen
