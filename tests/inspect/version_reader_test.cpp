// The version reader on PE files built here: whole, cut at every length, and with each
// offset, size and count bent to point past the end.
#include "inspect/version_reader.h"
#include "support/pe_builder.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using testing::buildPe;
using testing::buildVersionBlock;
using testing::BuiltPe;
using testing::Bytes;
using testing::sampleVersion;
using testing::VersionSpec;

const VersionStrings kSample{"Sample Works",     "Sample tool", "2.1.0.7",     "TOOL",
                             "(c) Sample Works", "TOOL.EXE",    "Sample Tool", "2.1"};

std::optional<VersionStrings> read(const Bytes& bytes) {
    return readVersionStrings(MemorySource(bytes));
}

BuiltPe samplePe(bool pe32Plus, const VersionSpec& version = sampleVersion()) {
    return buildPe({pe32Plus, buildVersionBlock(version), true});
}

TEST(VersionReader, ReadsTheEightStringsOf32And64BitFiles) {
    for (bool pe32Plus : {false, true}) {
        EXPECT_EQ(read(samplePe(pe32Plus).bytes), kSample) << pe32Plus;
        // Without the named resource type in front, and without VarFileInfo.
        VersionSpec plain = sampleVersion();
        plain.varFileInfo = false;
        EXPECT_EQ(read(buildPe({pe32Plus, buildVersionBlock(plain), false}).bytes), kSample);
    }
}

TEST(VersionReader, ReadsOnlyThe040904E4Table) {
    // Another translation only: the file has version information, every value is empty.
    EXPECT_EQ(read(samplePe(false, sampleVersion("040904B0")).bytes), VersionStrings{});

    // Both tables, the other one first: the values come from 040904E4.
    VersionSpec both = sampleVersion("040904B0");
    for (auto& [key, value] : both.tables[0].strings)
        value = u"wrong";
    both.tables.push_back(sampleVersion().tables[0]);
    EXPECT_EQ(read(samplePe(true, both).bytes), kSample);

    // Keys and the table name are matched without regard to ASCII case.
    VersionSpec lower = sampleVersion("040904e4");
    lower.tables[0].strings[0].first = "companyNAME";
    EXPECT_EQ(read(samplePe(false, lower).bytes), kSample);
}

// A version block per language: German (its own 040704E4 table) and United States English.
VersionSpec germanVersion() {
    VersionSpec plan = sampleVersion("040704E4");
    for (auto& [key, value] : plan.tables[0].strings)
        value = u"Deutsch";
    return plan;
}

TEST(VersionReader, TakesTheLanguageWhoseBlockHoldsTheTableThatIsRead) {
    const Bytes german = buildVersionBlock(germanVersion());
    const Bytes english = buildVersionBlock(sampleVersion());
    const Bytes unicode = buildVersionBlock(sampleVersion("040904B0"));
    VersionSpec bothTables = germanVersion();
    bothTables.tables.push_back(sampleVersion().tables[0]);
    const Bytes germanWithEnglish = buildVersionBlock(bothTables);
    const VersionStrings none{};

    const struct {
        const char* what;
        std::vector<testing::VersionLanguage> languages; // in directory order
        std::optional<VersionStrings> expected;
    } cases[] = {
        {"german first, english second", {{0x0407, german}, {0x0409, english}}, kSample},
        {"english first", {{0x0409, english}, {0x0407, german}}, kSample},
        {"three, the table in the last",
         {{0x0407, german}, {0x040C, german}, {0x0409, english}},
         kSample},
        // Another language's block that holds the table is taken when 0x0409's does not.
        {"0409 without the table", {{0x0409, unicode}, {0x0407, english}}, kSample},
        // Both hold it: 0x0409's is tried first.
        {"both hold it", {{0x0407, germanWithEnglish}, {0x0409, english}}, kSample},
        // None holds it: the first, whose values are all empty.
        {"no table anywhere", {{0x0407, german}, {0x0409, unicode}}, none},
        {"one language without the table", {{0x0407, german}}, none},
    };
    for (bool pe32Plus : {false, true})
        for (const auto& c : cases) {
            testing::PeSpec plan{pe32Plus, c.languages[0].block, true, c.languages[0].language};
            plan.moreVersionLanguages.assign(c.languages.begin() + 1, c.languages.end());
            plan.dll = true;
            EXPECT_EQ(read(buildPe(plan).bytes), c.expected) << c.what << " pe32+ " << pe32Plus;
        }
}

TEST(VersionReader, ALanguageWhoseBlockCannotBeReadIsPassedOver) {
    testing::PeSpec plan{false, buildVersionBlock(germanVersion()), true, 0x0407};
    plan.moreVersionLanguages = {{0x0409, buildVersionBlock(sampleVersion())}};
    BuiltPe pe = buildPe(plan);
    pe.put32("version data rva", 0xFFFFFFF0u); // the first language's data
    EXPECT_EQ(read(pe.bytes), kSample);

    // Without the table anywhere, the first is the answer, and it cannot be read.
    plan.moreVersionLanguages = {{0x0409, buildVersionBlock(sampleVersion("040904B0"))}};
    pe = buildPe(plan);
    pe.put32("version data rva", 0xFFFFFFF0u);
    EXPECT_FALSE(read(pe.bytes));
}

