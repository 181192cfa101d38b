// The version window's text for the current row, built from files on disk.
#include "failing_reader.h"
#include "inspect/version_text.h"
#include "support/compared_dirs.h"
#include "support/pe_builder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::TempDir;

// Built from a range, so the zero bytes in a PE image are kept; a C string would end at the first
// one.
std::string asString(const testing::Bytes& b) {
    return {b.begin(), b.end()};
}

// The last line ends in CRLF too, so a following section needs just one more CRLF to get an empty
// line before it.
const char* const kSampleLines = "Company Name: Sample Works\r\n"
                                 "File Description: Sample tool\r\n"
                                 "File Version: 2.1.0.7\r\n"
                                 "Internal Name: TOOL\r\n"
                                 "Legal Copyright: (c) Sample Works\r\n"
                                 "Original File Name: TOOL.EXE\r\n"
                                 "Product Name: Sample Tool\r\n"
                                 "Product Version: 2.1\r\n";
const char* const kNoInfoLine = "No version information available for this file\r\n";

TEST(GetVersionText, GivesEightLinesOrTheNoInformationLine) {
    TempDir d;
    const std::string pe = asString(
        testing::buildPe({true, testing::buildVersionBlock(testing::sampleVersion()), true}).bytes);
    // This block can be read but lacks the 040904E4 table, so the result is eight labels with
    // empty values and not the no-information line.
    const std::string otherTable =
        asString(testing::buildPe(
                     {false, testing::buildVersionBlock(testing::sampleVersion("040904B0")), true})
                     .bytes);
    // A library with a German block first and the English one second.
    testing::PeSpec twoLanguages{
        false, testing::buildVersionBlock(testing::sampleVersion("040704E4")), true, 0x0407};
    // The 0x0407 block comes first but has only a 040704E4 table. Stopping there would give eight
    // empty values, so kSampleLines shows that the search went on to 0x0409.
    twoLanguages.moreVersionLanguages = {
        {0x0409, testing::buildVersionBlock(testing::sampleVersion())}};
    twoLanguages.dll = true;
    d.dir("sub");
    d.fifo("pipe");
    d.file("linked.exe", pe);
    d.link("link", "linked.exe");
    // Building this array also creates files: the d.file calls run in order as the initialisers
    // are evaluated, so they are all done before the loop starts.
    const struct {
        std::string path;
        std::string text;
    } cases[] = {
        {d.file("tool.exe", pe), kSampleLines},
        {d / "link", kSampleLines}, // the link's target is read
        {d.file("two-languages.dll", asString(testing::buildPe(twoLanguages).bytes)), kSampleLines},
        {d.file("cut.exe", pe.substr(0, pe.size() / 2)), kNoInfoLine},
        {d.file("other.dll", otherTable),
         "Company Name: \r\nFile Description: \r\nFile Version: \r\nInternal Name: \r\n"
         "Legal Copyright: \r\nOriginal File Name: \r\nProduct Name: \r\nProduct Version: \r\n"},
        {d.file("readme.txt", "MZ but nothing more"), kNoInfoLine},
        {d.file("empty"), kNoInfoLine},
        {d / "missing", kNoInfoLine},
        {d / "sub", kNoInfoLine},
        {d / "pipe", kNoInfoLine}, // never opened for blocking reads
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetVersionText(systemFileReader(), c.path), c.text) << c.path;
}

TEST(GetVersionText, AReadThatFailsGivesNoInformation) {
    TempDir d;
    const std::string pe = asString(
        testing::buildPe({true, testing::buildVersionBlock(testing::sampleVersion()), true}).bytes);
    const std::string path = d.file("tool.exe", pe);
    // From the headers to the last byte of the version block, wherever the fault strikes.
    for (std::uint64_t from : {std::uint64_t(0), std::uint64_t(64), std::uint64_t(pe.size() / 2),
                               std::uint64_t(pe.size() - 1)}) {
        // A new reader for each offset starts failedReads at 0, so the count tells of this call
        // only.
        test::FailingReader reader(path, from);
        const std::string text = GetVersionText(reader, path);
        // The result is all or nothing: one failed read means no information, even if earlier
        // reads succeeded, and no partial set of lines is accepted. The count means something only
        // after GetVersionText has run.
        if (reader.failedReads.load() > 0)
            EXPECT_EQ(text, kNoInfoLine) << from;
        else
            EXPECT_EQ(text, kSampleLines) << from; // the fault lay where nothing is read
    }
    // The loop would also pass if no read ever met the fault. With the fault at offset 0 one has
    // to, which the count confirms.
    test::FailingReader reader(path, 0);
    EXPECT_EQ(GetVersionText(reader, path), kNoInfoLine);
    EXPECT_GT(reader.failedReads.load(), 0);
}

