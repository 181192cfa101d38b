/*
 * Compares the contents of paired files on background threads and brings the verdicts back to the
 * workspace. contentJobs copies out what the threads need, ContentPass reads the pairs, and
 * applyContentResults puts the verdicts on the rows, after which dropSameContentRows can remove
 * those the filter no longer keeps. A pair is called same or different only if both files matched
 * the listing before the read and were unchanged after it. mutex_ guards the results, the deferred
 * pairs, the thread counts and the pointer to the piped progress.
 */
#include "inspect/content_pass.h"

#include "compare/filter.h"
#include "compare/formats.h"
#include "compare/paths.h"
#include "inspect/content_pipeline.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace quillfen {

namespace {

// A pair below the pipeline's size is read in pieces of this size, both files in turn.
constexpr std::size_t kPieceSize = std::size_t(256) << 10;
// The piece size must stay a multiple of this for aligned_alloc: 256 KiB is 64 times 4096.
constexpr std::size_t kAlignment = 4096;
constexpr unsigned kMostWorkers = 8;

// Memory from aligned_alloc has to go back through free, not delete.
struct FreeBytes {
    void operator()(unsigned char* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<unsigned char, FreeBytes>;

Buffer pieceBuffer() {
    Buffer b(static_cast<unsigned char*>(std::aligned_alloc(kAlignment, kPieceSize)));
    if (!b)
        throw std::bad_alloc();
    return b;
}

// The times must match to the nanosecond. A file written since the listing gets no verdict, since
// the row still shows its earlier state.
bool listedAs(const FileStamp& s, const ContentJob& job, Side side) {
    return s.size == job.size && s.mtimeSeconds == job.mtimeSeconds[side] &&
           s.mtimeNanoseconds == job.mtimeNanoseconds[side];
}

// Whether the file's modification time lies far enough from when it was looked at that a
// write since would have moved it; when not, how long until it would.
bool settled(const FileStamp& s, std::int64_t settleNs, std::chrono::nanoseconds& wait) {
    constexpr std::int64_t kNano = 1'000'000'000;
    // Whole seconds are compared first so that the multiplication below cannot overflow for times
    // far apart. With a settle time of 2 s the bound is 3, and a file 10 s old returns at once.
    const std::int64_t seconds = s.takenAtSeconds - s.mtimeSeconds;
    const std::int64_t bound = settleNs / kNano + 1;
    if (seconds > bound || seconds < -bound)
        return true; // a time far in the future is left behind by any write, too
    // Looked at 100.1 s with a modification time of 99.9 s, the age is 1 s less 0.8 s, so 0.2 s. A
    // settle time of 1 s then leaves 0.8 s to wait.
    const std::int64_t age =
        seconds * kNano + (std::int64_t(s.takenAtNanoseconds) - std::int64_t(s.mtimeNanoseconds));
    if (age >= settleNs || age <= -settleNs)
        return true;
    // The maximum carries over between calls, so after both files it holds the longer of the two
    // waits.
    wait = std::max(wait, std::chrono::nanoseconds(settleNs - age));
    return false;
}

// The file after its read is the one before it, and still the one its name leads to.
bool unchangedSince(FileReader& reader, const ReadableFile& file, const std::string& path,
                    const FileStamp& before) {
    // One stamp comes from the open file and the other from the path. A file replaced under the
    // same name can pass the first and still fail the second.
    FileStamp after, named;
    return !file.stamp(after) && after.sameFileState(before) && !reader.stamp(path, named) &&
           named.sameFileState(after);
}

} // namespace

// All names lie end to end in one string, and a job holds just an offset and a length into it.
std::string ContentJobs::path(const ContentJob& job, Side side) const {
    return joinPath(directories[side],
                    std::string_view(names).substr(job.nameOffset[side], job.nameLength[side]));
}

ContentJobs contentJobs(const Workspace& ws) {
    ContentJobs out;
    const Comparison& c = ws.comparison;
    for (const Side s : kBothSides)
        out.directories[s] = ws.side(s).listedDirectory;
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        const FileEntry* l = c.fileAt(Side::Left, row);
        const FileEntry* r = c.fileAt(Side::Right, row);
        // Pairs of different sizes cannot have equal contents and are not read. Rows skipped here
        // keep the verdict they have.
        if (l == nullptr || r == nullptr || l->size != r->size || !sameMatchKey(c, row))
            continue;
        // A verdict a refresh by names carried over stands: neither file changed since.
        const ContentVerdict known = c.rows[row].contents;
        // An Unreadable verdict does not count as known, so such a pair is tried again.
        if (known == ContentVerdict::Same || known == ContentVerdict::Different)
            continue;
        ContentJob job;
        job.size = l->size;
        for (const Side s : kBothSides) {
            const FileEntry& e = *c.fileAt(s, row);
            const std::string_view name = c.nameAt(s, row);
            // The pair is identified by its entries and not by its row, because rows may move or
            // go before the verdict arrives.
            job.entry[s] = c.entryAt(s, row);
            // The offset is taken before the name is appended. With a first left name of 5 bytes,
            // the left offset is 0 and the right one 5.
            job.nameOffset[s] = std::uint32_t(out.names.size());
            job.nameLength[s] = std::uint16_t(name.size());
            job.mtimeSeconds[s] = e.mtimeSeconds;
            job.mtimeNanoseconds[s] = e.mtimeNanoseconds;
            out.names += name;
        }
        // Both files are read, so a pair counts twice its size, as bytesDone does.
        out.bytes += 2 * job.size;
        out.jobs.push_back(job);
    }
    return out;
}

ContentPassTuning contentPassTuning(unsigned usableCpus) {
    ContentPassTuning t;
    // No usable CPU still gives one worker, and 32 give 8.
    t.workers = std::clamp(usableCpus, 1u, kMostWorkers);
    return t;
}

ContentPass::ContentPass(FileReader& reader, ContentJobs jobs, const ContentPassTuning& tuning,
                         Clock& clock)
    : reader_(reader), clock_(clock), jobs_(std::move(jobs)), tuning_(tuning) {
    for (std::size_t i = 0; i < jobs_.jobs.size(); ++i)
        (jobs_.jobs[i].size >= tuning_.pipelineFrom ? large_ : small_).push_back(i);
    // One thread for each small pair up to the tuning's workers, but at least one while there are
    // jobs: 3 small pairs with 8 workers start 3 threads, and large pairs alone start 1.
    const std::size_t wanted =
        jobs_.jobs.empty()
            ? 0
            : std::clamp<std::size_t>(small_.size(), 1, std::max(tuning_.workers, 1u));
    // Held while the threads start, so that none can take the counts down before it has been added
    // to them.
    std::lock_guard lock(mutex_);
    threads_.reserve(wanted);
    for (std::size_t i = 0; i < wanted; ++i) {
        try {
            threads_.emplace_back([this] { readPairs(); });
        } catch (const std::system_error&) {
            // Without a single thread no pair would ever be read, so the error goes to the caller.
            if (threads_.empty())
                throw;
            break; // fewer threads read them
        }
        ++readingThreads_;
        ++runningThreads_;
    }
}

// The threads use this object's members, so they are stopped and joined before those are
// destroyed.
ContentPass::~ContentPass() {
    cancel();
    for (std::thread& t : threads_)
        t.join();
}

void ContentPass::cancel() {
    // The flag is set before the lock is taken. A readPiped that sets piped_ after this call has
    // left the lock then finds the stop by itself.
    cancelled_.store(true);
    std::lock_guard lock(mutex_);
    if (piped_ != nullptr)
        piped_->cancel();
    changed_.notify_all();
}

std::vector<ContentResult> ContentPass::takeResults() {
    std::lock_guard lock(mutex_);
    // Each result is handed out once, so this can be called repeatedly while the pass runs.
    return std::exchange(results_, {});
}

ContentPassProgress ContentPass::progress() const {
    ContentPassProgress p;
    p.pairsTotal = jobs_.jobs.size();
    p.bytesTotal = jobs_.bytes;
    std::lock_guard lock(mutex_);
    p.pairsDone = pairsDone_.load();
    p.unreadable = unreadable_.load();
    // Read under the lock because Unpipe clears piped_ and adds its bytes to bytesDone_ in one
    // locked step. Otherwise those bytes could be missed or counted twice.
    p.bytesDone = bytesDone_.load() + (piped_ != nullptr ? piped_->snapshot().bytesDone : 0);
    p.bytesDone = std::min(p.bytesDone, p.bytesTotal); // a pair read again counts once
    p.finished = runningThreads_ == 0;
    p.cancelled = cancelled_.load();
    return p;
}

void ContentPass::waitFinished() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return runningThreads_ == 0; });
}

