// Compare Contents' pass over real files: the verdict of each kind of pair through both
// ways of reading, files that change under the pass or cannot be read, a file too recently
// changed to trust its times, the cancel, and the rows a date filter lets go.
#include "compare/comparison_pipeline.h"
#include "crc_forgery.h"
#include "failing_reader.h"
#include "inspect/content_pass.h"
#include "platform/clock.h"
#include "platform/directory_changes.h"
#include "support/compared_dirs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quillfen {
namespace {

using test::ComparedDirs;
using test::randomBytes;
using test::rowOf;

// Seconds, the unit setMtime takes; added to or taken from kThen it makes one side of a pair a day
// newer or older.
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kThen = 1'600'000'000; // long before any pass looks

// The system's reader, with what the test does to a file at its opens and first read.
class WatchedReader final : public FileReader {
public:
    using Action = std::function<void()>;

    // Counts the open, runs the action set for that count, waits out the delay, and only then
    // opens the real file. The action therefore changes the disk before the system's reader sees
    // the path.
    std::error_code open(const std::string& path, ReadPattern pattern,
                         std::unique_ptr<ReadableFile>& file) override {
        Action before;
        {
            // The lock covers only the count and the lookup. The action is copied out and run
            // after the lock is released, so a slow action does not hold up other threads, and one
            // that calls opens() does not deadlock on this non-recursive mutex.
            std::lock_guard lock(mutex_);
            // A path not yet in the map starts at 0, so the first open is number 1. The count goes
            // up before the real open, so an open that fails is counted as well.
            const int n = ++opens_[path];
            if (const auto it = beforeOpen_.find({path, n}); it != beforeOpen_.end())
                before = it->second;
        }
        if (before)
            before();
        // Read without the lock, which is sound only because the tests set the delay before the
        // pass starts its threads.
        if (delay_.count() > 0)
            std::this_thread::sleep_for(delay_);
        // The wrapper goes on only when the open succeeds. A failure comes back as the system's
        // reader gave it, with nothing to watch.
        const std::error_code e = systemFileReader().open(path, pattern, file);
        if (!e)
            file = std::make_unique<Watched>(std::move(file), *this, path);
        return e;
    }
    bool isRegularFile(const std::string& path) override {
        return systemFileReader().isRegularFile(path);
    }
    std::error_code stamp(const std::string& path, FileStamp& out) override {
        return systemFileReader().stamp(path, out);
    }

    // Before the n-th open of the path (from 1).
    void beforeOpen(const std::string& path, int n, Action a) { beforeOpen_[{path, n}] = a; }
    // Once, when the path's first read has been made.
    void afterFirstRead(const std::string& path, Action a) { afterRead_[path] = a; }
    // Sets delay_ without the lock, so call it before the pass is made, as with the two hooks
    // above.
    void slowOpens(std::chrono::milliseconds d) { delay_ = d; }
    // Takes the lock because workers may still be counting. A path that was never opened gives 0,
    // which the tests use to show that a file was left unread.
    int opens(const std::string& path) {
        std::lock_guard lock(mutex_);
        return opens_[path];
    }

private:
    // Passes each call to the real file. Its one addition is in readAt, which fires the path's
    // action after the first read made through any open of that path.
    class Watched final : public ReadableFile {
    public:
        Watched(std::unique_ptr<ReadableFile> inner, WatchedReader& owner, std::string path)
            : inner_(std::move(inner)), owner_(owner), path_(std::move(path)) {}
        std::uint64_t sizeWhenOpened() const override { return inner_->sizeWhenOpened(); }
        std::error_code stamp(FileStamp& out) const override { return inner_->stamp(out); }
        std::error_code readAt(std::uint64_t offset, void* out, std::size_t count,
                               std::size_t& got) const override {
            // The real read comes first, so the bytes handed back are those from before the
            // action. What the action does to the file can only show in later reads or in a later
            // look at the file's stamp.
            const std::error_code e = inner_->readAt(offset, out, count, got);
            Action a;
            {
                // Found and erased under one lock, so the action runs once even if two threads
                // read the same path together. The method is const, but the map belongs to the
                // owner and is reached by reference, so it can still be changed here.
                std::lock_guard lock(owner_.mutex_);
                if (const auto it = owner_.afterRead_.find(path_); it != owner_.afterRead_.end()) {
                    a = it->second;
                    owner_.afterRead_.erase(it);
                }
            }
            if (a)
                a();
            return e;
        }

    private:
        std::unique_ptr<ReadableFile> inner_;
        // A reference, so the WatchedReader has to outlive the files it has opened. The tests
        // declare it before the pass that uses it.
        WatchedReader& owner_;
        std::string path_;
    };

