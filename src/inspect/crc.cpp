/*
 * Folds bytes into a running CRC-32, through ISA-L or a byte table, and checksums a whole file
 * that way. The folds only update the caller's running value; seeding it and inverting the result
 * is left to the caller, as GetFileCRC does.
 */
#include "inspect/crc.h"

#include <isa-l/crc.h>

#include <algorithm>
#include <memory>

namespace quillfen {

void UpdateCRC(const void* buffer, std::uint16_t count, std::uint32_t& crc) {
    // ISA-L keeps its running value inverted, the table loop does not.
    crc = ~crc32_gzip_refl(~crc, static_cast<const unsigned char*>(buffer), count);
}

void updateCrcByTable(const void* buffer, std::size_t count, std::uint32_t& crc) {
    const auto* p = static_cast<const unsigned char*>(buffer);
    for (std::size_t i = 0; i < count; ++i)
        crc = kCrcTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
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

std::error_code GetFileCRC(FileReader& reader, const std::string& fileName, std::uint32_t& crc,
                           const CrcProgress& progress) {
    crc = 0;
    std::unique_ptr<ReadableFile> file;
    if (const std::error_code error = reader.open(fileName, ReadPattern::Sequential, file))
        return error;

    const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(kCrcBlockSize);
    std::uint32_t running = 0xFFFFFFFFu;
    std::uint64_t total = 0;
    for (;;) {
        std::size_t got = 0;
        if (const std::error_code error = file->readAt(total, buffer.get(), kCrcBlockSize, got))
            return error;
        // Only an empty read ends the loop; a short one is folded and the next starts at the new
        // total. An empty file leaves the running value at 0xFFFFFFFF, which inverts to 0.
        if (got == 0)
            break;
        UpdateCRC(buffer.get(), static_cast<std::uint16_t>(got), running);
        total += got;
        if (progress && !progress(total))
            return std::make_error_code(std::errc::operation_canceled);
    }
    crc = ~running;
    return {};
}

} // namespace quillfen