void ContentPass::threadEnded() {
    std::lock_guard lock(mutex_);
    --runningThreads_;
    changed_.notify_all();
}

// The small pairs first, shared out one at a time; then one thread reads the large ones in
// turn, each already on several threads of its pipeline.
void ContentPass::readPairs() {
    // fetch_add gives each index to one thread. The counter may run past the end, which simply
    // ends the loop for the threads that come late.
    for (std::size_t i; !stopped() && (i = nextSmall_.fetch_add(1)) < small_.size();)
        run(small_[i], false);
    // exchange returns the old value, so the first thread to arrive takes all the large pairs and
    // the others go on to the deferred ones.
    if (!largeClaimed_.exchange(true))
        for (const std::size_t job : large_) {
            if (stopped())
                break;
            run(job, false);
        }
    readDeferred();
}

// The pairs put off until their files had been still long enough, read by whichever
// thread is free once its own are done.
void ContentPass::readDeferred() {
    std::unique_lock lock(mutex_);
    // This thread puts off no more pairs, because a last try is never deferred. Once the count is
    // 0 and the list is empty, the waiting threads can end.
    --readingThreads_;
    changed_.notify_all();
    for (;;) {
        changed_.wait(lock,
                      [this] { return stopped() || !deferred_.empty() || readingThreads_ == 0; });
        if (stopped() || deferred_.empty())
            break;
        const auto next = std::min_element(
            deferred_.begin(), deferred_.end(),
            [](const Deferred& a, const Deferred& b) { return a.dueMs < b.dueMs; });
        const Deferred d = *next;
        // Taken off the list before the lock is released, so that no other thread reads the same
        // pair.
        deferred_.erase(next);
        const std::int64_t waitMs = d.dueMs - clock_.monotonicMilliseconds();
        // The wait releases the lock, so other threads go on meanwhile. A stop cuts it short, and
        // the pair in hand then gets no verdict.
        if (waitMs > 0 && changed_.wait_for(lock, std::chrono::milliseconds(waitMs),
                                            [this] { return stopped(); }))
            break;
        lock.unlock();
        run(d.job, true);
        lock.lock();
    }
    lock.unlock();
    threadEnded();
}

