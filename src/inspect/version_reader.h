// Reads the version strings of a Windows executable or library (a PE file, 32- or 64-bit)
// from its resources. Every offset, size and count is checked against the file before use.
#pragma once

#include "platform/ui_text.h"
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

// The bytes of a file, read on demand.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Fills `out` with `count` bytes from `offset`; false unless all of them are there.
    virtual bool read(std::uint64_t offset, void* out, std::size_t count) const = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(std::uint64_t offset, void* out, std::size_t count) const override;

private:
    std::span<const std::uint8_t> bytes_;
};

struct VersionKey {
    const char* key;
    const char* label;
};

inline constexpr std::array<VersionKey, 8> kVersionKeys{{
    {"CompanyName", QF_TR_NOOP("Inspect", "Company Name: ")},
    {"FileDescription", QF_TR_NOOP("Inspect", "File Description: ")},
    {"FileVersion", QF_TR_NOOP("Inspect", "File Version: ")},
    {"InternalName", QF_TR_NOOP("Inspect", "Internal Name: ")},
    {"LegalCopyright", QF_TR_NOOP("Inspect", "Legal Copyright: ")},
    {"OriginalFilename", QF_TR_NOOP("Inspect", "Original File Name: ")},
    {"ProductName", QF_TR_NOOP("Inspect", "Product Name: ")},
    {"ProductVersion", QF_TR_NOOP("Inspect", "Product Version: ")},
}};

// The one string table read: United States English, code page 1252.
inline constexpr const char* kVersionStringTable = "040904E4";

using VersionStrings = std::array<std::string, kVersionKeys.size()>; // UTF-8, in key order

// The file's version block (its RT_VERSION resource); nothing when it has none or the
// resource cannot be read.
std::optional<std::vector<std::uint8_t>> findVersionBlock(const ByteSource& file);

// The value under \StringFileInfo\<table>\<key> of a version block, converted from
// UTF-16 to UTF-8 and taken up to its terminator; empty when the block does not hold it.
// Keys compare without regard to ASCII case.
std::string queryVersionString(std::span<const std::uint8_t> block, std::string_view table,
                               std::string_view key);

// The eight values of the 040904E4 table, or nothing when the file has no version block.
std::optional<VersionStrings> readVersionStrings(const ByteSource& file);

} // namespace quillfen
