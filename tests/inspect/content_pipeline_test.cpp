// The two files' reading, checksums and byte comparison: differences wherever the reads
// and checksum blocks meet, files of other lengths, forged checksum collisions, files that
// cannot be read or that another program writes, cancel.
#include "crc_forgery.h"
#include "inspect/content_check.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillfen {
namespace {

using test::forgedCopy;
using test::randomBytes;
using test::tableCrc;
using test::TempDir;

struct Checked {
    ContentCheckResult result;
    std::uint64_t done = 0;
};

Checked check(const std::string& left, const std::string& right) {
    Progress progress(Activity::CheckContents, 0, 0, "x");
    BlockingWaiter waiter;
    Checked c{checkContents(systemFileReader(), left, right, progress, waiter), 0};
    c.done = progress.snapshot().bytesDone;
    return c;
}

TEST(CheckContents, AForgedChecksumCollisionIsDifferent) {
    const std::string original = "Quarterly figures, final, do not edit.\n";
    ASSERT_EQ(original.size(), 39u);
    const std::string forged = forgedCopy(original);
    ASSERT_NE(forged, original);
    ASSERT_NE(forged[0], original[0]);
    ASSERT_EQ(tableCrc(forged), tableCrc(original));

    TempDir d;
    const Checked c = check(d.file("original", original), d.file("forged", forged));
    EXPECT_FALSE(c.result.identical);
    EXPECT_FALSE(c.result.files[0].error);
    EXPECT_FALSE(c.result.files[1].error);
    EXPECT_EQ(c.result.files[0].crc, c.result.files[1].crc); // what the checksum alone said
    EXPECT_TRUE(check(d / "forged", d.file("copy", forged)).result.identical);
}

TEST(CheckContents, FindsADifferenceWhereverItIs) {
    // Long enough for every worker to read several times over.
    const std::size_t size = 3 * kWorkers * kPipelineReadSize + 12345;
    const std::string base = randomBytes(size, 1);
    TempDir d;
    const std::string left = d.file("left", base);
    const std::size_t at[] = {
        0,
        kCrcBlockSize - 1,
        kCrcBlockSize, // the first checksum block boundary
        kCrcBlockSize + 1,
        kPipelineReadSize - 1,
        kPipelineReadSize, // the first read boundary
        kWorkers * kPipelineReadSize,
        kWorkers * kPipelineReadSize + kCrcBlockSize, // the first worker's second read
        size / 2,
        size - 1,
    };
    for (std::size_t i : at) {
        std::string other = base;
        other[i] = char(other[i] ^ 0x01);
        const std::string right = d.file("right", other);
        const Checked c = check(left, right);
        EXPECT_FALSE(c.result.identical) << "difference at " << i;
        EXPECT_EQ(c.result.files[0].crc, tableCrc(base)) << i;
        EXPECT_EQ(c.result.files[1].crc, tableCrc(other)) << i;
        EXPECT_EQ(c.done, 2 * size) << i; // both are still read in full
        EXPECT_FALSE(check(right, left).result.identical) << "reversed, at " << i;
    }
    EXPECT_TRUE(check(left, d.file("same", base)).result.identical);
}

TEST(CheckContents, FilesOfOtherLengthsAreDifferent) {
    const std::string base = randomBytes(2 * kWorkers * kPipelineReadSize + 7, 2);
    TempDir d;
    const struct {
        std::size_t left, right; // prefixes of one content
        bool identical;
    } cases[] = {
        {0, 0, true},
        {1, 1, true},
        {0, 1, false},
        {kCrcBlockSize, kCrcBlockSize, true},
        {kCrcBlockSize, kCrcBlockSize + 1, false},
        {kPipelineReadSize, kPipelineReadSize, true}, // the last read is an empty one
        {kPipelineReadSize, kPipelineReadSize + 1, false},
        {kPipelineReadSize - 1, kPipelineReadSize, false},
        {kWorkers * kPipelineReadSize, kWorkers * kPipelineReadSize, true},
        {kPipelineReadSize, base.size(), false}, // one ends long before the other
        {0, base.size(), false},
        {base.size(), base.size(), true},
    };
    for (const auto& c : cases)
        for (bool swap : {false, true}) {
            const std::string a = base.substr(0, c.left);
            const std::string b = base.substr(0, c.right);
            const std::string left = d.file("a", swap ? b : a);
            const std::string right = d.file("b", swap ? a : b);
            const Checked got = check(left, right);
            EXPECT_EQ(got.result.identical, c.identical) << c.left << " " << c.right;
            EXPECT_EQ(got.result.files[swap ? 1 : 0].crc, tableCrc(a)) << c.left;
            EXPECT_EQ(got.result.files[swap ? 0 : 1].crc, tableCrc(b)) << c.right;
            EXPECT_EQ(got.done, c.left + c.right);
        }
}

TEST(CheckContents, WhatCannotBeReadIsAnErrorNotAnEmptyFile) {
    TempDir d;
    d.dir("sub");
    d.fifo("pipe"); // refused without blocking: it would never end
    d.file("plain", "x");
    const std::string empty = d.file("empty", "");
    const struct {
        std::string path;
        std::errc error;
    } cases[] = {
        {d / "sub", std::errc::is_a_directory},
        {d.path() + "/", std::errc::is_a_directory},
        {d / "missing", std::errc::no_such_file_or_directory},
        {d / "plain/under", std::errc::not_a_directory},
        {d / "pipe", std::errc::invalid_argument},
    };
    for (const auto& c : cases)
        for (bool swap : {false, true}) {
            const Checked got = check(swap ? empty : c.path, swap ? c.path : empty);
            const FileChecksum& failed = got.result.files[swap ? 1 : 0];
            EXPECT_FALSE(got.result.identical) << c.path;
            EXPECT_EQ(failed.error, c.error) << c.path;
            EXPECT_EQ(failed.crc, 0u) << c.path;
        }
}

TEST(CheckContents, ReadsAFileAnotherProcessHoldsOpenForWriting) {
    TempDir d;
    const std::string path = d.file("log.txt");
    int ready[2], finish[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(finish), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        const bool ok = fd >= 0 && ::write(fd, "123456789", 9) == 9;
        char c = ok ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(finish[0], &c, 1); // hold the file open until the parent is done
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    const Checked got = check(path, d.file("copy", "123456789"));
    EXPECT_TRUE(got.result.identical);
    EXPECT_FALSE(got.result.files[0].error);
    EXPECT_EQ(got.result.files[0].crc, 0xCBF43926u);
    ASSERT_EQ(::write(finish[1], "x", 1), 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], finish[0], finish[1]})
        ::close(fd);
}

