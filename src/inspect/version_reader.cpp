#include "inspect/version_reader.h"

#include "compare/visible_text.h"

#include <algorithm>
#include <cstring>

namespace quillfen {

bool MemorySource::read(std::uint64_t offset, void* out, std::size_t count) const {
    if (offset > bytes_.size() || count > bytes_.size() - offset)
        return false;
    if (count != 0)
        std::memcpy(out, bytes_.data() + offset, count);
    return true;
}

namespace {

constexpr std::uint32_t kResourceTypeVersion = 16; // RT_VERSION
constexpr std::uint32_t kVersionResourceId = 1;    // VS_VERSION_INFO
constexpr std::uint32_t kHighBit = 0x80000000u;
// A version block's length is a 16-bit field, so nothing past this can belong to it.
constexpr std::size_t kMaxVersionBlock = 0xFFFF;
// United States English, the language of the table that is read.
constexpr std::uint32_t kVersionTableLanguage = 0x0409;
// Real files carry a few languages; a forged directory of thousands pointing at one block
// must not make the window read it thousands of times.
constexpr std::size_t kMaxLanguagesTried = 32;

std::uint16_t le16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

struct Section {
    std::uint32_t virtualAddress;
    std::uint32_t rawSize;
    std::uint32_t rawOffset;
};

class PeImage {
public:
    explicit PeImage(const ByteSource& file) : file_(file) {}

    // Reads the headers and the section table; false when this is no PE file.
    bool open();
    std::uint32_t resourceRva() const { return resourceRva_; }

