#include "inspect/content_pipeline.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace quillfen {

namespace {

// Each read buffer starts on a page of its own.
constexpr std::size_t kAlignment = 4096;
constexpr std::size_t kBufferBytes = (kPipelineReadSize + kAlignment - 1) / kAlignment * kAlignment;
// About a few microseconds: longer than one worker usually waits for another.
constexpr int kSpins = 512;

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

constexpr std::size_t kAnyWorker = ~std::size_t(0);

} // namespace

void ContentPipeline::FreeArena::operator()(unsigned char* p) const {
    std::free(p);
}

ContentPipeline::ContentPipeline(FileReader& reader, const std::string& leftPath,
                                 const std::string& rightPath, Progress& progress,
                                 PipelineOptions options)
    : reader_(reader), progress_(progress), options_(options), paths_{leftPath, rightPath},
      arena_(static_cast<unsigned char*>(
          std::aligned_alloc(kAlignment, kWorkers * kSides * kBufferBytes))) {
    if (!arena_)
        throw std::bad_alloc();
    runningThreads_.store(int(threads_.size()));
    std::size_t started = 0;
    try {
        for (; started < threads_.size(); ++started)
            threads_[started] = std::thread(&ContentPipeline::work, this, started);
    } catch (...) {
        stopAll();
        const int notStarted = int(threads_.size() - started);
        if (runningThreads_.fetch_sub(notStarted) == notStarted)
            progress_.finish();
        join();
        throw;
    }
}

ContentPipeline::~ContentPipeline() {
    if (runningThreads_.load() > 0)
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
            files_[s] = {~running_[s], {}};
    }
}

bool ContentPipeline::identical() const {
    return !differ_.load() && sideComplete(0) && sideComplete(1) && end(0) == end(1) &&
           !errors_[0] && !errors_[1];
}

std::uint64_t ContentPipeline::end(std::size_t side) const {
    return end_[side].load(std::memory_order_acquire);
}

bool ContentPipeline::sideComplete(std::size_t side) const {
    return end(side) != kUnknown && folded_[side].load(std::memory_order_acquire) == end(side);
}

template <class Ready> bool ContentPipeline::await(Ready ready) {
    return await(ready, [] { return false; });
}

template <class Ready, class Help> bool ContentPipeline::await(Ready ready, Help help) {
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
        if (!help())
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

void ContentPipeline::fail(std::size_t side, std::error_code error) {
    {
        std::lock_guard lock(errorMutex_);
        if (!errors_[side])
            errors_[side] = error;
    }
    stopAll();
}

// The first two workers open one file each, so that each file is opened once and a slow
// open never holds up the window.
bool ContentPipeline::openFiles(std::size_t worker) {
    if (worker < kSides) {
        const std::error_code error =
            reader_.open(paths_[worker], ReadPattern::Sequential, inputs_[worker]);
        if (error) {
            opened_[worker].store(-1);
            fail(worker, error);
            return false;
        }
        // Read before any byte is, so that a change while it is read shows against it.
        openedStamped_[worker] = !inputs_[worker]->stamp(openedStamps_[worker]);
        opened_[worker].store(1);
        signal();
    }
    return await([&] { return opened_[0].load() == 1 && opened_[1].load() == 1; });
}

unsigned char* ContentPipeline::buffer(std::size_t worker, std::size_t side) const {
    return arena_.get() + (worker * kSides + side) * kBufferBytes;
}

// Folds the next read of one file when its worker has published it (and, unless
// `onlyFor` is kAnyWorker, when that worker is `onlyFor`); true when it did.
bool ContentPipeline::foldNext(std::size_t side, std::size_t onlyFor) {
    const std::uint64_t next = folded_[side].load(std::memory_order_acquire);
    const std::size_t worker = next % kWorkers;
    if ((onlyFor != kAnyWorker && worker != onlyFor) || next >= end(side) ||
        published_[worker].load(std::memory_order_acquire) != next + 1)
        return false;
    if (folding_[side].exchange(true, std::memory_order_acquire))
        return false;
    bool did = false;
    // Another worker may have folded it between the look above and the claim.
    if (folded_[side].load(std::memory_order_acquire) == next && next < end(side)) {
        const std::size_t n = pieceSize_[worker][side];
        if (options_.checksums)
            foldBlocks(buffer(worker, side), n, running_[side]);
        progress_.addBytes(n);
        folded_[side].store(next + 1, std::memory_order_release);
        did = true;
    }
    folding_[side].store(false, std::memory_order_release);
    // Even when it folded nothing: a worker that found the claim held meanwhile may have
    // gone to sleep, and would wait for good for a change no one else is left to signal.
    signal();
    return did;
}

// Waits until this worker's read `index` is folded into both files' checksums (or lies
// past a file's end), folding it itself when it is next; a worker that has waited long
// folds whichever read is next. The worker that read a file's end has set it before its
// read is folded, so no read past the end is folded.
bool ContentPipeline::foldOwn(std::size_t worker, std::uint64_t index) {
    auto done = [&](std::size_t s) {
        return folded_[s].load(std::memory_order_acquire) > index || index >= end(s);
    };
    return await(
        [&] {
            for (std::size_t s = 0; s < kSides; ++s)
                if (!done(s))
                    foldNext(s, worker);
            return done(0) && done(1);
        },
        [&] {
            const bool left = foldNext(0, kAnyWorker);
            const bool right = foldNext(1, kAnyWorker);
            return left || right;
        });
}

void ContentPipeline::work(std::size_t worker) {
    if (openFiles(worker)) {
        for (std::uint64_t i = worker; !stopping_.load(); i += kWorkers) {
            if (progress_.cancelRequested()) {
                stopAll();
                break;
            }
            std::array<std::size_t, kSides> got{};
            std::array<bool, kSides> past{}; // the file ended before this read
            for (std::size_t s = 0; s < kSides && !stopping_.load(); ++s) {
                past[s] = i >= end(s);
                if (past[s])
                    continue;
                unsigned char* out = buffer(worker, s);
                if (const std::error_code error =
                        inputs_[s]->readAt(i * kPipelineReadSize, out, kPipelineReadSize, got[s])) {
                    fail(s, error);
                    break;
                }
                if (got[s] < kPipelineReadSize) { // the end: keep the earliest one seen
                    std::uint64_t seen = end_[s].load();
                    while (i + 1 < seen && !end_[s].compare_exchange_weak(seen, i + 1)) {
                    }
                    signal();
                }
            }
            if (stopping_.load())
                break;
            // An end found by another worker meanwhile leaves this read out.
            for (std::size_t s = 0; s < kSides; ++s)
                if (i >= end(s)) {
                    past[s] = true;
                    got[s] = 0;
                }
            if (past[0] && past[1])
                break;
            const unsigned char* left = buffer(worker, 0);
            const unsigned char* right = buffer(worker, 1);
            // A file that ended before this read has no bytes in it.
            if (!differ_.load(std::memory_order_relaxed) &&
                (got[0] != got[1] || std::memcmp(left, right, got[0]) != 0)) {
                differ_.store(true);
                if (!options_.checksums) {
                    stopAll();
                    break;
                }
            }
            pieceSize_[worker] = got;
            published_[worker].store(i + 1, std::memory_order_release);
            signal();
            if (!foldOwn(worker, i))
                break;
        }
    }
    if (runningThreads_.fetch_sub(1) == 1)
        progress_.finish();
}

} // namespace quillfen