void ContentPass::run(std::size_t index, bool lastTry) {
    const ContentJob& job = jobs_.jobs[index];
    std::chrono::nanoseconds settleIn{0};
    Outcome outcome = Outcome::Unreadable;
    try {
        outcome =
            job.size >= tuning_.pipelineFrom ? readPiped(job, settleIn) : readWhole(job, settleIn);
    } catch (const std::exception&) {
        outcome = Outcome::Unreadable; // no memory or no thread for it: no verdict
    }
    // A stopped pair leaves no result and is not counted as done, which is how the progress text
    // can tell that pairs were left out.
    if (outcome == Outcome::Stopped)
        return;
    if (outcome == Outcome::Unsettled && lastTry)
        outcome = Outcome::Unreadable; // changed again while it was waited for
    std::lock_guard lock(mutex_);
    if (outcome == Outcome::Unsettled) {
        // Rounded up: a wait a little long is only later, one too short reads too soon.
        const std::int64_t inMs = std::chrono::ceil<std::chrono::milliseconds>(settleIn).count();
        // The pair is not counted as done yet; that happens when its last try ends.
        deferred_.push_back({index, clock_.monotonicMilliseconds() + inMs});
        changed_.notify_all();
        return;
    }
    const ContentVerdict verdict = outcome == Outcome::Same        ? ContentVerdict::Same
                                   : outcome == Outcome::Different ? ContentVerdict::Different
                                                                   : ContentVerdict::Unreadable;
    results_.push_back({job.entry, verdict});
    if (verdict == ContentVerdict::Unreadable)
        unreadable_.fetch_add(1);
    pairsDone_.fetch_add(1);
}

