// The file checksum: the standard reflected CRC-32 (zip, PNG), folded block by block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillfen {

// Each read of a file is this long; the result does not depend on it.
inline constexpr std::size_t kCrcBlockSize = 65521;

// The byte table of the reflected polynomial 0xEDB88320.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t v = i;
        for (int step = 0; step < 8; ++step)
            v = (v & 1) ? (v >> 1) ^ 0xEDB88320u : v >> 1;
        table[i] = v;
    }
    return table;
}
inline constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

// Folds `count` bytes of `buffer` into the running value `crc` (started at 0xFFFFFFFF and
// inverted at the end by the caller).
void UpdateCRC(const void* buffer, std::uint16_t count, std::uint32_t& crc);

// Folds bytes read in one piece as if they had been read one block at a time: cut into
// blocks of kCrcBlockSize, the last one shorter.
void foldBlocks(const void* data, std::size_t count, std::uint32_t& crc);

} // namespace quillfen
