/*
 * Assembles version blocks and small PE images byte by byte, low byte first. buildVersionBlock
 * makes a tree of nodes and has emit write it recursively, filling in a node's length once its
 * children are out. buildPe first works out where the pieces of the resource section go, then
 * fills a zeroed buffer at those places and wraps it in headers and two sections. It also records
 * named ranges and field offsets in BuiltPe, through which end, put16 and put32 find or overwrite
 * bytes without laying anything out again.
 */
#include "support/pe_builder.h"

#include <stdexcept>

namespace quillfen::testing {

namespace {

// Overwrites two bytes that must already exist: at() throws std::out_of_range past the end and the
// buffer does not grow. 0x8664 is stored as 64 86.
void put16At(Bytes& b, std::size_t at, std::uint16_t v) {
    b.at(at) = std::uint8_t(v);
    b.at(at + 1) = std::uint8_t(v >> 8);
}
void put32At(Bytes& b, std::size_t at, std::uint32_t v) {
    put16At(b, at, std::uint16_t(v));
    put16At(b, at + 2, std::uint16_t(v >> 16));
}
void append16(Bytes& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void append32(Bytes& b, std::uint32_t v) {
    append16(b, std::uint16_t(v));
    append16(b, std::uint16_t(v >> 16));
}
// Pads relative to the start of the vector, so a block keeps its alignment in a file only if it is
// itself placed on a multiple of 4.
void pad4(Bytes& b) {
    while (b.size() % 4 != 0)
        b.push_back(0);
}
// Turns each char into one UTF-16 unit without decoding, so the input has to be plain ASCII.
std::u16string widen(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

// One node of a version block: header, key, value, children; wLength covers all of it.
struct Node {
    std::u16string key;
    Bytes value;
    // Counted in UTF-16 units for text (type 1) but in bytes for binary data (type 0).
    std::uint16_t valueLength = 0;
    std::uint16_t type = 1;
    std::vector<Node> children;
};

// The start is taken after padding, so a gap between siblings counts towards the parent, not
// towards either sibling. From an aligned start, CompanyName with "Sample Works" takes 6 header
// bytes and 24 of key, is padded from 30 to 32, and adds 26 of value: its length is 58 and the
// next sibling starts at 60.
void emit(Bytes& out, const Node& n) {
    pad4(out);
    const std::size_t start = out.size();
    append16(out, 0);
    append16(out, n.valueLength);
    append16(out, n.type);
    for (char16_t c : n.key)
        append16(out, std::uint16_t(c));
    append16(out, 0);
    pad4(out);
    out.insert(out.end(), n.value.begin(), n.value.end());
    for (const Node& c : n.children)
        emit(out, c);
    // The length is known only now that the children are written, so it replaces the zero put
    // there as a placeholder.
    put16At(out, start, std::uint16_t(out.size() - start));
}

// The length includes the terminator: "Sample tool" has 11 characters and gives 12, and an empty
// value gives 1.
Node stringNode(const std::string& key, const std::u16string& value) {
    Node n{widen(key), {}, std::uint16_t(value.size() + 1), 1, {}};
    for (char16_t c : value)
        append16(n.value, std::uint16_t(c));
    append16(n.value, 0);
    return n;
}

Bytes fixedFileInfo() {
    Bytes v;
    append32(v, 0xFEEF04BDu); // signature
    append32(v, 0x00010000u); // structure version
    for (int i = 0; i < 11; ++i)
        append32(v, i < 4 ? 0x00020001u : 0);
    return v;
}

// One resource type holding a single name entry. `named` decides whether typeName or the number in
// `type` identifies it.
struct Resource {
    bool named = false;
    std::u16string typeName;
    std::uint32_t type = 0;
    std::uint32_t id = 1;
    std::vector<VersionLanguage> languages; // language id and data of each entry
};

constexpr std::uint32_t kTextRva = 0x1000;
constexpr std::uint32_t kResourceRva = 0x2000;
constexpr std::uint32_t kFileAlignment = 0x200;
constexpr std::size_t kPeOffset = 0x40;

// Rounds up to a multiple of `to`: with 0x200, 0x201 becomes 0x400, while 0x200 and 0 stay as they
// are.
std::uint32_t alignUp(std::size_t n, std::uint32_t to) {
    return std::uint32_t((n + to - 1) / to * to);
}

} // namespace

VersionSpec sampleVersion(const std::string& table) {
    return {{{table,
              {{"CompanyName", u"Sample Works"},
               {"FileDescription", u"Sample tool"},
               {"FileVersion", u"2.1.0.7"},
               {"InternalName", u"TOOL"},
               {"LegalCopyright", u"(c) Sample Works"},
               {"OriginalFilename", u"TOOL.EXE"},
               {"ProductName", u"Sample Tool"},
               {"ProductVersion", u"2.1"}}}},
            true};
}

// Parents store copies of their children, so a node must be complete before it is pushed; later
// changes to the local would not reach the output.
Bytes buildVersionBlock(const VersionSpec& plan) {
    Node root{u"VS_VERSION_INFO", fixedFileInfo(), 52, 0, {}};
    Node fileInfo{u"StringFileInfo", {}, 0, 1, {}};
    for (const StringTableSpec& t : plan.tables) {
        Node table{widen(t.name), {}, 0, 1, {}};
        for (const auto& [key, value] : t.strings)
            table.children.push_back(stringNode(key, value));
        fileInfo.children.push_back(table);
    }
    root.children.push_back(fileInfo);
    if (plan.varFileInfo) {
        Node var{u"VarFileInfo", {}, 0, 1, {}};
        Node translation{u"Translation", {}, 4, 0, {}};
        // Language first, then code page. The pair is fixed and does not follow the names of the
        // tables in the plan.
        append16(translation.value, 0x0409);
        append16(translation.value, 0x04E4);
        var.children.push_back(translation);
        root.children.push_back(var);
    }
    Bytes out;
    emit(out, root);
    return out;
}

// Returns the offset just past the structure. When a name occurs more than once, as "further
// version block" can, the first one in the list wins.
std::size_t BuiltPe::end(const std::string& structure) const {
    for (const auto& [name, range] : structures)
        if (name == structure)
            return range.second;
    throw std::out_of_range("no structure " + structure);
}

// An unknown field name throws from fields.at. Only the bytes change: sizes, offsets and the
// recorded structures stay as buildPe left them.
void BuiltPe::put32(const std::string& field, std::uint32_t value) {
    put32At(bytes, fields.at(field), value);
}
void BuiltPe::put16(const std::string& field, std::uint16_t value) {
    put16At(bytes, fields.at(field), value);
}

BuiltPe buildPe(const PeSpec& plan) {
    std::vector<Resource> resources;
    // The order of these pushes matters: a resource directory lists named types before numbered
    // ones, and the numbers ascending (10, then 16). The version resource must also stay last,
    // because its index is later taken as n - 1.
    if (plan.namedResourceFirst)
        resources.push_back({true, u"SAMPLEDATA", 0, 1, {{0x0409, {1, 2, 3, 4}}}});
    resources.push_back({false, {}, 10, 101, {{0x0409, {'d', 'a', 't', 'a', 0, 0, 0, 0}}}});
    if (plan.versionBlock) { // RT_VERSION
        resources.push_back({false, {}, 16, 1, {{plan.versionLanguage, *plan.versionBlock}}});
        auto& languages = resources.back().languages;
        languages.insert(languages.end(), plan.moreVersionLanguages.begin(),
                         plan.moreVersionLanguages.end());
    }

    // The resource section: root, then per type a name and a language directory, the
    // data entries, the type names, and the data, each piece 4-byte aligned.
    const std::size_t n = resources.size();
    // A directory is a 16-byte header followed by 8 bytes per entry, so three types give 40.
    const std::size_t rootSize = 16 + 8 * n;
    std::vector<std::size_t> nameDir(n), langDir(n), dataEntry(n), typeName(n);
    std::vector<std::vector<std::size_t>> data(n);
    // `at` runs through the section once and fixes each offset before a byte is written, since
    // directories point forward. With all three types and one language each, name directories
    // start at 40, 64 and 88, language directories at 112, 136 and 160, data entries at 184, 200
    // and 216, and the type name at 232. Its 22 bytes end at 254, so the data start at 256, 260
    // and 268.
    std::size_t at = rootSize;
    for (std::size_t i = 0; i < n; ++i, at += 24)
        nameDir[i] = at;
    for (std::size_t i = 0; i < n; ++i) {
        langDir[i] = at;
        at += 16 + 8 * resources[i].languages.size();
    }
    for (std::size_t i = 0; i < n; ++i) {
        dataEntry[i] = at;
        at += 16 * resources[i].languages.size();
    }
    for (std::size_t i = 0; i < n; ++i) {
        typeName[i] = at;
        if (resources[i].named)
            at = alignUp(at + 2 + 2 * resources[i].typeName.size(), 4);
    }
    for (std::size_t i = 0; i < n; ++i)
        for (const VersionLanguage& l : resources[i].languages) {
            data[i].push_back(at);
            at = alignUp(at + l.block.size(), 4);
        }
    // Zero-filled, so directory fields not set below, such as time stamps, read as 0.
    Bytes rsrc(at, 0);
    const std::uint16_t named = plan.namedResourceFirst ? 1 : 0;
    put16At(rsrc, 12, named);
    put16At(rsrc, 14, std::uint16_t(n - named));
    for (std::size_t i = 0; i < n; ++i) {
        const Resource& r = resources[i];
        // The high bit of an entry's first word marks an offset to a name instead of a number; in
        // the second word it marks a further directory instead of a data entry. These offsets
        // count from the start of the section.
        put32At(rsrc, 16 + 8 * i, r.named ? 0x80000000u | std::uint32_t(typeName[i]) : r.type);
        put32At(rsrc, 16 + 8 * i + 4, 0x80000000u | std::uint32_t(nameDir[i]));
        put16At(rsrc, nameDir[i] + 14, 1);
        put32At(rsrc, nameDir[i] + 16, r.id);
        put32At(rsrc, nameDir[i] + 20, 0x80000000u | std::uint32_t(langDir[i]));
        put16At(rsrc, langDir[i] + 14, std::uint16_t(r.languages.size()));
        for (std::size_t l = 0; l < r.languages.size(); ++l) {
            const std::size_t entry = dataEntry[i] + 16 * l;
            put32At(rsrc, langDir[i] + 16 + 8 * l, r.languages[l].language);
            // No high bit here: the language level is the last, and its entries lead to data.
            put32At(rsrc, langDir[i] + 20 + 8 * l, std::uint32_t(entry));
            // Unlike the directory offsets, this is an address in the loaded image: data at offset
            // 268 (0x10C) get 0x210C.
            put32At(rsrc, entry, kResourceRva + std::uint32_t(data[i][l]));
            put32At(rsrc, entry + 4, std::uint32_t(r.languages[l].block.size()));
            put32At(rsrc, entry + 8, 1252);
            std::copy(r.languages[l].block.begin(), r.languages[l].block.end(),
                      rsrc.begin() + std::ptrdiff_t(data[i][l]));
        }
        if (r.named) {
            // The name is stored with its length in front and no terminator, which is why the
            // layout reserved 2 + 2 * size bytes.
            put16At(rsrc, typeName[i], std::uint16_t(r.typeName.size()));
            for (std::size_t k = 0; k < r.typeName.size(); ++k)
                put16At(rsrc, typeName[i] + 2 + 2 * k, std::uint16_t(r.typeName[k]));
        }
    }

    // Sixteen data directories of 8 bytes follow 112 fixed bytes in PE32+ and 96 in PE32.
    const std::size_t optionalSize = plan.pe32Plus ? 240 : 224;
    const std::size_t optionalAt = kPeOffset + 24;
    // Headers must end before the first section's data at 0x200. The 80-byte section table ends at
    // 392 for PE32 and at 408 for PE32+.
    const std::size_t sectionsAt = optionalAt + optionalSize;
    const std::uint32_t textRaw = kFileAlignment;
    const std::uint32_t rsrcRaw = textRaw + kFileAlignment;
    const std::uint32_t rsrcRawSize = alignUp(rsrc.size(), kFileAlignment);

    BuiltPe pe;
    Bytes& b = pe.bytes;
    b.assign(rsrcRaw + rsrcRawSize, 0);
    b[0] = 'M';
    b[1] = 'Z';
    put32At(b, 0x3C, kPeOffset);
    b[kPeOffset] = 'P';
    b[kPeOffset + 1] = 'E';
    put16At(b, kPeOffset + 4, plan.pe32Plus ? 0x8664 : 0x014C); // machine
    put16At(b, kPeOffset + 6, 2);                               // sections
    put16At(b, kPeOffset + 20, std::uint16_t(optionalSize));
    put16At(b, kPeOffset + 22, plan.dll ? 0x2102 : 0x0102); // executable image, library

    // The fields written by fixed offset up to the subsystem sit at the same place in both
    // formats; the directories start 16 bytes later in PE32+.
    const std::size_t o = optionalAt;
    put16At(b, o, plan.pe32Plus ? 0x20B : 0x10B);
    put32At(b, o + 4, kFileAlignment);                               // size of code
    put32At(b, o + 16, kTextRva);                                    // entry point
    put32At(b, o + 20, kTextRva);                                    // base of code
    put32At(b, o + 32, 0x1000);                                      // section alignment
    put32At(b, o + 36, kFileAlignment);                              // file alignment
    put16At(b, o + 40, 6);                                           // operating system version
    put16At(b, o + 48, 6);                                           // subsystem version
    put32At(b, o + 56, alignUp(kResourceRva + rsrc.size(), 0x1000)); // size of image
    put32At(b, o + 60, kFileAlignment);                              // size of headers
    put16At(b, o + 68, 2);                                           // GUI subsystem
    const std::size_t directories = plan.pe32Plus ? 112 : 96;
    // The directory count stands just before the first directory. The resource directory is the
    // third, hence 16 bytes further on.
    put32At(b, o + directories - 4, 16);
    put32At(b, o + directories + 16, kResourceRva);
    put32At(b, o + directories + 20, std::uint32_t(rsrc.size()));

    const struct {
        const char* name;
        std::uint32_t rva, virtualSize, rawSize, rawOffset, flags;
    } sections[] = {
        {".text", kTextRva, 16, kFileAlignment, textRaw, 0x60000020u},
        {".rsrc", kResourceRva, std::uint32_t(rsrc.size()), rsrcRawSize, rsrcRaw, 0x40000040u},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t s = sectionsAt + 40 * i;
        for (std::size_t k = 0; sections[i].name[k] != 0; ++k)
            b[s + k] = std::uint8_t(sections[i].name[k]);
        put32At(b, s + 8, sections[i].virtualSize);
        put32At(b, s + 12, sections[i].rva);
        put32At(b, s + 16, sections[i].rawSize);
        put32At(b, s + 20, sections[i].rawOffset);
        put32At(b, s + 36, sections[i].flags);
    }
    // A single x86 return instruction at the entry point.
    b[textRaw] = 0xC3;
    std::copy(rsrc.begin(), rsrc.end(), b.begin() + rsrcRaw);

    auto structure = [&](const char* name, std::size_t from, std::size_t size) {
        pe.structures.push_back({name, {from, from + size}});
    };
    structure("dos header", 0, 64);
    structure("pe header", kPeOffset, 24);
    structure("optional header", optionalAt, optionalSize);
    structure("section table", sectionsAt, 80);
    structure("resource root", rsrcRaw, rootSize);
    pe.fields = {
        {"e_lfanew", 0x3C},
        {"section count", kPeOffset + 6},
        {"optional header size", kPeOffset + 20},
        {"resource rva", o + directories + 16},
        {"rsrc raw size", sectionsAt + 40 + 16},
        {"rsrc raw offset", sectionsAt + 40 + 20},
        {"type named count", rsrcRaw + 12},
        {"type id count", rsrcRaw + 14},
    };
    if (plan.versionBlock) {
        // Valid only because the version resource was pushed last.
        const std::size_t v = n - 1;
        structure("version name directory", rsrcRaw + nameDir[v], 24);
        const std::size_t languages = resources[v].languages.size();
        structure("version language directory", rsrcRaw + langDir[v], 16 + 8 * languages);
        structure("version data entries", rsrcRaw + dataEntry[v], 16 * languages);
        for (std::size_t l = 0; l < languages; ++l)
            structure(l == 0 ? "version block" : "further version block", rsrcRaw + data[v][l],
                      resources[v].languages[l].block.size());
        // The target fields cover the whole word, so a value put there must carry the high bit
        // itself if it is still to mean a directory.
        pe.fields["version type target"] = rsrcRaw + 16 + 8 * v + 4;
        pe.fields["version name target"] = rsrcRaw + nameDir[v] + 20;
        pe.fields["version language target"] = rsrcRaw + langDir[v] + 20;
        pe.fields["version data rva"] = rsrcRaw + dataEntry[v];
        pe.fields["version data size"] = rsrcRaw + dataEntry[v] + 4;
        pe.fields["version language count"] = rsrcRaw + langDir[v] + 14;
    }
    return pe;
}

} // namespace quillfen::testing