// Both files opened, found as listed and still, then read piece by piece into two buffers
// and compared until a difference or their end; their times looked at again after.
ContentPass::Outcome ContentPass::readWhole(const ContentJob& job,
                                            std::chrono::nanoseconds& settleIn) {
    // Each thread keeps its two buffers from pair to pair, so a long run of small files allocates
    // them once.
    thread_local Buffer buffers[2];
    PerSide<std::string> paths;
    PerSide<std::unique_ptr<ReadableFile>> files;
    PerSide<FileStamp> before;
    for (const Side s : kBothSides) {
        paths[s] = jobs_.path(job, s);
        if (reader_.open(paths[s], ReadPattern::Sequential, files[s]) ||
            files[s]->stamp(before[s]) || !listedAs(before[s], job, s))
            return Outcome::Unreadable;
    }
    bool still = true;
    // settled stands before the && so that it runs for both files. The other way round, a first
    // unsettled file would hide the second one's longer wait.
    for (const Side s : kBothSides)
        still = settled(before[s], tuning_.settleNanoseconds, settleIn) && still;
    if (!still)
        return Outcome::Unsettled;
    for (Buffer& b : buffers)
        if (!b)
            b = pieceBuffer();

    bool differ = false;
    // One byte past the listed size is asked for: a file that has it has grown.
    for (std::uint64_t offset = 0; offset <= job.size;) {
        if (stopped())
            return Outcome::Stopped;
        // For a listed size of 10 this asks for 11 bytes: getting 10 is the normal end, and 11
        // means the file has grown. Two empty files ask for 1, get 0 and come out the same.
        const std::size_t want =
            std::size_t(std::min<std::uint64_t>(kPieceSize, job.size + 1 - offset));
        PerSide<std::size_t> got{};
        for (const Side s : kBothSides)
            if (files[s]->readAt(offset, buffers[sideIndex(s)].get(), want, got[s]))
                return Outcome::Unreadable;
        bytesDone_.fetch_add(got.left() + got.right(), std::memory_order_relaxed);
        if (offset + got.left() > job.size || offset + got.right() > job.size)
            return Outcome::Unreadable;
        // The counts are compared first, so memcmp looks only at bytes that were read from both
        // files.
        if (got.left() != got.right() ||
            std::memcmp(buffers[0].get(), buffers[1].get(), got.left()) != 0) {
            differ = true;
            break;
        }
        if (got.left() < want)
            break;
        offset += got.left();
    }
    // Needed after a difference as well, since bytes that changed during the read prove neither
    // verdict.
    for (const Side s : kBothSides)
        if (!unchangedSince(reader_, *files[s], paths[s], before[s]))
            return Outcome::Unreadable;
    return differ ? Outcome::Different : Outcome::Same;
}

// A large pair through the content pipeline, without its checksums; the same checks
// before and after as readWhole's.
ContentPass::Outcome ContentPass::readPiped(const ContentJob& job,
                                            std::chrono::nanoseconds& settleIn) {
    const PerSide<std::string> paths{jobs_.path(job, Side::Left), jobs_.path(job, Side::Right)};
    Progress progress(Activity::CheckContents, 2 * job.size, 0);
    {
        std::lock_guard lock(mutex_);
        piped_ = &progress;
        // A cancel that came before piped_ was set could not reach this progress, so it is passed
        // on here.
        if (stopped())
            progress.cancel();
    }
    // Declared between the progress and the pipeline, so on every way out the pipeline is
    // destroyed first, then the pointer is withdrawn, and the progress goes last.
    struct Unpipe {
        ContentPass& pass;
        Progress& progress;
        ~Unpipe() {
            std::lock_guard lock(pass.mutex_);
            pass.piped_ = nullptr;
            pass.bytesDone_.fetch_add(progress.snapshot().bytesDone);
        }
    } unpipe{*this, progress};
    ContentPipeline pipeline(reader_, paths.left(), paths.right(), progress,
                             PipelineOptions{.checksums = false});
    progress.waitFinished();
    pipeline.join();
    if (stopped())
        return Outcome::Stopped;
    bool still = true;
    for (const Side s : kBothSides) {
        const std::error_code& e = pipeline.files()[sideIndex(s)].error;
        const FileStamp* opened = pipeline.openedStamp(sideIndex(s));
        // A cancelled read is let through here because the verdict is tested below. Without a
        // proven difference or equality the pair still ends as Unreadable.
        if ((e && e != std::errc::operation_canceled) || opened == nullptr ||
            !listedAs(*opened, job, s))
            return Outcome::Unreadable;
        still = settled(*opened, tuning_.settleNanoseconds, settleIn) && still;
    }
    if (!still)
        return Outcome::Unsettled;
    if (!pipeline.differs() && !pipeline.identical())
        return Outcome::Unreadable;
    for (const Side s : kBothSides)
        if (!unchangedSince(reader_, *pipeline.input(sideIndex(s)), paths[s],
                            *pipeline.openedStamp(sideIndex(s))))
            return Outcome::Unreadable;
    return pipeline.differs() ? Outcome::Different : Outcome::Same;
}

