// What Compare Contents' verdicts change for every reader of the rows: the filter, the
// selection commands, the colours and their words, Synchronize, the CSV report and the
// command line's exit status, on real files read by the real pass.
#include "failing_reader.h"
#include "fileops/synchronize.h"
#include "grid/cell_colors.h"
#include "grid/selections.h"
#include "inspect/content_pass.h"
#include "platform/clock.h"
#include "reports/csv_report.h"
#include "support/compared_dirs.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::ComparedDirs;
using test::rowOf;

constexpr std::int64_t kThen = 1'600'000'000;
constexpr std::int64_t kLater = kThen + 86400;

ContentPassTuning wholeReads() {
    ContentPassTuning t;
    t.workers = 2;
    return t;
}

// The pairs, all with the left file newer unless named "equal-dates".
struct Pairs : ComparedDirs {
    explicit Pairs(const std::string& patterns = "*.*") {
        root.file("left/same-newer", "same", kLater);
        root.file("right/same-newer", "same", kThen);
        root.file("left/differ-equal-dates", "left", kThen);
        root.file("right/differ-equal-dates", "rght", kThen);
        root.file("left/differ-newer", "left", kLater);
        root.file("right/differ-newer", "rght", kThen);
        root.file("left/size-newer", "longer", kLater);
        root.file("right/size-newer", "short", kThen);
        root.file("left/unread-newer", "same", kLater);
        root.file("right/unread-newer", "same", kThen);
        root.file("left/only-left", "alone", kLater);
        ws.fileSpec = patterns;
        compare();
        // The right side's unread-newer fails at its first byte.
        test::FailingReader reader(right + "/unread-newer", 0);
        compareContentsNow(ws, reader, wholeReads(), systemClock());
    }
};

// The fields of a report line.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    return fields;
}

std::string reportOf(const Workspace& ws) {
    std::string csv;
    writeCsvReport(ws, "01/03/27", [&](std::string_view piece) { csv += piece; });
    return csv;
}

std::string lineOf(const std::string& csv, const std::string& name) {
    const std::size_t at = csv.find("\r\n" + name + ",");
    if (at == std::string::npos)
        return {};
    return csv.substr(at + 2, csv.find("\r\n", at + 2) - at - 2);
}

bool marksAfter(Workspace ws, SelectionCommand command, std::size_t row) {
    ws.activeSide = Side::Left;
    RunSelection(ws, command);
    return ws.comparison.marked(Side::Left, row);
}

