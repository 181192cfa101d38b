// Compare Contents: after a comparison, every pair of equal size is read and compared byte
// for byte on threads of its own, and the verdicts are handed back in batches to be put
// beside the rows. A pair whose file cannot be read, or changes while it is read, gets no
// verdict: its dates decide, as if it had not been read.
#pragma once

#include "compare/workspace.h"
#include "platform/clock.h"
#include "platform/file_reader.h"
#include "platform/progress.h"
#include "platform/ui_text.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace quillfen {

// One pair to read: its entries in the comparison's listings and what they listed.
struct ContentJob {
    PerSide<std::int32_t> entry{kBlank, kBlank};
    PerSide<std::uint32_t> nameOffset{}; // into ContentJobs::names
    PerSide<std::uint16_t> nameLength{};
    PerSide<std::int64_t> mtimeSeconds{};
    PerSide<std::uint32_t> mtimeNanoseconds{};
    std::uint64_t size = 0; // both sides'
};

// The pairs of a comparison, copied out of it: the pass never reads the workspace, which
// the window changes meanwhile.
struct ContentJobs {
    PerSide<std::string> directories; // the listed directories
    std::string names;
    std::vector<ContentJob> jobs;
    std::uint64_t bytes = 0; // of both sides

    std::string path(const ContentJob& job, Side side) const;
};

// Every row of the shown comparison with a file of one name on both sides and equal
// sizes, in row order, but those whose bytes were already found the same or different
// (rows a refresh by names kept, their files unchanged).
ContentJobs contentJobs(const Workspace& ws);

struct ContentResult {
    PerSide<std::int32_t> entry{kBlank, kBlank};
    ContentVerdict verdict = ContentVerdict::Unreadable; // Same, Different or Unreadable
};

struct ContentPassTuning {
    unsigned workers = 1; // threads that read the pairs below pipelineFrom, each by itself
    // Pairs from this size are read one at a time by the content pipeline, which reads
    // both files at once and in pieces ahead.
    std::uint64_t pipelineFrom = std::uint64_t(16) << 20;
    // A file changed less than this before it is looked at may change again within the
    // same tick of the file system's clock (two seconds on FAT), unseen in its times: its
    // pair is read once it has been still that long.
    std::int64_t settleNanoseconds = 3'000'000'000;
};

struct ContentPassProgress {
    std::size_t pairsDone = 0;
    std::size_t pairsTotal = 0;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
    std::size_t unreadable = 0; // pairs without a verdict
    bool finished = false;      // every thread has ended
    bool cancelled = false;
};

class ContentPass {
public:
    // Starts reading at once. Throws std::system_error when not one thread can start.
    // `clock` times the waits for files changed moments ago.
    ContentPass(FileReader& reader, ContentJobs jobs, const ContentPassTuning& tuning,
                Clock& clock);
    // Cancels and waits for the threads: at most one read of each.
    ~ContentPass();
    ContentPass(const ContentPass&) = delete;
    ContentPass& operator=(const ContentPass&) = delete;

    // The pairs not yet read stay without a verdict.
    void cancel();
    // The verdicts reached since the last call.
    std::vector<ContentResult> takeResults();
    ContentPassProgress progress() const;
    void waitFinished();

private:
    enum class Outcome { Same, Different, Unreadable, Unsettled, Stopped };
    struct Deferred {
        std::size_t job;
        std::int64_t dueMs; // on the clock's monotonic milliseconds
    };

    void readPairs();
    void readDeferred();
    void run(std::size_t job, bool lastTry);
    Outcome readWhole(const ContentJob& job, std::chrono::nanoseconds& settleIn);
    Outcome readPiped(const ContentJob& job, std::chrono::nanoseconds& settleIn);
    bool stopped() const { return cancelled_.load(std::memory_order_relaxed); }
    void threadEnded();

    FileReader& reader_;
    Clock& clock_;
    const ContentJobs jobs_;
    const ContentPassTuning tuning_;
    std::vector<std::size_t> small_, large_; // job indices
    std::atomic<std::size_t> nextSmall_{0};
    std::atomic<bool> largeClaimed_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<std::size_t> pairsDone_{0};
    std::atomic<std::uint64_t> bytesDone_{0};
    std::atomic<std::size_t> unreadable_{0};

    mutable std::mutex mutex_;
    std::condition_variable changed_; // a deferred pair came, a thread ended, or a cancel
    std::vector<ContentResult> results_;
    std::vector<Deferred> deferred_;
    Progress* piped_ = nullptr; // the large pair being read, for its bytes and a cancel
    int readingThreads_ = 0;    // still at their first reading: a deferred pair may come
    int runningThreads_ = 0;
    std::vector<std::thread> threads_;
};

// What a batch of verdicts did to the rows.
struct VerdictsApplied {
    int firstRow = -1; // the rows whose verdict changed, first to last; -1: none
    int lastRow = -1;
    // A pair found the same no longer passes the filter of the shown rows (different,
    // newer or older dates): dropSameContentRows lets it go.
    bool rowsToDrop = false;
};

// Puts the verdicts beside their rows, found by their entries; a row gone is left out.
VerdictsApplied applyContentResults(Workspace& ws, std::span<const ContentResult> results);

// The rows the filter no longer keeps go, as they would have been left out had their
// verdict been known when they were read. The marks go with their rows, each side's
// current row and `topRow` stay on their row or move to the next one kept (the last, at
// the end), and the totals are counted again. Returns the top row.
int dropSameContentRows(Workspace& ws, int topRow);

// The whole pass over the shown comparison, on the calling thread's behalf, its verdicts
// applied: the command line, which writes only once every pair has been read.
ContentPassProgress compareContentsNow(Workspace& ws, FileReader& reader,
                                       const ContentPassTuning& tuning, Clock& clock);

// The status bar's words for the pass: under way, done (with the pairs that could not be
// compared) or stopped. Numbers grouped with `groupSeparator`.
std::string contentsProgressText(const ContentPassProgress& p, const std::string& groupSeparator);

// The threads for the pass from the CPUs the process may use.
ContentPassTuning contentPassTuning(unsigned usableCpus);

} // namespace quillfen
