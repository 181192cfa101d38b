// The checksum: the library's fold against the byte table, block by block.
#include "crc_forgery.h"
#include "inspect/crc.h"

#include <gtest/gtest.h>

#include <random>

namespace quillfen {
namespace {

using test::randomBytes;
using test::tableCrc;
using test::updateCrcByTable;

TEST(Crc, TableIsTheReflectedStandardOne) {
    EXPECT_EQ(kCrcTable[0], 0u);
    EXPECT_EQ(kCrcTable[1], 0x77073096u);
    // Index 128 shifts right seven times to reach 1, and only the eighth step folds in the
    // polynomial, so this entry is the reflected polynomial itself.
    EXPECT_EQ(kCrcTable[128], 0xEDB88320u);
    EXPECT_EQ(kCrcTable[255], 0x2D02EF8Du);
    EXPECT_EQ(tableCrc("123456789"), 0xCBF43926u);
    // With no bytes the register keeps its starting 0xFFFFFFFF, which the final inversion turns
    // into 0.
    EXPECT_EQ(tableCrc(""), 0u);
}

TEST(Crc, UpdateMatchesTheTableOnRandomBlocksOfRandomLengths) {
    std::mt19937 rng(20261220);
    const std::string data = randomBytes(3 * kCrcBlockSize + 4099, 20261220);
    for (int round = 0; round < 40; ++round) {
        // Random start (so blocks are not aligned), random splits up to a full block.
        std::size_t at = rng() % 64;
        std::uint32_t fast = 0xFFFFFFFFu;
        std::uint32_t reference = 0xFFFFFFFFu;
        while (at < data.size()) {
            // Rounds 0, 4, 8 and so on draw lengths of 0 to 16; a 0 leaves the position unchanged
            // and the loop draws again.
            const std::size_t wanted = round % 4 == 0 ? rng() % 17 : rng() % (kCrcBlockSize + 1);
            const std::size_t n = std::min(wanted, data.size() - at);
            // The cast keeps n whole only while kCrcBlockSize is at most 65535.
            UpdateCRC(data.data() + at, std::uint16_t(n), fast);
            updateCrcByTable(data.data() + at, n, reference);
            ASSERT_EQ(fast, reference) << "round " << round << " at " << at << " length " << n;
            at += n;
        }
    }
    std::uint32_t crc = 0x12345678u;
    UpdateCRC(data.data(), 0, crc);
    EXPECT_EQ(crc, 0x12345678u);
    crc = 0xFFFFFFFFu;
    UpdateCRC("123456789", 9, crc);
    // UpdateCRC leaves the final inversion to its caller.
    EXPECT_EQ(~crc, 0xCBF43926u);
}

} // namespace
} // namespace quillfen
