// The content check of the current row: verdicts, unreadable files, the listed directory,
// and the waiting seam the window fills in.
#include "crc_forgery.h"
#include "failing_reader.h"
#include "inspect/content_check.h"
#include "support/compared_dirs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <unistd.h>

namespace quillfen {
namespace {

using test::ScriptedPrompter;
using test::ShownMessage;
using test::TempDir;

// The other list has no current row, so that only the active one can give the file.
struct Fixture : test::ComparedDirs {
    void select(std::string_view name, Side active = Side::Left) {
        ComparedDirs::select(name, active);
        ws.side(other(active)).currentRow = -1;
    }
};

// Waits, recording what the window would show.
class RecordingWaiter : public ProgressWaiter {
public:
    void wait(Progress& progress) override {
        ++calls;
        activity = progress.activity();
        const ProgressSnapshot first = progress.snapshot();
        name = first.currentFile;
        total = first.bytesTotal;
        BlockingWaiter().wait(progress);
        done = progress.snapshot().bytesDone;
    }
    int calls = 0;
    Activity activity = Activity::Copy;
    std::string name;
    std::uint64_t total = 0;
    std::uint64_t done = 0;
};

ShownMessage verdict(const std::string& text) {
    return {"CRC Result", text, MessageIcon::Information};
}
ShownMessage unreadable(const std::string& path) {
    return {"Error", "Unable to read file " + path, MessageIcon::Warning};
}

void expectMessages(const ScriptedPrompter& p, const std::vector<ShownMessage>& expected) {
    ASSERT_EQ(p.messages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(p.messages[i].caption, expected[i].caption) << i;
        EXPECT_EQ(p.messages[i].text, expected[i].text) << i;
        EXPECT_EQ(p.messages[i].icon, expected[i].icon) << i;
    }
}

TEST(CheckCurrentContents, TellsIdenticalFromDifferentContent) {
    Fixture f;
    f.root.file("left/same.txt", "hello world");
    f.root.file("right/SAME.TXT", "hello world");
    f.root.file("left/changed.bin", "abcdef");
    f.root.file("right/changed.bin", "abcdeF"); // same size, date and time
    f.root.file("left/empty", "");
    f.root.file("right/empty", "");
    const std::string report = "Quarterly figures, final, do not edit.\n"; // 39 bytes
    f.root.file("left/report.txt", report);
    f.root.file("right/report.txt", test::forgedCopy(report)); // the same CRC-32
    f.root.file("left/\xff\xfe.dat", "bytes");
    f.root.file("right/\xff\xfe.dat", "bytes");
    f.compare();

    const struct {
        const char* name;
        Side active;
        ContentCheckOutcome outcome;
        const char* text;
    } cases[] = {
        {"same.txt", Side::Left, ContentCheckOutcome::Identical, "Files same.txt are identical"},
        // The left name, as listed, whichever side is active.
        {"SAME.TXT", Side::Right, ContentCheckOutcome::Identical, "Files same.txt are identical"},
        {"changed.bin", Side::Left, ContentCheckOutcome::Different,
         "Files changed.bin are different"},
        {"changed.bin", Side::Right, ContentCheckOutcome::Different,
         "Files changed.bin are different"},
        {"empty", Side::Left, ContentCheckOutcome::Identical, "Files empty are identical"},
        {"report.txt", Side::Left, ContentCheckOutcome::Different,
         "Files report.txt are different"},
        {"\xff\xfe.dat", Side::Left, ContentCheckOutcome::Identical,
         "Files \xff\xfe.dat are identical"},
    };
    for (const auto& c : cases) {
        f.select(c.name, c.active);
        ScriptedPrompter prompter;
        RecordingWaiter waiter;
        EXPECT_EQ(checkCurrentContents(f.ws, systemFileReader(), prompter, waiter), c.outcome)
            << c.name;
        expectMessages(prompter, {verdict(c.text)});
        EXPECT_EQ(waiter.calls, 1);
        EXPECT_EQ(waiter.total, waiter.done) << c.name;
        // The progress names the row as the verdict does.
        EXPECT_EQ(waiter.activity, Activity::CheckContents);
        EXPECT_EQ("Files " + waiter.name + " are",
                  std::string(c.text).substr(0, waiter.name.size() + 10))
            << c.name;
    }
}

TEST(CheckCurrentContents, ReadsTheDirectoriesTheListingCameFrom) {
    Fixture f;
    f.root.file("left/a.txt", "one");
    f.root.file("right/a.txt", "one");
    const std::string elsewhere = f.root.dir("elsewhere");
    f.root.file("elsewhere/a.txt", "two");
    f.compare();
    // The user moved the left directory list on without comparing again.
    f.ws.side(Side::Left).openDirectory = elsewhere;
    f.ws.side(Side::Left).highlighted = elsewhere;
    f.select("a.txt");
    ScriptedPrompter prompter;
    BlockingWaiter waiter;
    EXPECT_EQ(checkCurrentContents(f.ws, systemFileReader(), prompter, waiter),
              ContentCheckOutcome::Identical);
    expectMessages(prompter, {verdict("Files a.txt are identical")});
}

TEST(CheckCurrentContents, AFileThatCannotBeReadGivesNoVerdict) {
    Fixture f;
    f.root.file("left/gone.txt", "x");
    f.root.file("right/gone.txt", "x");
    f.root.file("left/bothgone", "x");
    f.root.file("right/bothgone", "x");
    f.root.file("left/nowdir", "x");
    f.root.file("right/nowdir", "x");
    f.root.file("left/leftonly", "");
    f.root.file("right/rightonly", "");
    f.compare();
    ::unlink((f.right + "/gone.txt").c_str());
    ::unlink((f.left + "/bothgone").c_str());
    ::unlink((f.right + "/bothgone").c_str());
    ::unlink((f.left + "/nowdir").c_str());
    f.root.dir("left/nowdir");

    const struct {
        const char* name;
        std::vector<ShownMessage> messages;
    } cases[] = {
        {"gone.txt", {unreadable(f.right + "/gone.txt")}},
        {"bothgone", {unreadable(f.left + "/bothgone"), unreadable(f.right + "/bothgone")}},
        {"nowdir", {unreadable(f.left + "/nowdir")}},
        // The blank side's path is its directory alone, which is no file.
        {"leftonly", {unreadable(f.right + "/")}},
        {"rightonly", {unreadable(f.left + "/")}},
    };
    for (const auto& c : cases) {
        f.select(c.name);
        ScriptedPrompter prompter;
        BlockingWaiter waiter;
        EXPECT_EQ(checkCurrentContents(f.ws, systemFileReader(), prompter, waiter),
                  ContentCheckOutcome::Unreadable)
            << c.name;
        expectMessages(prompter, c.messages);
    }
}

TEST(CheckCurrentContents, AReadThatFailsPartWayGivesNoVerdict) {
    // Several reads long, so that the failing one need not be the first.
    const std::string bytes = test::randomBytes(3 * kWorkers * kPipelineReadSize + 99, 5);
    Fixture f;
    const std::array<std::string, 2> paths = {f.root.file("left/data.bin", bytes),
                                              f.root.file("right/data.bin", bytes)};
    f.compare();
    f.select("data.bin");
    const struct {
        std::size_t failing;
        std::uint64_t from;
    } cases[] = {
        {0, 0},
        {1, 0},
        {1, kPipelineReadSize + 100}, // inside the second read
        {0, 2 * kWorkers * kPipelineReadSize},
        {1, bytes.size() - 1}, // the last byte
    };
    for (const auto& c : cases) {
        test::FailingReader reader(paths[c.failing], c.from);
        ScriptedPrompter prompter;
        BlockingWaiter waiter;
        EXPECT_EQ(checkCurrentContents(f.ws, reader, prompter, waiter),
                  ContentCheckOutcome::Unreadable)
            << c.failing << " at " << c.from;
        expectMessages(prompter, {unreadable(paths[c.failing])});
        EXPECT_GT(reader.failedReads.load(), 0);
    }
    // Past the end nothing fails: the same files are identical.
    test::FailingReader late(paths[1], bytes.size() + 1);
    ScriptedPrompter prompter;
    BlockingWaiter waiter;
    EXPECT_EQ(checkCurrentContents(f.ws, late, prompter, waiter), ContentCheckOutcome::Identical);
}

TEST(CheckCurrentContents, DoesNothingWhileTheHeaderIsCurrent) {
    Fixture f;
    f.root.file("left/a", "1");
    f.root.file("right/a", "1");
    f.compare();
    for (const Side active : kBothSides) {
        f.ws.activeSide = active;
        f.ws.side(active).currentRow = -1;
        f.ws.side(other(active)).currentRow = 0; // the other list does not count
        ScriptedPrompter prompter;
        RecordingWaiter waiter;
        EXPECT_EQ(checkCurrentContents(f.ws, systemFileReader(), prompter, waiter),
                  ContentCheckOutcome::NothingToCheck);
        EXPECT_TRUE(prompter.messages.empty());
        EXPECT_EQ(waiter.calls, 0);
    }
}

class CancellingWaiter : public ProgressWaiter {
public:
    void wait(Progress& progress) override {
        progress.cancel();
        BlockingWaiter().wait(progress);
        const ProgressSnapshot last = progress.snapshot();
        done = last.bytesDone;
        total = last.bytesTotal;
    }
    std::uint64_t done = 0;
    std::uint64_t total = 0;
};

class ThrowingWaiter : public ProgressWaiter {
public:
    void wait(Progress&) override { throw std::runtime_error("window gone"); }
};

TEST(CheckCurrentContents, CancelStopsBothReadsAndShowsNothing) {
    Fixture f;
    constexpr std::uint64_t kSize = 8ull << 30; // holes: long to read, nothing on disk
    f.root.sparse("left/huge.img", kSize, 0);
    f.root.sparse("right/huge.img", kSize, 0);
    f.compare();
    f.select("huge.img");
    ScriptedPrompter prompter;
    CancellingWaiter waiter;
    EXPECT_EQ(checkCurrentContents(f.ws, systemFileReader(), prompter, waiter),
              ContentCheckOutcome::Cancelled);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(waiter.total, 2 * kSize);
    EXPECT_LT(waiter.done, kSize / 4);

    // A waiter that fails still has both reads stopped and joined before the error goes on.
    ThrowingWaiter throwing;
    EXPECT_THROW(checkCurrentContents(f.ws, systemFileReader(), prompter, throwing),
                 std::runtime_error);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(CheckContents, AFailedFileStopsTheOtherRead) {
    TempDir d;
    const std::string big = d.sparse("big", 8ull << 30, 0);
    Progress progress(Activity::CheckContents, 0, 0, "big");
    BlockingWaiter waiter;
    const ContentCheckResult r =
        checkContents(systemFileReader(), d / "missing", big, progress, waiter);
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(r.files[0].error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(r.files[1].error, std::errc::operation_canceled);
    EXPECT_TRUE(progress.finished());
}

} // namespace
} // namespace quillfen
