// The checksum: the library against the byte table, and whole files read block by block.
#include "inspect/crc.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillfen {
namespace {

using test::TempDir;

// The register starts with all bits set and is inverted at the end, since updateCrcByTable only
// advances it. Empty data therefore gives ~0xFFFFFFFF, which is 0.
std::uint32_t tableCrc(const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    updateCrcByTable(data.data(), data.size(), crc);
    return ~crc;
}

// The generator is taken by reference, so a second call goes on where the first one stopped, while
// a fixed seed keeps the run repeatable.
std::string randomBytes(std::size_t n, std::mt19937& rng) {
    std::string s(n, '\0');
    for (char& c : s)
        c = char(rng());
    return s;
}

TEST(Crc, TableIsTheReflectedStandardOne) {
    EXPECT_EQ(kCrcTable[0], 0u);
    EXPECT_EQ(kCrcTable[1], 0x77073096u);
    // Index 0x80 has its one set bit shifted out in the eighth and last step, so this entry is the
    // reflected polynomial itself.
    EXPECT_EQ(kCrcTable[128], 0xEDB88320u);
    EXPECT_EQ(kCrcTable[255], 0x2D02EF8Du);
    EXPECT_EQ(tableCrc("123456789"), 0xCBF43926u);
    EXPECT_EQ(tableCrc(""), 0u);
}

// Both registers start alike and are carried, not inverted, across the splits, so they must agree
// after each piece and not just at the end of the data.
TEST(Crc, UpdateMatchesTheTableOnRandomBlocksOfRandomLengths) {
    std::mt19937 rng(20261220);
    const std::string data = randomBytes(3 * kCrcBlockSize + 4099, rng);
    for (int round = 0; round < 40; ++round) {
        // Random start (so blocks are not aligned), random splits up to a full block.
        std::size_t at = rng() % 64;
        std::uint32_t fast = 0xFFFFFFFFu;
        std::uint32_t reference = 0xFFFFFFFFu;
        while (at < data.size()) {
            // One round in four uses pieces of 0 to 16 bytes, the others 0 to a full block. A draw
            // of 0 leaves `at` where it is and the loop draws again.
            const std::size_t wanted = round % 4 == 0 ? rng() % 17 : rng() % (kCrcBlockSize + 1);
            const std::size_t n = std::min(wanted, data.size() - at);
            // n is at most kCrcBlockSize, so the cast loses nothing as long as that constant fits
            // in 16 bits.
            UpdateCRC(data.data() + at, std::uint16_t(n), fast);
            updateCrcByTable(data.data() + at, n, reference);
            ASSERT_EQ(fast, reference) << "round " << round << " at " << at << " length " << n;
            at += n;
        }
    }
    // A length of 0 must leave the register as it was; this start value would show a reset or an
    // inversion.
    std::uint32_t crc = 0x12345678u;
    UpdateCRC(data.data(), 0, crc);
    EXPECT_EQ(crc, 0x12345678u);
    crc = 0xFFFFFFFFu;
    UpdateCRC("123456789", 9, crc);
    EXPECT_EQ(~crc, 0xCBF43926u);
}

TEST(GetFileCRC, EmptyFileAndFilesLongerThanOneBlock) {
    TempDir d;
    std::mt19937 rng(7);
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"check", "123456789"},
        {"one-block", randomBytes(kCrcBlockSize, rng)},
        {"block-and-one", randomBytes(kCrcBlockSize + 1, rng)},
        {"several", randomBytes(5 * kCrcBlockSize + 333, rng)},
    };
    for (const auto& c : cases) {
        // Starting at 1 makes the empty file's expected 0 a value the call has to write.
        std::uint32_t crc = 1;
        EXPECT_FALSE(GetFileCRC(systemFileReader(), d.file(c.name, c.content), crc)) << c.name;
        EXPECT_EQ(crc, tableCrc(c.content)) << c.name;
    }
    std::uint32_t crc = 1;
    EXPECT_FALSE(GetFileCRC(systemFileReader(), d / "empty", crc));
    EXPECT_EQ(crc, 0u);
}

TEST(GetFileCRC, ReadsAFileAnotherProcessHoldsOpenForWriting) {
    TempDir d;
    const std::string path = d.file("log.txt");
    int ready[2], finish[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(finish), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it runs neither the rest of the test nor the destructor
    // of its copy of the TempDir, which the parent still uses.
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        const bool ok = fd >= 0 && ::write(fd, "123456789", 9) == 9;
        char c = ok ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(finish[0], &c, 1); // hold the file open until the parent is done
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child has written its nine bytes, so the file is not read while still
    // empty.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    std::uint32_t crc = 0;
    EXPECT_FALSE(GetFileCRC(systemFileReader(), path, crc));
    EXPECT_EQ(crc, 0xCBF43926u);
    ASSERT_EQ(::write(finish[1], "x", 1), 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], finish[0], finish[1]})
        ::close(fd);
}

TEST(GetFileCRC, WhatCannotBeReadIsAnErrorNotAnEmptyFile) {
    TempDir d;
    d.dir("sub");
    d.fifo("pipe"); // opened without blocking and refused: it would never end
    d.file("plain", "x");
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
    for (const auto& c : cases) {
        // 77 is no expected result, so the 0 checked below shows that a failed call overwrites the
        // caller's value.
        std::uint32_t crc = 77;
        EXPECT_EQ(GetFileCRC(systemFileReader(), c.path, crc), c.error) << c.path;
        EXPECT_EQ(crc, 0u) << c.path;
    }
}

TEST(GetFileCRC, ReportsProgressPerBlockAndStopsWhenAsked) {
    TempDir d;
    const std::string path = d.sparse("big", 4 * kCrcBlockSize + 10, 0);
    std::vector<std::uint64_t> seen;
    std::uint32_t crc = 0;
    // The callback gets the running total of bytes, not the size of the latest block: the last
    // report is four blocks plus 10.
    EXPECT_FALSE(GetFileCRC(systemFileReader(), path, crc, [&](std::uint64_t n) {
        seen.push_back(n);
        return true;
    }));
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{kCrcBlockSize, 2 * kCrcBlockSize, 3 * kCrcBlockSize,
                                                4 * kCrcBlockSize, 4 * kCrcBlockSize + 10}));
    EXPECT_EQ(crc, tableCrc(std::string(4 * kCrcBlockSize + 10, '\0')));

    seen.clear();
    EXPECT_EQ(GetFileCRC(systemFileReader(), path, crc,
                         [&](std::uint64_t n) {
                             seen.push_back(n);
                             // The first report makes the size 1 and goes on; the second makes it
                             // 2 and returns false, which cancels the call and leaves crc at 0.
                             return seen.size() < 2;
                         }),
              std::errc::operation_canceled);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(crc, 0u);
}

} // namespace
} // namespace quillfen
