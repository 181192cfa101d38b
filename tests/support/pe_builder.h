// Builds version blocks and small PE files (32- and 64-bit) from code, with the offsets of
// their structures, so that tests and the fuzz seeds can make files whole, cut or bent.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillfen::testing {

using Bytes = std::vector<std::uint8_t>;

struct StringTableSpec {
    std::string name = "040904E4";
    std::vector<std::pair<std::string, std::u16string>> strings; // key, value
};

struct VersionSpec {
    std::vector<StringTableSpec> tables;
    bool varFileInfo = true; // a Translation entry after the strings
};

// The eight keys with plain sample values, in the 040904E4 table unless told otherwise.
VersionSpec sampleVersion(const std::string& table = "040904E4");

// A VS_VERSIONINFO block as resource compilers lay it out: every node 4-byte aligned.
Bytes buildVersionBlock(const VersionSpec& plan);

struct VersionLanguage {
    std::uint32_t language;
    Bytes block;
};

struct PeSpec {
    bool pe32Plus = false;
    std::optional<Bytes> versionBlock; // none: the file has other resources only
    bool namedResourceFirst = true;    // a resource type known by name before the numbered ones
    std::uint32_t versionLanguage = 0x0409;              // the language entry of `versionBlock`
    std::vector<VersionLanguage> moreVersionLanguages{}; // further entries, after that one
    bool dll = false;
};

struct BuiltPe {
    Bytes bytes;
    // Where each structure starts and ends in the file, in file order: "dos header",
    // "pe header", "optional header", "section table", "resource root", ... "version block".
    std::vector<std::pair<std::string, std::pair<std::size_t, std::size_t>>> structures;
    // File offsets of the fields a test bends: "e_lfanew", "section count",
    // "optional header size", "resource rva", "rsrc raw size", "rsrc raw offset",
    // "type named count", "type id count", "version type target", "version name target",
    // "version language target", "version data rva", "version data size" (of the first
    // language), "version language count".
    std::map<std::string, std::size_t> fields;

    std::size_t end(const std::string& structure) const;
    void put32(const std::string& field, std::uint32_t value);
    void put16(const std::string& field, std::uint16_t value);
};

BuiltPe buildPe(const PeSpec& plan);

} // namespace quillfen::testing