// Cancels once the reads are well inside the files.
class CancelInside : public ProgressWaiter {
public:
    explicit CancelInside(std::uint64_t after) : after_(after) {}
    void wait(Progress& progress) override {
        while (progress.snapshot().bytesDone < after_ &&
               !progress.waitFinished(std::chrono::milliseconds(1)))
            ;
        progress.cancel();
        BlockingWaiter().wait(progress);
        done = progress.snapshot().bytesDone;
    }
    std::uint64_t done = 0;

private:
    std::uint64_t after_;
};

TEST(CheckContents, CancelInsideLargeFilesStopsEveryThread) {
    TempDir d;
    constexpr std::uint64_t kSize = 16ull << 30; // holes: long to read, nothing on disk
    const std::string big = d.sparse("big", kSize, 0);
    const std::string other = d.sparse("other", kSize, 0);
    const std::string small = d.file("small", std::string(100, '\0'));
    const struct {
        std::string left, right;
    } cases[] = {
        {big, other},
        {small, big}, // one has ended; the other is still read for its checksum
        {big, small},
    };
    for (const auto& c : cases) {
        Progress progress(Activity::CheckContents, 2 * kSize, 0, "big");
        CancelInside waiter(64ull << 20);
        const ContentCheckResult r =
            checkContents(systemFileReader(), c.left, c.right, progress, waiter);
        EXPECT_TRUE(r.cancelled);
        EXPECT_FALSE(r.identical);
        EXPECT_TRUE(progress.finished());
        EXPECT_GE(waiter.done, 64ull << 20);
        EXPECT_LT(waiter.done, kSize / 4);
        for (const FileChecksum& f : r.files)
            EXPECT_TRUE(!f.error || f.error == std::errc::operation_canceled);
    }
}

} // namespace
} // namespace quillfen