int dropSameContentRows(Workspace& ws, int topRow) {
    Comparison& c = ws.comparison;
    const DisplayFilter filter = ws.listedFilter;
    // Holds, for each old row, how many rows are kept above it, which is its new index or that of
    // the next kept row. If row 1 of four goes, this is 0, 1, 1, 2, 3, and a current row 1 lands
    // on old row 2.
    std::vector<std::size_t> keptBefore(c.rows.size() + 1, 0);
    std::size_t kept = 0;
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        keptBefore[row] = kept;
        // kept never runs ahead of row, so moving rows within the vector overwrites only those
        // already judged.
        if (rowPassesFilter(c, row, filter))
            c.rows[kept++] = c.rows[row];
    }
    keptBefore[c.rows.size()] = kept;
    c.rows.resize(kept);
    // One blank row stays when all are gone, so that size() - 1 in moved cannot wrap around.
    if (c.rows.empty())
        c.rows.emplace_back();
    const auto moved = [&](int row) {
        if (row < 0)
            return row; // the header stays current
        const std::size_t at = keptBefore[std::min(std::size_t(row), keptBefore.size() - 1)];
        // When no kept row follows, the index equals the number of kept rows and is brought back
        // to the last one.
        return int(std::min(at, c.rows.size() - 1));
    };
    for (const Side s : kBothSides) {
        ws.side(s).currentRow = moved(ws.side(s).currentRow);
        ws.ShowSideTotals(s);
    }
    return std::max(0, moved(topRow));
}

VerdictsApplied applyContentResults(Workspace& ws, std::span<const ContentResult> results) {
    VerdictsApplied applied;
    Comparison& c = ws.comparison;
    // Maps each left entry to its row, so a result finds its row without a search. The left entry
    // is enough because each job has files on both sides.
    std::vector<std::int32_t> rowOfLeft(c.side(Side::Left).size(), kBlank);
    for (std::size_t row = 0; row < c.rows.size(); ++row)
        if (const std::int32_t e = c.entryAt(Side::Left, row); e != kBlank)
            rowOfLeft[std::size_t(e)] = std::int32_t(row);
    const bool weighsDates = filterWeighsDates(ws.listedFilter);
    for (const ContentResult& r : results) {
        const std::int32_t e = r.entry.left();
        if (e < 0 || std::size_t(e) >= rowOfLeft.size() || rowOfLeft[std::size_t(e)] == kBlank)
            continue;
        const auto row = std::size_t(rowOfLeft[std::size_t(e)]);
        // The right entry must match too, or the verdict would land on a row that now pairs the
        // left file with another. A verdict already in place is skipped, so that the reported
        // range holds only changed rows.
        if (c.entryAt(Side::Right, row) != r.entry.right() || c.rows[row].contents == r.verdict)
            continue;
        c.rows[row].contents = r.verdict;
        // Rows to drop are only noted. Removing them here would make rowOfLeft wrong for the
        // results still to come.
        applied.rowsToDrop =
            applied.rowsToDrop || (weighsDates && !rowPassesFilter(c, row, ws.listedFilter));
        // A negative firstRow means that no row has changed yet. Changes to rows 7, 3 and 5 give a
        // range of 3 to 7.
        applied.firstRow = applied.firstRow < 0 ? int(row) : std::min(applied.firstRow, int(row));
        applied.lastRow = std::max(applied.lastRow, int(row));
    }
    return applied;
}

std::string contentsProgressText(const ContentPassProgress& p, const std::string& groupSeparator) {
    const auto n = [&](std::uint64_t v) { return formatGrouped(v, groupSeparator); };
    if (!p.finished)
        return fillText(uiText("Inspect", "Comparing contents: %1 of %2 pairs"),
                        {n(p.pairsDone), n(p.pairsTotal)});
    // A cancel after the last pair was done falls through to the texts for a full pass. As
    // pairsDone includes the unreadable pairs, 10 done with 2 unreadable is shown as 8 compared.
    if (p.cancelled && p.pairsDone < p.pairsTotal)
        return fillText(uiText("Inspect", "Contents comparison stopped; %1 of %2 pairs compared"),
                        {n(p.pairsDone - p.unreadable), n(p.pairsTotal)});
    if (p.unreadable == 0)
        return uiText("Inspect", "Contents compared");
    if (p.unreadable == 1)
        return uiText("Inspect", "Contents compared; 1 pair could not be compared");
    return fillText(uiText("Inspect", "Contents compared; %1 pairs could not be compared"),
                    {n(p.unreadable)});
}

ContentPassProgress compareContentsNow(Workspace& ws, FileReader& reader,
                                       const ContentPassTuning& tuning, Clock& clock) {
    // Runs a whole pass and blocks until it ends.
    ws.comparison.compareContents = true;
    ContentPass pass(reader, contentJobs(ws), tuning, clock);
    pass.waitFinished();
    // Taken after the wait, so this one call gets every verdict.
    const std::vector<ContentResult> results = pass.takeResults();
    if (applyContentResults(ws, results).rowsToDrop)
        dropSameContentRows(ws, 0);
    return pass.progress();
}

} // namespace quillfen
