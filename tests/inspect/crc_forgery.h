// Test data for the checksum: random bytes, the reference CRC-32, and a forged copy of a
// text whose CRC-32 equals the original's.
#pragma once

#include "inspect/crc.h"

#include <array>
#include <random>
#include <string>

namespace quillfen::test {

// The fold one table look-up per byte, as the checksum is defined: the reference the
// library's fold is held to.
inline void updateCrcByTable(const void* buffer, std::size_t count, std::uint32_t& crc) {
    const auto* p = static_cast<const unsigned char*>(buffer);
    for (std::size_t i = 0; i < count; ++i)
        crc = kCrcTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
}

inline std::uint32_t tableCrc(const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    updateCrcByTable(data.data(), data.size(), crc);
    return ~crc;
}

inline std::string randomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = char(rng());
    return s;
}

// `original` with its first byte changed and its last four bytes chosen so that the CRC-32
// stays the same: the register is worked back from the wanted value to the four table
// indices that lead to it, then forward from the bytes before them to the bytes that pick
// those indices.
inline std::string forgedCopy(const std::string& original) {
    std::string forged = original;
    forged[0] = char(forged[0] ^ 0x20);
    const std::size_t at = forged.size() - 4;
    std::array<std::uint8_t, 4> index{};
    std::uint32_t reg = ~tableCrc(original);
    for (int k = 3; k >= 0; --k) {
        for (std::uint32_t i = 0; i < 256; ++i) // the table's top bytes are all different
            if ((kCrcTable[i] >> 24) == (reg >> 24))
                index[std::size_t(k)] = std::uint8_t(i);
        reg = (reg ^ kCrcTable[index[std::size_t(k)]]) << 8;
    }
    reg = 0xFFFFFFFFu;
    updateCrcByTable(forged.data(), at, reg);
    for (std::size_t k = 0; k < 4; ++k) {
        forged[at + k] = char((reg ^ index[k]) & 0xFF);
        reg = kCrcTable[index[k]] ^ (reg >> 8);
    }
    return forged;
}

} // namespace quillfen::test
