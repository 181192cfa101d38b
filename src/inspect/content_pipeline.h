// Reads two files side by side and compares them. Workers take turns: each reads the next
// piece of both files, compares the two while they are in its cache, and folds each into
// its file's CRC-32 when the worker before it has folded the piece before. So the reading
// of the next pieces runs ahead of the checksum on the other workers, and no piece leaves
// the worker that read it. Each file is read once, from its start, in full.
#pragma once

#include "inspect/crc.h"
#include "platform/file_reader.h"
#include "platform/progress.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace quillfen {

struct FileChecksum {
    std::uint32_t crc = 0;
    std::error_code error; // set when the file could not be opened or read, or was stopped
};

// Each read takes this many checksum blocks at once; the checksum still folds them one
// block at a time.
inline constexpr std::size_t kBlocksPerRead = 4;
inline constexpr std::size_t kPipelineReadSize = kBlocksPerRead * kCrcBlockSize;
// Reads in flight at once: each worker has one read of both files.
inline constexpr std::size_t kWorkers = 4;

struct PipelineOptions {
    // Without the checksums the pieces are only compared, and the first difference ends
    // the reading: the verdict is all that is wanted.
    bool checksums = true;
};

class ContentPipeline {
public:
    // Starts the threads, which count the bytes they fold into `progress`, stop at its
    // Cancel and finish it when the last one ends. A file that fails stops the other one:
    // there will be no verdict.
    ContentPipeline(FileReader& reader, const std::string& leftPath, const std::string& rightPath,
                    Progress& progress, PipelineOptions options = {});
    // Stops the threads if they still run, and joins them.
    ~ContentPipeline();
    ContentPipeline(const ContentPipeline&) = delete;
    ContentPipeline& operator=(const ContentPipeline&) = delete;

    void join();

    // After join(): each file's checksum, and whether their bytes are equal (both read in
    // full, of one length, no byte different).
    const std::array<FileChecksum, 2>& files() const { return files_; }
    bool identical() const;
    // Some piece of the two differed (also when the reading stopped there).
    bool differs() const { return differ_.load(); }
    // After join(): an opened file, and its stamp as it was opened (nullptr when the file
    // did not open or its stamp could not be taken).
    const ReadableFile* input(std::size_t side) const { return inputs_[side].get(); }
    const FileStamp* openedStamp(std::size_t side) const {
        return openedStamped_[side] ? &openedStamps_[side] : nullptr;
    }

private:
    static constexpr std::size_t kSides = 2;
    static constexpr std::uint64_t kUnknown = ~std::uint64_t(0);

    void work(std::size_t worker);
    bool openFiles(std::size_t worker);
    unsigned char* buffer(std::size_t worker, std::size_t side) const;
    bool foldNext(std::size_t side, std::size_t onlyFor);
    bool foldOwn(std::size_t worker, std::uint64_t index);
    void fail(std::size_t side, std::error_code error);
    std::uint64_t end(std::size_t side) const;
    bool sideComplete(std::size_t side) const;

    // Waits until `ready` holds or the check stops (false then): a short spin, since the
    // other worker is usually a moment away, then asleep until the next signal, doing
    // `help` (true when it did something) before each sleep.
    template <class Ready> bool await(Ready ready);
    template <class Ready, class Help> bool await(Ready ready, Help help);
    void signal();
    void stopAll();

    FileReader& reader_;
    Progress& progress_;
    PipelineOptions options_;
    std::array<FileStamp, kSides> openedStamps_{};
    std::array<bool, kSides> openedStamped_{};
    std::array<std::string, kSides> paths_;
    std::array<std::unique_ptr<ReadableFile>, kSides> inputs_;
    std::array<std::atomic<int>, kSides> opened_{}; // 0 pending, 1 open, -1 failed

    // The reads of a file are numbered from its start; read i covers the bytes from
    // i * kPipelineReadSize; worker w reads those with i % kWorkers == w. The checksum
    // folds them in order, one worker at a time per file.
    // A worker's piece stays in its buffers until both files have folded it; it is folded
    // by that worker, or by another that has waited long for it (the worker may have been
    // put off the processor), so that one late worker does not hold up the rest.
    struct FreeArena {
        void operator()(unsigned char* p) const;
    };
    std::unique_ptr<unsigned char, FreeArena> arena_;
    std::array<std::array<std::size_t, kSides>, kWorkers> pieceSize_{};
    std::array<std::atomic<std::uint64_t>, kWorkers> published_{}; // one past its piece's read
    std::array<std::atomic<bool>, kSides> folding_{}; // a worker is folding into that file
    std::array<std::uint32_t, kSides> running_{0xFFFFFFFFu, 0xFFFFFFFFu};
    std::array<std::atomic<std::uint64_t>, kSides> folded_{}; // reads folded so far
    // One past the first read that came back short: the end of the file. Reads past it
    // are left out, so a file that grows while it is read is taken up to where that
    // read found its end.
    std::array<std::atomic<std::uint64_t>, kSides> end_{kUnknown, kUnknown};

    std::mutex errorMutex_;
    std::array<std::error_code, kSides> errors_; // a file's own failure, not a stop
    std::atomic<bool> differ_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint32_t> generation_{0}; // bumped on every change of the above
    std::atomic<int> sleepers_{0};
    std::atomic<int> runningThreads_{0};

    std::array<FileChecksum, kSides> files_;
    std::array<std::thread, kWorkers> threads_;
};

} // namespace quillfen