TEST(VersionReader, AMissingKeyGivesAnEmptyValueInItsPlace) {
    VersionSpec plan = sampleVersion();
    auto& strings = plan.tables[0].strings;
    strings.erase(strings.begin() + 4); // LegalCopyright
    strings.push_back({"Comments", u"not shown"});
    std::swap(strings[0], strings[6]); // the order in the file does not matter
    VersionStrings expected = kSample;
    expected[4].clear();
    EXPECT_EQ(read(samplePe(false, plan).bytes), expected);
}

TEST(VersionReader, ConvertsUtf16ValuesToUtf8) {
    VersionSpec plan = sampleVersion();
    auto& strings = plan.tables[0].strings;
    strings[0].second = u"Caf\u00e9 \u00c4\u20ac";
    strings[1].second = u"\U0001F600 smile";
    strings[2].second = std::u16string(u"a") + char16_t(0xD800) + u"b"; // lone high half
    strings[3].second = std::u16string(1, char16_t(0xDC00));            // lone low half
    strings[4].second = u"";
    const auto values = read(samplePe(false, plan).bytes);
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[0], "Caf\xc3\xa9 \xc3\x84\xe2\x82\xac");
    EXPECT_EQ((*values)[1], "\xf0\x9f\x98\x80 smile");
    EXPECT_EQ((*values)[2], "a\xef\xbf\xbd"
                            "b");
    EXPECT_EQ((*values)[3], "\xef\xbf\xbd");
    EXPECT_EQ((*values)[4], "");
}

TEST(VersionReader, FilesWithoutAVersionResourceHaveNone) {
    const Bytes text{'h', 'e', 'l', 'l', 'o', '\n'};
    Bytes elf(200, 0);
    elf[0] = 0x7F, elf[1] = 'E', elf[2] = 'L', elf[3] = 'F';
    Bytes dosOnly(512, 0);
    dosOnly[0] = 'M', dosOnly[1] = 'Z';
    const Bytes cases[] = {
        {},
        text,
        elf,
        dosOnly, // e_lfanew 0 points at "MZ", not "PE"
        buildPe({false, std::nullopt, true}).bytes,
        buildPe({true, std::nullopt, false}).bytes,
        buildVersionBlock(sampleVersion()), // a bare block is no PE file
    };
    for (const Bytes& c : cases)
        EXPECT_FALSE(read(c)) << c.size();
}

TEST(VersionReader, AFileCutShortBeforeTheEndOfItsVersionBlockHasNone) {
    for (bool pe32Plus : {false, true}) {
        const BuiltPe pe = samplePe(pe32Plus);
        const std::size_t blockEnd = pe.end("version block");
        for (const auto& [name, range] : pe.structures)
            for (std::size_t cut : {range.first, range.first + 1, range.second - 1, range.second})
                EXPECT_EQ(read(Bytes(pe.bytes.begin(), pe.bytes.begin() + std::ptrdiff_t(cut))),
                          cut < blockEnd ? std::nullopt : std::optional(kSample))
                    << name << " cut at " << cut;
        // And every other length, so that no cut is left out.
        for (std::size_t cut = 0; cut <= pe.bytes.size(); ++cut) {
            const auto got = read(Bytes(pe.bytes.begin(), pe.bytes.begin() + std::ptrdiff_t(cut)));
            ASSERT_EQ(got.has_value(), cut >= blockEnd) << cut;
        }
    }
}