using Fixture = test::ComparedDirs;

TEST(VersionWindowText, OneSectionPerSideWithANameAndAnEmptyLineBetween) {
    Fixture f;
    const std::string pe = asString(
        testing::buildPe({false, testing::buildVersionBlock(testing::sampleVersion()), true})
            .bytes);
    f.root.file("left/Tool.exe", pe);
    f.root.file("right/Tool.exe", "not a program");
    f.root.file("left/leftonly.dll", pe);
    f.root.file("right/rightonly.dll", pe);
    f.compare();

    const std::string leftTool = "File: " + f.left + "/Tool.exe\r\n";
    const std::string rightTool = "File: " + f.right + "/Tool.exe\r\n";
    // The active side does not change the order: Tool.exe gives left, then right, both times. A
    // row with a file on one side gives one section and no empty line, even when the other side is
    // active.
    const struct {
        const char* name;
        Side active;
        std::string text;
    } cases[] = {
        {"Tool.exe", Side::Left, leftTool + kSampleLines + "\r\n" + rightTool + kNoInfoLine},
        {"Tool.exe", Side::Right, leftTool + kSampleLines + "\r\n" + rightTool + kNoInfoLine},
        {"leftonly.dll", Side::Left, "File: " + f.left + "/leftonly.dll\r\n" + kSampleLines},
        {"rightonly.dll", Side::Right, "File: " + f.right + "/rightonly.dll\r\n" + kSampleLines},
        {"rightonly.dll", Side::Left, "File: " + f.right + "/rightonly.dll\r\n" + kSampleLines},
    };
    for (const auto& c : cases) {
        f.select(c.name, c.active);
        EXPECT_EQ(versionWindowText(f.ws, systemFileReader()), c.text) << c.name;
    }
}

TEST(VersionWindowText, NeitherSideGivesAnEmptyTextAndTheHeaderNothing) {
    Fixture f;
    f.compare(); // both directories empty: one blank row
    ASSERT_EQ(f.ws.comparison.rows.size(), 1u);
    f.ws.side(Side::Left).currentRow = 0;
    // Takes the place of reading a file; the final count of 0 shows that neither case asks for the
    // text of a path.
    int calls = 0;
    const auto counting = [&](const std::string&) {
        ++calls;
        return std::string();
    };
    EXPECT_EQ(versionWindowText(f.ws, counting), std::string());
    // No current row gives nullopt, which a caller can tell from the empty string of a blank row.
    f.ws.side(Side::Left).currentRow = -1;
    EXPECT_EQ(versionWindowText(f.ws, counting), std::nullopt);
    EXPECT_EQ(calls, 0);
}

TEST(VersionWindowText, NamesTheDirectoriesTheListingCameFrom) {
    Fixture f;
    f.root.file("left/a.exe", "x");
    // A lone 0xFF is not valid UTF-8, so the expected path shows that the name goes through byte
    // for byte.
    f.root.file("right/\xff.exe", "y");
    f.compare();
    // Both sides move here after the comparison, yet the expected paths keep f.left and f.right:
    // they must come from the directory that was listed, not from the one now open or highlighted.
    const std::string elsewhere = f.root.dir("elsewhere");
    for (const Side s : kBothSides)
        f.ws.side(s).openDirectory = f.ws.side(s).highlighted = elsewhere;
    std::vector<std::string> asked;
    const auto recording = [&](const std::string& path) {
        asked.push_back(path);
        return std::string("lines\r\n");
    };
    f.select("a.exe");
    EXPECT_EQ(versionWindowText(f.ws, recording), "File: " + f.left + "/a.exe\r\nlines\r\n");
    f.select("\xff.exe", Side::Right);
    EXPECT_EQ(versionWindowText(f.ws, recording), "File: " + f.right + "/\xff.exe\r\nlines\r\n");
    // Checked before the root case below, which adds a third path. The path asked for is the same
    // one that follows "File: " in the text.
    EXPECT_EQ(asked, (std::vector<std::string>{f.left + "/a.exe", f.right + "/\xff.exe"}));

    // A listing read from the root: one "/" between it and the name.
    f.ws.side(Side::Right).listedDirectory = "/";
    // Joining with a "/" regardless would give two of them. The file need not exist, since the
    // callable reads nothing.
    EXPECT_EQ(versionWindowText(f.ws, recording), "File: /\xff.exe\r\nlines\r\n");
}

} // namespace
} // namespace quillfen