    // Guards the maps while the pass's threads use them. The functions that set hooks do not take
    // it, so they must be called before the pass begins.
    std::mutex mutex_;
    std::map<std::string, int> opens_;
    // Keyed by path and open number. Entries are not erased, but each runs at most once because a
    // path's count reaches a given number only once.
    std::map<std::pair<std::string, int>, Action> beforeOpen_;
    std::map<std::string, Action> afterRead_;
    std::chrono::milliseconds delay_{0};
};

// Sets the access time and the modification time alike. A failed ASSERT here returns from this
// helper only: the test is marked failed but goes on.
void setMtime(const std::string& path, std::int64_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Writes `bytes` at `offset` of the file, in place, and puts its old times back: only its
// change time tells, once the clock has moved on from the file's last change.
void overwriteKeepingTime(const std::string& path, std::uint64_t offset, const std::string& bytes) {
    // File systems stamp changes from a clock that moves in steps of some milliseconds. Without
    // the wait, the new change time could equal the old one and the write would leave no trace at
    // all.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Taken before the write, since these are the times to put back afterwards.
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Neither O_TRUNC nor O_CREAT: the file stays the same inode, and keeps its size as long as
    // offset plus length lies within it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), off_t(offset)), ssize_t(bytes.size()));
    ASSERT_EQ(::close(fd), 0);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    // utimensat can restore the access and modification times, but the call itself moves the
    // change time to now. That is why the change time still gives the write away.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Sets the two values the tests vary and leaves the rest at their defaults. Pairs of at least
// pipelineFrom bytes go through the pipeline, so 1 << 40 sends none of the small test files there
// and 1 sends all but empty ones.
ContentPassTuning tuning(unsigned workers, std::uint64_t pipelineFrom) {
    ContentPassTuning t;
    t.workers = workers;
    t.pipelineFrom = pipelineFrom;
    return t;
}

// The two can differ. A pair of unequal sizes is stored as Unchecked but shown as Different, and
// one that could not be read is stored as Unreadable but shown as Unchecked.
struct Verdicts {
    ContentVerdict stored;
    ContentVerdict shown; // contentVerdict: what the reports say
};

// The row is looked up by the name on the left, so the pair must have a left file of that name.
Verdicts verdictsOf(const Comparison& c, const std::string& name) {
    const std::size_t row = rowOf(c, Side::Left, name);
    return {c.rows[row].contents, contentVerdict(c, row)};
}

TEST(ContentPass, TheVerdictOfEachKindOfPairWhicheverWayItIsRead) {
    const std::string big = randomBytes(600 * 1024, 7); // more than two pieces
    // Takes the string by value, so `big` itself is untouched. Flipping one bit guarantees that
    // the byte differs while the size stays equal, so the pair has to be read to be told apart.
    const auto flipped = [](std::string s, std::size_t at) {
        s[at] = char(s[at] ^ 0x20);
        return s;
    };
    // The dates vary independently of the bytes: same bytes come with other dates, and different
    // bytes with equal ones. A verdict taken from dates would fail here.
    const struct {
        const char* name;
        std::string left, right;
        std::int64_t rightTime; // the left file's is kThen
        ContentVerdict stored, shown;
    } cases[] = {
        {"same-bytes-other-dates", "the same bytes", "the same bytes", kThen + kDay,
         ContentVerdict::Same, ContentVerdict::Same},
        {"first-byte", "Xbcdef", "Ybcdef", kThen, ContentVerdict::Different,
         ContentVerdict::Different},
        {"last-byte", "abcdeX", "abcdeY", kThen, ContentVerdict::Different,
         ContentVerdict::Different},
        {"empty", "", "", kThen - kDay, ContentVerdict::Same, ContentVerdict::Same},
        // Not read: its sizes say it.
        {"other-sizes", "abc", "abcd", kThen, ContentVerdict::Unchecked, ContentVerdict::Different},
        {"big-same", big, big, kThen + 1, ContentVerdict::Same, ContentVerdict::Same},
        {"big-last-byte", big, flipped(big, big.size() - 1), kThen, ContentVerdict::Different,
         ContentVerdict::Different},
        {"big-at-second-piece", big, flipped(big, 256 * 1024), kThen + kDay,
         ContentVerdict::Different, ContentVerdict::Different},
    };
    // The same cases must give the same verdicts however the work is shared out, so the
    // expectations do not depend on the way.
    const struct {
        const char* how;
        ContentPassTuning tuning;
    } ways[] = {
        {"one thread, each pair whole", tuning(1, std::uint64_t(1) << 40)},
        {"four threads, each pair whole", tuning(4, std::uint64_t(1) << 40)},
        {"the pipeline for every pair with bytes", tuning(3, 1)},
    };
    for (const auto& way : ways) {
        // New directories and a new comparison for each way, so no verdict from the way before can
        // stand in for a read.
        ComparedDirs d;
        for (const auto& c : cases) {
            d.root.file(std::string("left/") + c.name, c.left, kThen);
            d.root.file(std::string("right/") + c.name, c.right, c.rightTime);
        }
        d.compare();
        WatchedReader reader;
        const ContentPassProgress p = compareContentsNow(d.ws, reader, way.tuning, systemClock());
        EXPECT_TRUE(p.finished) << way.how;
        // Eight cases less other-sizes, which is never a job because its sizes already differ: 7
        // pairs are done.
        EXPECT_EQ(p.pairsDone, std::size(cases) - 1) << way.how;
        EXPECT_EQ(p.unreadable, 0u) << way.how;
        for (const auto& c : cases) {
            const Verdicts v = verdictsOf(d.ws.comparison, c.name);
            EXPECT_EQ(v.stored, c.stored) << way.how << ": " << c.name;
            EXPECT_EQ(v.shown, c.shown) << way.how << ": " << c.name;
        }
        // Zero opens on both sides shows that Different came from the sizes alone.
        EXPECT_EQ(reader.opens(d.left + "/other-sizes"), 0) << way.how;
        EXPECT_EQ(reader.opens(d.right + "/other-sizes"), 0) << way.how;
    }
}

// A pair whose file is not the one listed, or changes while it is read, gets no verdict,
// never "the same": the pair of each case holds the same bytes when the pass begins.
TEST(ContentPass, AFileThatChangesOrCannotBeReadGivesNoVerdict) {
    const std::string bytes = randomBytes(64 * 1024, 3);
    struct Case {
        const char* name;
        // Does not touch the file itself; it sets a hook on the reader, so the change lands at a
        // chosen moment within the pass.
        std::function<void(WatchedReader&, const std::string& path)> change; // of the right file
    };
    const Case cases[] = {
        {"saved anew since it was listed",
         [&](WatchedReader& r, const std::string& p) {
             // The same bytes are written back, so size and contents match the listing. The
             // modification time is what differs: kThen + 5 against the listed kThen + kDay.
             r.beforeOpen(p, 1, [p, bytes] {
                 const int fd = ::open(p.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
                 ASSERT_GE(fd, 0);
                 ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
                 ::close(fd);
                 setMtime(p, kThen + 5);
             });
         }},
        {"rewritten in place while read, its time put back",
         [&](WatchedReader& r, const std::string& p) {
             // Seven bytes at offsets 100 to 106 of a 65,536-byte file: size and modification time
             // stay as listed, and only the change time moves.
             r.afterFirstRead(p, [p] { overwriteKeepingTime(p, 100, "changed"); });
         }},
        {"growing while read",
         [&](WatchedReader& r, const std::string& p) {
             // The listed bytes are all still there, but the file goes from 65,536 to 65,540
             // bytes. A pass that read only the listed size and stopped would call the pair the
             // same.
             r.afterFirstRead(p, [p] {
                 const int fd = ::open(p.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
                 ASSERT_GE(fd, 0);
                 ASSERT_EQ(::write(fd, "more", 4), 4);
                 ::close(fd);
             });
         }},
        {"replaced by a file of the same size and time while read",
         [&](WatchedReader& r, const std::string& p) {
             r.afterFirstRead(p, [p, bytes] {
                 const std::string other = p + ".new";
                 std::string changed = bytes;
                 // One bit differs, so the file now at the path does not match the left one,
                 // although the one being read does.
                 changed[0] = char(changed[0] ^ 1);
                 const int fd = ::open(other.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                 ASSERT_GE(fd, 0);
                 ASSERT_EQ(::write(fd, changed.data(), changed.size()), ssize_t(changed.size()));
                 ::close(fd);
                 setMtime(other, kThen);
                 // The rename puts another inode at the path while the handle already open goes on
                 // reading the old one. The bytes read still match the left file, so looking at
                 // the open handle's contents is not enough.
                 ASSERT_EQ(::rename(other.c_str(), p.c_str()), 0);
             });
         }},
        {"removed while read",
         [&](WatchedReader& r, const std::string& p) {
             // An unlinked file can be read to its end through a handle already open, so the reads
             // succeed although the path no longer names anything.
             r.afterFirstRead(p, [p] { ASSERT_EQ(::unlink(p.c_str()), 0); });
         }},
        {"gone before it is read",
         [&](WatchedReader& r, const std::string& p) {
             // Runs ahead of the first open, so here the open itself fails rather than a later
             // read or check.
             r.beforeOpen(p, 1, [p] { ASSERT_EQ(::unlink(p.c_str()), 0); });
         }},
        {"a directory in its place",
         [&](WatchedReader& r, const std::string& p) {
             // Unlike the case above, something does exist at the path, but it is not a file whose
             // bytes can be compared.
             r.beforeOpen(p, 1, [p] {
                 ASSERT_EQ(::unlink(p.c_str()), 0);
                 ASSERT_EQ(::mkdir(p.c_str(), 0755), 0);
             });
         }},
    };
    for (const ContentPassTuning& t : {tuning(2, std::uint64_t(1) << 40), tuning(2, 1)}) {
        for (const Case& c : cases) {
            ComparedDirs d;
            d.root.file("left/file", bytes, kThen);
            // A day newer than the left file, which the check of the dates below relies on.
            d.root.file("right/file", bytes, kThen + kDay);
            // A second pair that no hook touches: one pair's failure must not cost the others
            // their verdicts.
            d.root.file("left/untouched", "same", kThen);
            d.root.file("right/untouched", "same", kThen + kDay);
            d.compare();
            WatchedReader reader;
            // Has to come before the pass starts, since the hooks are set without a lock.
            c.change(reader, d.right + "/file");
            const ContentPassProgress p = compareContentsNow(d.ws, reader, t, systemClock());
            const bool piped = t.pipelineFrom == 1;
            EXPECT_EQ(p.unreadable, 1u) << c.name << (piped ? " (piped)" : "");
            EXPECT_EQ(verdictsOf(d.ws.comparison, "file").stored, ContentVerdict::Unreadable)
                << c.name << (piped ? " (piped)" : "");
            // Its dates decide, as without the pass: the right file is newer.
            const std::size_t row = rowOf(d.ws.comparison, Side::Left, "file");
            // The pair was listed before the file changed, so the comparison still holds the
            // listed dates, with the right side newer.
            EXPECT_TRUE(dateKeyGreater(d.ws.comparison, row, Side::Right, Side::Left)) << c.name;
            // Unreadable is kept on the row but not shown as a verdict; the shown one falls back
            // to Unchecked.
            EXPECT_EQ(contentVerdict(d.ws.comparison, row), ContentVerdict::Unchecked) << c.name;
            EXPECT_EQ(verdictsOf(d.ws.comparison, "untouched").stored, ContentVerdict::Same)
                << c.name;
        }
    }
}

TEST(ContentPass, AReadErrorGivesNoVerdict) {
    const std::string bytes = randomBytes(300 * 1024, 5);
    // Each way of reading has to handle the error, so both the whole-pair way and the pipeline are
    // tried.
    for (const std::uint64_t pipelineFrom : {std::uint64_t(1) << 40, std::uint64_t(1)}) {
        ComparedDirs d;
        d.root.file("left/file", bytes, kThen);
        d.root.file("right/file", bytes, kThen);
        d.compare();
        test::FailingReader reader(d.right + "/file", 200 * 1024);
        const ContentPassProgress p =
            compareContentsNow(d.ws, reader, tuning(2, pipelineFrom), systemClock());
        EXPECT_EQ(p.unreadable, 1u);
        // Makes sure that the reader's fault was really met, so the Unreadable below has the
        // intended cause. More than one failed read is allowed.
        EXPECT_GE(reader.failedReads.load(), 1);
        EXPECT_EQ(verdictsOf(d.ws.comparison, "file").stored, ContentVerdict::Unreadable);
    }
}

// The file system's clock moves in ticks (two seconds on FAT): a file changed moments ago
// could change again within the same tick, unseen in its times, so it is read once it has
// been still long enough; changed meanwhile, it gets no verdict.
TEST(ContentPass, AFileChangedMomentsAgoIsReadOnceItHasBeenStill) {
    using namespace std::chrono;
    for (const bool changedMeanwhile : {false, true}) {
        ComparedDirs d;
        // Whole seconds, cut down: at 12.9 s this is 12, a time already 0.9 s in the past. The
        // file's time is therefore set again below.
        const std::int64_t now =
            duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
        const std::string fresh = d.root.file("left/fresh", "just saved", now);
        // UTIME_NOW takes the system's current time with its finer part, so the file counts as
        // changed just now rather than up to a second ago.
        const timespec justNow[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
        ASSERT_EQ(::utimensat(AT_FDCWD, fresh.c_str(), justNow, 0), 0);
        d.root.file("right/fresh", "just saved", kThen);
        d.root.file("left/old", "long ago", kThen);
        d.root.file("right/old", "long ago", kThen + kDay);
        d.compare();
        WatchedReader reader;
        if (changedMeanwhile)
            reader.beforeOpen(fresh, 2, [fresh, now] {
                overwriteKeepingTime(fresh, 0, "J");
                setMtime(fresh, now + 1);
            });
        ContentPassTuning t = tuning(2, std::uint64_t(1) << 40);
        // One second. Long enough that the fresh file is not yet still when first looked at, and
        // short enough for the test to wait out.
        t.settleNanoseconds = 1'000'000'000;
        const ContentPassProgress p = compareContentsNow(d.ws, reader, t, systemClock());
        EXPECT_EQ(reader.opens(fresh), 2) << "looked at, then read once still";
        // The old pair shows that the wait is for fresh files only: it is opened once and read
        // straight away.
        EXPECT_EQ(reader.opens(d.left + "/old"), 1);
        EXPECT_EQ(verdictsOf(d.ws.comparison, "old").stored, ContentVerdict::Same);
        if (changedMeanwhile) {
            // The fresh file was rewritten with a new time, so it is no longer the file that was
            // listed and gets no verdict.
            EXPECT_EQ(verdictsOf(d.ws.comparison, "fresh").stored, ContentVerdict::Unreadable);
            EXPECT_EQ(p.unreadable, 1u);
        } else {
            EXPECT_EQ(verdictsOf(d.ws.comparison, "fresh").stored, ContentVerdict::Same);
            EXPECT_EQ(p.unreadable, 0u);
        }
    }
}

TEST(ContentPass, ACancelEndsItWithThePairsReadSoFar) {
    ComparedDirs d;
    // Enough work for the cancel to land in the middle: 200 pairs of two opens at 5 ms each is 2 s
    // of waiting, or about 1 s over two workers.
    for (int i = 0; i < 200; ++i) {
        const std::string name = "f" + std::to_string(i);
        d.root.file("left/" + name, "same " + name, kThen);
        d.root.file("right/" + name, "same " + name, kThen + kDay);
    }
    d.compare();
    WatchedReader reader;
    reader.slowOpens(std::chrono::milliseconds(5));
    // Making the pass starts it; there is no separate call, so the reader's delay is set
    // beforehand.
    ContentPass pass(reader, contentJobs(d.ws), tuning(2, std::uint64_t(1) << 40), systemClock());
    // At least one pair must be done before the cancel, or the checks on the results would hold
    // for an empty list. There is no time limit, so a pass that never completes a pair hangs here.
    while (pass.progress().pairsDone == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    pass.cancel();
    // The cancel does not itself wait for the workers. The progress and results are final only
    // after this returns.
    pass.waitFinished();
    const ContentPassProgress p = pass.progress();
    EXPECT_TRUE(p.finished);
    // Finished and cancelled are both set: finished means that the pass has ended, not that it got
    // through every pair.
    EXPECT_TRUE(p.cancelled);
    EXPECT_LT(p.pairsDone, 200u);
    const std::vector<ContentResult> results = pass.takeResults();
    // One result for each pair counted as done. A pair cut short by the cancel gives none, rather
    // than Unreadable.
    EXPECT_EQ(results.size(), p.pairsDone);
    for (const ContentResult& r : results)
        EXPECT_EQ(r.verdict, ContentVerdict::Same);
    EXPECT_EQ(contentsProgressText(p, ","), "Contents comparison stopped; " +
                                                std::to_string(p.pairsDone) +
                                                " of 200 pairs compared");
    // The pass's own progress while it runs, and once done.
    EXPECT_EQ(contentsProgressText({12, 1200, 0, 0, 0, false, false}, ","),
              "Comparing contents: 12 of 1,200 pairs");
    // The fifth value is the count of unreadable pairs, followed by finished and cancelled. With
    // none unreadable the text has no second part.
    EXPECT_EQ(contentsProgressText({5, 5, 0, 0, 0, true, false}, ","), "Contents compared");
    // One unreadable pair takes the singular "pair"; the next check, with two, takes the plural.
    EXPECT_EQ(contentsProgressText({5, 5, 0, 0, 1, true, false}, ","),
              "Contents compared; 1 pair could not be compared");
    EXPECT_EQ(contentsProgressText({5, 5, 0, 0, 2, true, false}, ","),
              "Contents compared; 2 pairs could not be compared");
}

// Under a filter of dates, a pair found the same leaves the rows; the marks go with their
// rows, the current rows and the top row stay with theirs or take the next one kept, and
// the totals are counted again.
TEST(ContentPass, PairsOfTheSameBytesLeaveTheDateFiltersRows) {
    const struct {
        DisplayFilter filter;
        // In row order, since the names are compared as a list. e-size stays under the date
        // filters although it is not read: unequal sizes already make it different.
        std::vector<std::string> left; // the rows after the pass
    } cases[] = {
        {DisplayFilter::AllFiles, {"a-same", "b-differ", "c-same", "d-newer", "e-size"}},
        {DisplayFilter::MatchingNames, {"a-same", "b-differ", "c-same", "d-newer", "e-size"}},
        {DisplayFilter::DifferentDateTime, {"b-differ", "d-newer", "e-size"}},
        {DisplayFilter::LeftNewer, {"d-newer", "e-size"}},
        {DisplayFilter::RightNewer, {"b-differ"}},
        {DisplayFilter::DifferentSize, {"e-size"}},
    };
    for (const auto& c : cases) {
        ComparedDirs d;
        d.root.file("left/a-same", "aaaa", kThen + kDay); // newer on the left, same bytes
        d.root.file("right/a-same", "aaaa", kThen);
        d.root.file("left/b-differ", "bbbb", kThen); // newer on the right, other bytes
        d.root.file("right/b-differ", "bbbB", kThen + kDay);
        d.root.file("left/c-same", "cccc", kThen + kDay);
        d.root.file("right/c-same", "cccc", kThen);
        d.root.file("left/d-newer", "dddd", kThen + kDay);
        d.root.file("right/d-newer", "dddD", kThen);
        d.root.file("left/e-size", "ee", kThen + kDay);
        d.root.file("right/e-size", "eee", kThen);
        // Set before compare(), so the rows are first filtered by dates alone. Under LeftNewer
        // that gives a-same, c-same, d-newer and e-size, of which the pass then removes the first
        // two.
        d.ws.filter = c.filter;
        d.compare();
        const bool weighsDates = filterWeighsDates(c.filter);
        // A reference, not a copy: the checks after the pass look at the rows the pass has left.
        Comparison& cmp = d.ws.comparison;
        // The user's marks and place, on the rows that go and on those that stay.
        for (std::size_t row = 0; row < cmp.rows.size(); ++row)
            cmp.setMark(Side::Left, row, true);
        // Counts the totals with all rows still there. Unless they are counted again after rows
        // go, selCount and fileCount below would be too high.
        d.ws.ShowSideTotals(Side::Left);
        d.ws.side(Side::Left).currentRow = 0;
        // The last row on the right and the first on the left, so one test covers both ends of the
        // list.
        d.ws.side(Side::Right).currentRow = int(cmp.rows.size()) - 1;
        compareContentsNow(d.ws, systemFileReader(), tuning(2, std::uint64_t(1) << 40),
                           systemClock());

        std::vector<std::string> names;
        for (std::size_t row = 0; row < cmp.rows.size(); ++row)
            names.emplace_back(cmp.nameAt(Side::Left, row));
        EXPECT_EQ(names, c.left) << filterText(c.filter);
        for (std::size_t row = 0; row < cmp.rows.size(); ++row)
            EXPECT_TRUE(cmp.marked(Side::Left, row)) << filterText(c.filter) << " " << row;
        // Every row was marked, so the marked count must equal the number of rows left. Marks of
        // removed rows must not linger in it.
        EXPECT_EQ(d.ws.side(Side::Left).totals.selCount, c.left.size()) << filterText(c.filter);
        EXPECT_EQ(d.ws.side(Side::Left).totals.fileCount, c.left.size()) << filterText(c.filter);
        if (weighsDates) {
            // The first row's current row went with a-same to the next row kept; the last
            // row stays the last.
            EXPECT_EQ(d.ws.side(Side::Left).currentRow, 0) << filterText(c.filter);
            // Under LeftNewer the right side's current row goes from 3 of four rows to 1 of two:
            // e-size both times, under a new index.
            EXPECT_EQ(d.ws.side(Side::Right).currentRow, int(c.left.size()) - 1)
                << filterText(c.filter);
        }
    }
}

TEST(ContentPass, CurrentAndTopRowsMoveWithTheirRowsOrToTheNextOneKept) {
    ComparedDirs d;
    // Newer on the left throughout: "s" rows have the same bytes, "k" rows other bytes.
    const char* names[] = {"1k", "2s", "3s", "4k", "5s", "6k", "7s"};
    for (const char* n : names) {
        // The second character of the name decides. "data" and "DATA" have equal sizes, so the k
        // pairs must be read to be found different.
        const bool same = n[1] == 's';
        d.root.file(std::string("left/") + n, "data", kThen + kDay);
        d.root.file(std::string("right/") + n, same ? "data" : "DATA", kThen);
    }
    d.ws.filter = DisplayFilter::LeftNewer;
    d.compare();
    ASSERT_EQ(d.ws.comparison.rows.size(), 7u);
    // Run by hand instead of through compareContentsNow, so the results can be applied again to a
    // fresh copy in each case below.
    ContentPass pass(systemFileReader(), contentJobs(d.ws), tuning(1, std::uint64_t(1) << 40),
                     systemClock());
    pass.waitFinished();
    const std::vector<ContentResult> results = pass.takeResults();
    // Rows 0, 3 and 5 are kept and become 0, 1 and 2. Current 3 is 4k itself and goes to 1; top 2
    // is 3s, which goes, so 4k takes its place, also at 1. Row 6 has no kept row after it and
    // falls back to the last, 2. With no current row, -1 stays -1.
    const struct {
        int current, top;           // before: rows of names[]
        int currentAfter, topAfter; // among 1k, 4k, 6k
    } cases[] = {
        {0, 0, 0, 0}, {1, 1, 1, 1}, {3, 2, 1, 1}, {4, 5, 2, 2}, {6, 6, 2, 2}, {-1, 0, -1, 0},
    };
    for (const auto& c : cases) {
        // A copy, because dropping rows changes the workspace and each case must start from all
        // seven.
        Workspace ws = d.ws;
        ws.side(Side::Left).currentRow = c.current;
        const VerdictsApplied applied = applyContentResults(ws, results);
        // The range of rows that were given a verdict: all seven, from 0 to 6. No row has been
        // dropped yet at this point.
        EXPECT_EQ(applied.firstRow, 0);
        EXPECT_EQ(applied.lastRow, 6);
        // Applying the verdicts only reports that rows have to go; dropSameContentRows is the step
        // that removes them.
        ASSERT_TRUE(applied.rowsToDrop);
        // The current row is moved inside the workspace, while the top row is passed in and its
        // new index returned.
        EXPECT_EQ(dropSameContentRows(ws, c.top), c.topAfter) << c.current;
        EXPECT_EQ(ws.side(Side::Left).currentRow, c.currentAfter) << c.current;
        ASSERT_EQ(ws.comparison.rows.size(), 3u);
        EXPECT_EQ(ws.comparison.nameAt(Side::Left, 2), "6k");
    }
    // Every row gone: the one blank row stays, and it is current.
    Workspace ws = d.ws;
    std::vector<ContentResult> allSame = results;
    for (ContentResult& r : allSame)
        r.verdict = ContentVerdict::Same;
    ws.side(Side::Left).currentRow = 5;
    ASSERT_TRUE(applyContentResults(ws, allSame).rowsToDrop);
    dropSameContentRows(ws, 4);
    // The list does not become empty: one row with no file takes its place, so row 0 remains valid
    // as the current row.
    ASSERT_EQ(ws.comparison.rows.size(), 1u);
    EXPECT_FALSE(ws.comparison.hasFile(Side::Left, 0));
    EXPECT_EQ(ws.side(Side::Left).currentRow, 0);
    EXPECT_EQ(ws.side(Side::Left).totals.fileCount, 0u);
}

// Verdicts are put on the rows of their own files: one whose row has gone, or whose row
// now pairs another file, is left out.
TEST(ContentPass, AVerdictForARowNoLongerThereIsLeftOut) {
    ComparedDirs d;
    d.root.file("left/a", "same", kThen);
    d.root.file("right/a", "same", kThen + kDay);
    d.root.file("left/b", "same", kThen);
    d.root.file("right/b", "same", kThen + kDay);
    d.compare();
    const std::size_t a = rowOf(d.ws.comparison, Side::Left, "a");
    const std::size_t b = rowOf(d.ws.comparison, Side::Left, "b");
    // A result names its pair by the entry numbers of both files, not by row, so it can still be
    // matched after rows have moved.
    const PerSide<std::int32_t> entriesA = d.ws.comparison.rows[a].entry;
    const PerSide<std::int32_t> entriesB = d.ws.comparison.rows[b].entry;
    // The first result has two real entries that no row pairs together, and the second a left
    // entry, 99, beyond the two files there are. Only the third matches a row, b, on both sides.
    const ContentResult results[] = {
        {{entriesA.left(), entriesB.right()}, ContentVerdict::Same}, // a left with b right
        {{std::int32_t(99), entriesB.right()}, ContentVerdict::Same},
        {{entriesB.left(), entriesB.right()}, ContentVerdict::Different},
    };
    const VerdictsApplied applied = applyContentResults(d.ws, results);
    // Its left entry appeared in a result, but with another right file. A match on one side alone
    // must not set the verdict.
    EXPECT_EQ(d.ws.comparison.rows[a].contents, ContentVerdict::Unchecked);
    EXPECT_EQ(d.ws.comparison.rows[b].contents, ContentVerdict::Different);
    // The range takes in only rows that were set, so first and last are both b.
    EXPECT_EQ(applied.firstRow, int(b));
    EXPECT_EQ(applied.lastRow, int(b));
}

// Refresh Automatically reading only the names the watch saw: the pairs it read again lose
// their verdicts and are read again, even a file rewritten with its size and time kept;
// the pairs it kept keep theirs, unread; and the verdicts end as a whole refresh's pass
// leaves them.
TEST(ContentPass, ARefreshByNamesReadsAgainOnlyThePairsThatChanged) {
    ComparedDirs d;
    for (const char* name : {"kept", "rewritten", "grown"}) {
        d.root.file(std::string("left/") + name, "same bytes", kThen);
        d.root.file(std::string("right/") + name, "same bytes", kThen);
    }
    const std::unique_ptr<DirectoryChanges> watch = makeDirectoryChanges();
    // The numbers 0 and 1 stand for left and right; takeNames below asks for the names by the same
    // numbers and must keep that order.
    const auto watchBoth = [&] {
        watch->watch(0, d.left);
        watch->watch(1, d.right);
    };
    // The changes are taken before the names, and their result is dropped because only the names
    // matter here.
    const auto takeNames = [&] {
        (void)watch->takeChanges();
        return PerSide<ChangedNames>{{watch->takeNames(0), watch->takeNames(1)}};
    };
    // The names seen so far are taken and thrown away, so those taken later come from the two
    // changes made below.
    watchBoth();
    (void)takeNames();
    d.compare();
    compareContentsNow(d.ws, systemFileReader(), tuning(2, std::uint64_t(1) << 40), systemClock());
    for (const char* name : {"kept", "rewritten", "grown"})
        ASSERT_EQ(verdictsOf(d.ws.comparison, name).stored, ContentVerdict::Same) << name;

    // "S" over "s" keeps ten bytes and the old modification time, so a check of size and date
    // alone would keep the outdated Same.
    overwriteKeepingTime(d.right + "/rewritten", 0, "S");
    d.root.file("right/grown", "same bytes, more", kThen);
    // Copied after the files changed but before either refresh, so both ways start from the same
    // old verdicts and the same disk.
    Workspace whole = d.ws;
    {
        ComparisonPipeline run(ComparisonKind::Refresh, d.ws);
        watchBoth();
        // The names are handed over before read(), so that it can limit itself to them. The second
        // refresh below leaves this step out and so reads everything.
        run.changesSeen(d.ws, takeNames());
        run.apply(d.ws, run.read(systemDirectoryReader()), 0);
    }
    EXPECT_EQ(verdictsOf(d.ws.comparison, "kept").stored, ContentVerdict::Same);
    // Read again because its name was seen, so the verdict is dropped even though size and date
    // look unchanged.
    EXPECT_EQ(verdictsOf(d.ws.comparison, "rewritten").stored, ContentVerdict::Unchecked);
    EXPECT_EQ(verdictsOf(d.ws.comparison, "grown").stored, ContentVerdict::Unchecked);
    WatchedReader reader;
    const ContentPassProgress p =
        compareContentsNow(d.ws, reader, tuning(2, std::uint64_t(1) << 40), systemClock());
    // "grown" is now 10 bytes against 16, which settles it without a read, and "kept" still has
    // its verdict. Only "rewritten" is left.
    EXPECT_EQ(p.pairsTotal, 1u) << "only the pair of equal sizes that changed";
    EXPECT_EQ(reader.opens(d.left + "/kept"), 0);
    EXPECT_EQ(reader.opens(d.right + "/rewritten"), 1);

    {
        // The reference to measure against: a refresh that is given no names, on the copy made
        // earlier.
        ComparisonPipeline run(ComparisonKind::Refresh, whole);
        run.apply(whole, run.read(systemDirectoryReader()), 0);
    }
    compareContentsNow(whole, systemFileReader(), tuning(2, std::uint64_t(1) << 40), systemClock());
    for (const char* name : {"kept", "rewritten", "grown"}) {
        const Verdicts byNames = verdictsOf(d.ws.comparison, name);
        const Verdicts read = verdictsOf(whole.comparison, name);
        EXPECT_EQ(byNames.stored, read.stored) << name;
        EXPECT_EQ(byNames.shown, read.shown) << name;
    }
    // The two ways could agree on an outdated Same, so the right answer is checked once by itself.
    EXPECT_EQ(verdictsOf(d.ws.comparison, "rewritten").shown, ContentVerdict::Different);
}

// The jobs leave out the pairs whose bytes were found the same or different, and take
// those not read or that could not be read.
TEST(ContentPass, ThePairsWithAVerdictAreNotReadAgain) {
    ComparedDirs d;
    const char* const names[] = {"unchecked", "same", "different", "unreadable"};
    for (const char* name : names) {
        d.root.file(std::string("left/") + name, "bytes", kThen);
        // Equal bytes and sizes throughout, so a pair is left out of the jobs only because of the
        // verdict put on its row.
        d.root.file(std::string("right/") + name, "bytes", kThen);
    }
    d.compare();
    const ContentVerdict verdicts[] = {ContentVerdict::Unchecked, ContentVerdict::Same,
                                       ContentVerdict::Different, ContentVerdict::Unreadable};
    // The verdicts are written straight onto the rows, matched to the names by index, so no pass
    // has to be brought to each outcome.
    for (std::size_t i = 0; i < 4; ++i)
        d.ws.comparison.rows[rowOf(d.ws.comparison, Side::Left, names[i])].contents = verdicts[i];
    const ContentJobs jobs = contentJobs(d.ws);
    std::vector<std::string> read;
    for (const ContentJob& job : jobs.jobs)
        read.push_back(jobs.path(job, Side::Left));
    // Unreadable is not final: such a pair is tried again by the next pass. The order of the jobs
    // is checked too.
    EXPECT_EQ(read, (std::vector<std::string>{d.left + "/unchecked", d.left + "/unreadable"}));
}

} // namespace
} // namespace quillfen
