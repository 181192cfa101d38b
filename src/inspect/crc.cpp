#include "inspect/crc.h"

#include <isa-l/crc.h>

#include <algorithm>

namespace quillfen {

void UpdateCRC(const void* buffer, std::uint16_t count, std::uint32_t& crc) {
    // ISA-L keeps its running value inverted, the table loop does not.
    crc = ~crc32_gzip_refl(~crc, static_cast<const unsigned char*>(buffer), count);
}

void foldBlocks(const void* data, std::size_t count, std::uint32_t& crc) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (count > 0) {
        const std::size_t n = std::min(count, kCrcBlockSize);
        // The block size, 65521, fits the 16-bit count, so the cast loses nothing: 70000 bytes
        // fold as 65521, then 4479.
        UpdateCRC(p, static_cast<std::uint16_t>(n), crc);
        p += n;
        count -= n;
    }
}

} // namespace quillfen