TEST(VersionReader, OffsetsSizesAndCountsPastTheEndGiveNoInformation) {
    const struct {
        const char* field;
        std::uint32_t value;
        bool wide; // a 32-bit field; else 16-bit
    } cases[] = {
        {"e_lfanew", 0xFFFFFFFFu, true},
        {"e_lfanew", 0xFFFFFFF0u, true},
        {"e_lfanew", 0x7FFFFFFFu, true},
        {"e_lfanew", 0, true},
        {"section count", 0xFFFF, false},
        {"section count", 0, false},
        {"optional header size", 0xFFFF, false},
        {"optional header size", 0, false},
        {"optional header size", 100, false}, // too short to hold the resource entry
        {"resource rva", 0, true},
        {"resource rva", 0xFFFFFFF8u, true},
        {"resource rva", 0x1100, true}, // inside .text's address range, past its data
        {"rsrc raw size", 8, true},
        {"rsrc raw offset", 0xFFFFFE00u, true},
        {"rsrc raw offset", 0x7FFFFFFFu, true},
        {"type named count", 0xFFFF, false},
        {"type id count", 0xFFFF, false},
        {"type id count", 0, false},
        {"version type target", 0xFFFFFFFFu, true},
        {"version type target", 0x80001000u, true},
        {"version type target", 0x10, true},        // a data entry where a directory belongs
        {"version name target", 0x80000000u, true}, // back to the root: no loop
        {"version name target", 0xFFFFFFF0u, true},
        {"version language target", 0x7FFFFFF0u, true},
        {"version language target", 0x80000000u, true},
        {"version data rva", 0xFFFFFFF0u, true},
        {"version data size", 0xFFFFFFFFu, true},
        {"version data size", 0, true},
    };
    for (bool pe32Plus : {false, true})
        for (const auto& c : cases) {
            BuiltPe pe = samplePe(pe32Plus);
            if (c.wide)
                pe.put32(c.field, c.value);
            else
                pe.put16(c.field, std::uint16_t(c.value));
            EXPECT_FALSE(read(pe.bytes)) << c.field << " = " << c.value << " pe32+ " << pe32Plus;
        }

    // A section that claims more data than the file holds: what is there is still read,
    // since every read is checked against the file itself.
    for (bool pe32Plus : {false, true}) {
        BuiltPe pe = samplePe(pe32Plus);
        pe.put32("rsrc raw size", 0xFFFFFFFFu);
        EXPECT_EQ(read(pe.bytes), kSample);
    }

    // The data starts inside the resource section but runs past the end of its data.
    BuiltPe pe = samplePe(false);
    const std::size_t rawSizeAt = pe.fields.at("rsrc raw size");
    const std::uint32_t rawSize =
        std::uint32_t(pe.bytes[rawSizeAt] | (pe.bytes[rawSizeAt + 1] << 8));
    pe.put32("version data rva", 0x2000 + rawSize - 8);
    EXPECT_FALSE(read(pe.bytes));

    // The section's data ends inside the block, though the file goes on: the rest of the
    // block is not the section's.
    BuiltPe shortSection = samplePe(false);
    const auto& block = shortSection.structures.back().second;
    const std::size_t rawOffsetAt = shortSection.fields.at("rsrc raw offset");
    const std::size_t rawStart =
        shortSection.bytes[rawOffsetAt] | (shortSection.bytes[rawOffsetAt + 1] << 8);
    shortSection.put32("rsrc raw size", std::uint32_t(block.first - rawStart + 8));
    EXPECT_FALSE(read(shortSection.bytes));
}

TEST(VersionReader, ABlockCutShortOrBentGivesEmptyValues) {
    const BuiltPe pe = samplePe(false);
    const std::size_t blockSize = pe.end("version block") - pe.structures.back().second.first;
    // The resource claims fewer bytes than the block's own length: nothing can be trusted.
    for (std::uint32_t size = 1; size < blockSize; ++size) {
        BuiltPe cut = pe;
        cut.put32("version data size", size);
        ASSERT_EQ(read(cut.bytes), VersionStrings{}) << size;
    }
}

// Version blocks bent inside: each gives empty values where it breaks, never a read
// outside the block.
TEST(QueryVersionString, BentBlocksGiveEmptyValues) {
    const Bytes good = buildVersionBlock(sampleVersion());
    auto query = [](const Bytes& b) { return queryVersionString(b, "040904E4", "CompanyName"); };
    ASSERT_EQ(query(good), "Sample Works");

    auto find = [&](const std::u16string& key) {
        Bytes k;
        for (char16_t c : key)
            k.push_back(std::uint8_t(c)), k.push_back(0);
        const auto it = std::search(good.begin(), good.end(), k.begin(), k.end());
        EXPECT_NE(it, good.end());
        return std::size_t(it - good.begin()) - 6; // the node's header
    };
    const std::size_t fileInfo = find(u"StringFileInfo");
    const std::size_t table = find(u"040904E4");
    const std::size_t company = find(u"CompanyName");
    auto bent = [&](std::size_t at, std::uint16_t value) {
        Bytes b = good;
        b[at] = std::uint8_t(value);
        b[at + 1] = std::uint8_t(value >> 8);
        return b;
    };
    const struct {
        const char* what;
        Bytes block;
        const char* value;
    } cases[] = {
        {"root length 0", bent(0, 0), ""},
        {"root length past the end", bent(0, std::uint16_t(good.size() + 1)), ""},
        {"root length 5", bent(0, 5), ""},
        {"file info length 0", bent(fileInfo, 0), ""},
        {"file info past its parent", bent(fileInfo, 0xFFFF), ""},
        {"table length 0", bent(table, 0), ""},
        {"company length 0", bent(company, 0), ""},
        {"company value length 0", bent(company + 2, 0), ""},
        // The key fills the node and has no terminator inside it.
        {"company key unterminated", bent(company, 6 + 2 * 11), ""},
        // The value runs to the node's end without a terminator: taken up to there.
        {"company value cut", bent(company, 32 + 2 * 6), "Sample"},
        {"empty block", Bytes{}, ""},
        {"header only", Bytes(good.begin(), good.begin() + 6), ""},
        {"odd cut", Bytes(good.begin(), good.begin() + 101), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query(c.block), c.value) << c.what;
    // The other keys survive a bent key that comes before them.
    EXPECT_EQ(queryVersionString(bent(company + 2, 0), "040904E4", "ProductName"), "Sample Tool");
}

} // namespace
} // namespace quillfen