TEST(CompareContents, EveryReaderOfTheRowsFollowsTheVerdict) {
    const struct {
        const char* name;
        bool inDateFilters; // Different Date/Time and Left Side Newer keep it
        bool selectedNewer; // by Select Newer, Select Different Date/Time, and sent by Synchronize
        bool sizeDiffers;
        CellDifference date;            // of the left Date cell
        CellDifference nameCell;        // of the left name cell
        std::vector<std::string> marks; // the report's columns K to N
    } cases[] = {
        {"same-newer",
         false,
         false,
         false,
         CellDifference::None,
         CellDifference::None,
         {"", "", "", "Same"}},
        {"differ-equal-dates",
         false,
         false,
         false,
         CellDifference::None,
         CellDifference::ContentsDiffer,
         {"", "", "", "Different"}},
        {"differ-newer",
         true,
         true,
         false,
         CellDifference::Newer,
         CellDifference::ContentsDiffer,
         {"", "Y", "", "Different"}},
        {"size-newer",
         true,
         true,
         true,
         CellDifference::Newer,
         CellDifference::None,
         {"Y", "Y", "", "Different"}},
        // No verdict: its dates decide, as without the option.
        {"unread-newer",
         true,
         true,
         false,
         CellDifference::Newer,
         CellDifference::None,
         {"", "Y", "", ""}},
        {"only-left",
         false,
         false,
         false,
         CellDifference::None,
         CellDifference::None,
         {"", "", "", ""}},
    };
    Pairs p;
    const Comparison& c = p.ws.comparison;
    Workspace synced = p.ws;
    synced.activeSide = Side::Left;
    markSynchronizeRows(synced, 2); // Newer files only
    Workspace missingAndNewer = p.ws;
    markSynchronizeRows(missingAndNewer, 0);
    const std::string csv = reportOf(p.ws);
    const Settings settings;
    for (const auto& k : cases) {
        const std::size_t row = rowOf(c, Side::Left, k.name);
        EXPECT_EQ(rowPassesFilter(c, row, DisplayFilter::DifferentDateTime), k.inDateFilters)
            << k.name;
        EXPECT_EQ(rowPassesFilter(c, row, DisplayFilter::LeftNewer), k.inDateFilters) << k.name;
        EXPECT_FALSE(rowPassesFilter(c, row, DisplayFilter::RightNewer)) << k.name;
        EXPECT_EQ(rowPassesFilter(c, row, DisplayFilter::DifferentSize), k.sizeDiffers) << k.name;
        EXPECT_EQ(marksAfter(p.ws, SelectionCommand::SelectNewer, row), k.selectedNewer) << k.name;
        EXPECT_EQ(marksAfter(p.ws, SelectionCommand::SelectDifferentDateTime, row), k.selectedNewer)
            << k.name;
        EXPECT_EQ(marksAfter(p.ws, SelectionCommand::SelectDifferentSize, row), k.sizeDiffers)
            << k.name;
        EXPECT_EQ(synced.comparison.marked(Side::Left, row), k.selectedNewer) << k.name;
        EXPECT_FALSE(synced.comparison.marked(Side::Right, row)) << k.name;
        EXPECT_EQ(missingAndNewer.comparison.marked(Side::Left, row),
                  k.selectedNewer || std::string(k.name) == "only-left")
            << k.name;
        EXPECT_EQ(cellDifference(c, Side::Left, int(row), colDate), k.date) << k.name;
        EXPECT_EQ(cellDifference(c, Side::Left, int(row), colTime), CellDifference::None) << k.name;
        EXPECT_EQ(cellDifference(c, Side::Left, int(row), colName), k.nameCell) << k.name;
        EXPECT_EQ(cellDifference(c, Side::Right, int(row), colName), k.nameCell) << k.name;
        if (k.nameCell == CellDifference::ContentsDiffer) {
            // In the size colours, which print in colour or underlined.
            const CellColors colors = cellColor(c, Side::Left, int(row), colName, settings);
            EXPECT_EQ(colors, (CellColors{settings.SizeColorF, settings.SizeColorB})) << k.name;
            EXPECT_EQ(differenceText(k.nameCell), "contents differ");
        }
        const std::vector<std::string> fields = fieldsOf(lineOf(csv, k.name));
        ASSERT_EQ(fields.size(), 14u) << k.name << ": " << lineOf(csv, k.name);
        EXPECT_EQ(std::vector<std::string>(fields.begin() + 10, fields.end()), k.marks) << k.name;
    }
    EXPECT_NE(csv.find("\r\n,,,,,,,,,,Different,Left,Right,\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",,,,,Size,Newer,Newer,Contents\r\n"), std::string::npos) << csv;
}

// The command line's exit status: 1 only where a written row differs.
TEST(CompareContents, ARowOfTheSameBytesDiffersInNothing) {
    const struct {
        const char* patterns;
        bool differs;
    } cases[] = {
        {"same-newer", false},
        {"differ-equal-dates", true},
        {"differ-newer", true},
        {"size-newer", true},
        {"unread-newer", true}, // its dates differ, and nothing says the
                                // bytes do not
        {"only-left", true},
        {"same-newer,none-such", false},
    };
    for (const auto& k : cases) {
        Pairs p(k.patterns);
        EXPECT_EQ(anyRowDiffers(p.ws.comparison), k.differs) << k.patterns;
    }
}

// Off, the rows are as they always were: the dates decide, and the report has no column N.
TEST(CompareContents, WithoutTheOptionTheDatesDecideAndTheReportIsUnchanged) {
    ComparedDirs d;
    d.root.file("left/same-newer", "same", kLater);
    d.root.file("right/same-newer", "same", kThen);
    d.root.file("left/differ-equal-dates", "left", kThen);
    d.root.file("right/differ-equal-dates", "rght", kThen);
    d.compare();
    const Comparison& c = d.ws.comparison;
    const std::size_t same = rowOf(c, Side::Left, "same-newer");
    const std::size_t differ = rowOf(c, Side::Left, "differ-equal-dates");
    EXPECT_TRUE(dateKeyGreater(c, same, Side::Left, Side::Right));
    EXPECT_EQ(contentVerdict(c, same), ContentVerdict::Unchecked);
    EXPECT_EQ(cellDifference(c, Side::Left, int(differ), colName), CellDifference::None);
    EXPECT_TRUE(anyRowDiffers(c));
    const std::string csv = reportOf(d.ws);
    EXPECT_EQ(fieldsOf(lineOf(csv, "same-newer")).size(), 12u) << csv; // ends after L's "Y"
    EXPECT_EQ(fieldsOf(lineOf(csv, "differ-equal-dates")).size(), 13u) << csv;
    EXPECT_NE(csv.find("\r\n,,,,,,,,,,Different,Left,Right\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",,,,,Size,Newer,Newer\r\n"), std::string::npos) << csv;
}

} // namespace
} // namespace quillfen