    // Reads `count` bytes at a relative virtual address, all within one section's data.
    bool readRva(std::uint64_t rva, void* out, std::size_t count) const;

private:
    const ByteSource& file_;
    std::vector<Section> sections_;
    std::uint32_t resourceRva_ = 0;
};

bool PeImage::open() {
    std::uint8_t dos[64];
    if (!file_.read(0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z')
        return false;
    const std::uint64_t peOffset = le32(dos + 0x3C);
    std::uint8_t pe[24]; // signature and file header
    if (!file_.read(peOffset, pe, sizeof pe) || std::memcmp(pe, "PE\0\0", 4) != 0)
        return false;
    const std::uint16_t sectionCount = le16(pe + 6);
    const std::uint16_t optionalSize = le16(pe + 20);

    std::vector<std::uint8_t> optional(optionalSize);
    const std::uint64_t optionalOffset = peOffset + sizeof pe;
    if (optionalSize < 2 || !file_.read(optionalOffset, optional.data(), optional.size()))
        return false;
    std::size_t directories = 0; // where the data directories start
    switch (le16(optional.data())) {
    case 0x10B: // PE32
        directories = 96;
        break;
    case 0x20B: // PE32+
        directories = 112;
        break;
    default:
        return false;
    }
    const std::size_t resourceEntry = directories + std::size_t(2) * 8; // the third data directory
    if (optional.size() < resourceEntry + 8 || le32(optional.data() + directories - 4) < 3)
        return false;
    resourceRva_ = le32(optional.data() + resourceEntry);
    if (resourceRva_ == 0)
        return false;

    const std::size_t tableSize = std::size_t(sectionCount) * 40;
    const std::uint64_t tableOffset = optionalOffset + optionalSize;
    if (tableOffset > file_.size() || tableSize > file_.size() - tableOffset)
        return false;
    std::vector<std::uint8_t> table(tableSize);
    if (!file_.read(tableOffset, table.data(), table.size()))
        return false;
    sections_.reserve(sectionCount);
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::uint8_t* s = table.data() + i * 40;
        sections_.push_back({le32(s + 12), le32(s + 16), le32(s + 20)});
    }
    return true;
}

bool PeImage::readRva(std::uint64_t rva, void* out, std::size_t count) const {
    for (const Section& s : sections_) {
        if (rva < s.virtualAddress)
            continue;
        const std::uint64_t into = rva - s.virtualAddress;
        if (into >= s.rawSize || count > s.rawSize - into)
            continue;
        return file_.read(std::uint64_t(s.rawOffset) + into, out, count);
    }
    return false;
}

// One level of the resource tree: its entries, read in one piece.
class ResourceDirectory {
public:
    ResourceDirectory(const PeImage& image, std::uint32_t offset) {
        std::uint8_t header[16];
        if (!image.readRva(std::uint64_t(image.resourceRva()) + offset, header, sizeof header))
            return;
        const std::size_t named = le16(header + 12);
        const std::size_t ids = le16(header + 14);
        entries_.resize((named + ids) * 8);
        if (!image.readRva(std::uint64_t(image.resourceRva()) + offset + sizeof header,
                           entries_.data(), entries_.size()))
            entries_.clear();
    }

    std::size_t count() const { return entries_.size() / 8; }
    std::uint32_t name(std::size_t i) const { return le32(entries_.data() + i * 8); }
    std::uint32_t target(std::size_t i) const { return le32(entries_.data() + i * 8 + 4); }

    // The entry with this numeric id, or the first entry when `id` is absent; the index.
    std::optional<std::size_t> find(std::optional<std::uint32_t> id) const {
        for (std::size_t i = 0; i < count(); ++i)
            if (!id || name(i) == *id)
                return i;
        return std::nullopt;
    }

private:
    std::vector<std::uint8_t> entries_;
};

// The subdirectory an entry points to, when it points to one.
std::optional<std::uint32_t> subdirectory(const ResourceDirectory& dir,
                                          std::optional<std::size_t> entry) {
    if (!entry || (dir.target(*entry) & kHighBit) == 0)
        return std::nullopt;
    return dir.target(*entry) & ~kHighBit;
}

// One node of a version block: length, value length, type, key, value, children.
struct VersionNode {
    std::size_t end = 0;
    std::size_t keyStart = 0;
    std::size_t keyEnd = 0; // at the key's terminator
    std::size_t valueStart = 0;
    std::size_t childrenStart = 0;
    std::uint16_t valueLength = 0;
};

std::size_t align4(std::size_t n) {
    return (n + 3) & ~std::size_t(3);
}

std::optional<VersionNode> parseNode(std::span<const std::uint8_t> block, std::size_t start,
                                     std::size_t limit) {
    if (start > limit || limit - start < 6)
        return std::nullopt;
    const std::uint8_t* p = block.data() + start;
    const std::size_t length = le16(p);
    if (length < 6 || length > limit - start)
        return std::nullopt;
    VersionNode n;
    n.end = start + length;
    n.valueLength = le16(p + 2);
    const bool text = le16(p + 4) == 1;
    n.keyStart = start + 6;
    std::size_t k = n.keyStart;
    while (k + 2 <= n.end && le16(block.data() + k) != 0)
        k += 2;
    if (k + 2 > n.end)
        return std::nullopt; // the key has no terminator inside the node
    n.keyEnd = k;
    n.valueStart = std::min(align4(k + 2), n.end);
    const std::size_t valueBytes = text ? std::size_t(n.valueLength) * 2 : n.valueLength;
    n.childrenStart =
        std::min(align4(n.valueStart + std::min(valueBytes, n.end - n.valueStart)), n.end);
    return n;
}

bool keyIs(std::span<const std::uint8_t> block, const VersionNode& n, std::string_view key) {
    if ((n.keyEnd - n.keyStart) / 2 != key.size())
        return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const std::uint16_t unit = le16(block.data() + n.keyStart + 2 * i);
        auto lower = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (unit >= 0x80 || lower(unit) != lower(static_cast<unsigned char>(key[i])))
            return false;
    }
    return true;
}

// The first child of `parent` with this key. Each child is at least 6 bytes long, so the
// walk ends within the parent.
std::optional<VersionNode> child(std::span<const std::uint8_t> block, const VersionNode& parent,
                                 std::string_view key) {
    std::size_t pos = parent.childrenStart;
    while (pos < parent.end) {
        const std::optional<VersionNode> c = parseNode(block, pos, parent.end);
        if (!c)
            return std::nullopt;
        if (keyIs(block, *c, key))
            return c;
        pos = align4(c->end);
    }
    return std::nullopt;
}

// The node \StringFileInfo\<table> of a version block.
std::optional<VersionNode> findStringTable(std::span<const std::uint8_t> block,
                                           std::string_view table) {
    const auto root = parseNode(block, 0, block.size());
    if (!root)
        return std::nullopt;
    const auto fileInfo = child(block, *root, "StringFileInfo");
    if (!fileInfo)
        return std::nullopt;
    return child(block, *fileInfo, table);
}

// The version block of one entry of the language directory.
std::optional<std::vector<std::uint8_t>>
readLanguageBlock(const PeImage& image, const ResourceDirectory& languageDir, std::size_t entry) {
    if ((languageDir.target(entry) & kHighBit) != 0)
        return std::nullopt;
    std::uint8_t data[16]; // the data entry: address, size, code page, reserved
    if (!image.readRva(std::uint64_t(image.resourceRva()) + languageDir.target(entry), data,
                       sizeof data))
        return std::nullopt;
    const std::size_t size = std::min<std::size_t>(le32(data + 4), kMaxVersionBlock);
    if (size == 0)
        return std::nullopt;
    std::vector<std::uint8_t> block(size);
    if (!image.readRva(le32(data), block.data(), block.size()))
        return std::nullopt;
    return block;
}

// UTF-16LE units from `start` up to a zero unit or `end`; a lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::span<const std::uint8_t> block, std::size_t start, std::size_t end) {
    std::string out;
    std::size_t i = start;
    while (i + 2 <= end) {
        const std::uint32_t unit = le16(block.data() + i);
        i += 2;
        if (unit == 0)
            break;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 2 <= end) {
            const std::uint32_t low = le16(block.data() + i);
            if (low >= 0xDC00 && low < 0xE000) {
                i += 2;
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        appendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
    }
    return out;
}

} // namespace

std::optional<std::vector<std::uint8_t>> findVersionBlock(const ByteSource& file) {
    PeImage image(file);
    if (!image.open())
        return std::nullopt;

    const ResourceDirectory types(image, 0);
    const auto names = subdirectory(types, types.find(kResourceTypeVersion));
    if (!names)
        return std::nullopt;
    const ResourceDirectory nameDir(image, *names);
    auto nameEntry = nameDir.find(kVersionResourceId);
    if (!nameEntry)
        nameEntry = nameDir.find(std::nullopt);
    const auto languages = subdirectory(nameDir, nameEntry);
    if (!languages)
        return std::nullopt;
    const ResourceDirectory languageDir(image, *languages);
    if (languageDir.count() == 0)
        return std::nullopt;

    // A file may carry one version block per language; the one whose block holds the
    // table that is read wins, the table's own language first, else the first block.
    const std::size_t tried = std::min(languageDir.count(), kMaxLanguagesTried);
    std::vector<std::size_t> order;
    order.reserve(tried);
    for (bool own : {true, false})
        for (std::size_t i = 0; i < tried; ++i)
            if ((languageDir.name(i) == kVersionTableLanguage) == own)
                order.push_back(i);
    std::optional<std::vector<std::uint8_t>> first;
    for (std::size_t i : order) {
        auto block = readLanguageBlock(image, languageDir, i);
        if (block && findStringTable(*block, kVersionStringTable))
            return block;
        if (i == 0)
            first = std::move(block);
    }
    return first;
}

std::string queryVersionString(std::span<const std::uint8_t> block, std::string_view table,
                               std::string_view key) {
    const auto strings = findStringTable(block, table);
    if (!strings)
        return {};
    const auto value = child(block, *strings, key);
    if (!value || value->valueLength == 0)
        return {};
    return utf16ToUtf8(block, value->valueStart, value->end);
}

std::optional<VersionStrings> readVersionStrings(const ByteSource& file) {
    const auto block = findVersionBlock(file);
    if (!block)
        return std::nullopt;
    VersionStrings values;
    for (std::size_t i = 0; i < kVersionKeys.size(); ++i)
        values[i] = queryVersionString(*block, kVersionStringTable, kVersionKeys[i].key);
    return values;
}

} // namespace quillfen
