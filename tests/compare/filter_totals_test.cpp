// The display filter's seven entries, the side totals and their panel text, the history rule.
#include "compare/filter.h"
#include "compare/history.h"
#include "compare/pairing.h"
#include "compare/totals.h"
#include "support/listed_file.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

struct Spec {
    const char* name;
    std::uint64_t size;
    DosDateTime time;
    std::int64_t outOfRange = 0; // the true time of an "N/A"
};

const DosDateTime kOld = packDos({2001, 1, 1, 10, 0, 0});
const DosDateTime kNew = packDos({2001, 1, 1, 10, 0, 2});
const std::int64_t k1975 = test::utcSeconds(1975, 6, 1);
const std::int64_t k2110 = test::utcSeconds(2110, 6, 1);

// Fixture rows: same, bigger on the left, newer left, newer right, left-only, right-only,
// and "N/A" by true times: 1975 on the left against 2001, 1975 against the same second,
// 2110 on the left against 2001, 1975 on the left against 1960.
Comparison fixture() {
    const std::vector<Spec> left = {{"same", 10, kOld},
                                    {"size", 11, kOld},
                                    {"lnew", 10, kNew},
                                    {"rnew", 10, kOld},
                                    {"lonly", 5, kOld},
                                    {"na1", 10, kNoDosDate, k1975},
                                    {"na2", 10, kNoDosDate, k1975},
                                    {"na3", 10, kNoDosDate, k2110},
                                    {"na4", 10, kNoDosDate, k1975}};
    const std::vector<Spec> right = {{"SAME", 10, kOld},
                                     {"size", 10, kOld},
                                     {"lnew", 10, kOld},
                                     {"rnew", 10, kNew},
                                     {"ronly", 7, kOld},
                                     {"na1", 10, kNew},
                                     {"na2", 10, kNoDosDate, k1975},
                                     {"na3", 10, kOld},
                                     {"na4", 10, kNoDosDate, test::utcSeconds(1960, 1, 1)}};
    Comparison c;
    for (const auto& s : left)
        c.side(Side::Left).add(test::listedFile(s.name, s.size, s.time, s.outOfRange));
    for (const auto& s : right)
        c.side(Side::Right).add(test::listedFile(s.name, s.size, s.time, s.outOfRange));
    c.rows = pairSides(c.side(Side::Left), sortByMatchKey(c.side(Side::Left)), c.side(Side::Right),
                       sortByMatchKey(c.side(Side::Right)));
    return c;
}

std::vector<std::string> keysAfter(DisplayFilter f) {
    Comparison c = fixture();
    ApplyDisplayFilter(c, f);
    std::vector<std::string> keys;
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        const Side s = c.hasFile(Side::Left, r) ? Side::Left : Side::Right;
        keys.push_back(matchKey(c.nameAt(s, r)));
    }
    return keys;
}

using Keys = std::vector<std::string>;

TEST(DisplayFilter, EachEntryKeepsItsRows) {
    const struct {
        DisplayFilter filter;
        Keys kept;
    } cases[] = {
        {DisplayFilter::AllFiles,
         {"LNEW", "LONLY", "NA1", "NA2", "NA3", "NA4", "RNEW", "RONLY", "SAME", "SIZE"}},
        {DisplayFilter::MatchingNames,
         {"LNEW", "NA1", "NA2", "NA3", "NA4", "RNEW", "SAME", "SIZE"}},
        {DisplayFilter::DifferentNames, {"LONLY", "RONLY"}},
        {DisplayFilter::DifferentSize, {"SIZE"}},
        {DisplayFilter::DifferentDateTime, {"LNEW", "NA1", "NA3", "NA4", "RNEW"}},
        {DisplayFilter::LeftNewer, {"LNEW", "NA3", "NA4"}},
        {DisplayFilter::RightNewer, {"NA1", "RNEW"}}, // 1975 is older than 2001
    };
    for (const auto& c : cases)
        EXPECT_EQ(keysAfter(c.filter), c.kept) << filterText(c.filter);
}

TEST(DisplayFilter, NothingLeftLeavesOneBlankRow) {
    Comparison c;
    c.side(Side::Left).add({"a", 1, 0, 0, 0100644, kOld});
    c.side(Side::Right).add({"A", 1, 0, 0, 0100644, kOld});
    c.rows = pairSides(c.side(Side::Left), {0}, c.side(Side::Right), {0});
    ApplyDisplayFilter(c, DisplayFilter::DifferentNames);
    ASSERT_EQ(c.rows.size(), 1u);
    EXPECT_FALSE(c.hasFile(Side::Left, 0));
    EXPECT_FALSE(c.hasFile(Side::Right, 0));
    // The placeholder of an empty listing passes "Matching File Names" (two empty keys).
    Comparison empty;
    ApplyDisplayFilter(empty, DisplayFilter::MatchingNames);
    EXPECT_EQ(empty.rows.size(), 1u);
}

TEST(DisplayFilter, TextsAndNumbersParse) {
    for (std::size_t i = 0; i < kFilterCount; ++i) {
        EXPECT_EQ(parseDisplayFilter(kFilterTexts[i]), DisplayFilter(i));
        EXPECT_EQ(parseDisplayFilter(std::to_string(i)), DisplayFilter(i));
    }
    EXPECT_FALSE(parseDisplayFilter("7"));
    EXPECT_FALSE(parseDisplayFilter("different size"));
    EXPECT_EQ(std::string(filterText(DisplayFilter::DifferentDateTime)), "Different Date/Time");
}

TEST(SideTotals, CountFilesAndMarkedFilesWithTheirBytes) {
    Comparison c = fixture();
    // Mark a file row and the blank row facing "ronly": the blank counts for nothing.
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        if (c.nameAt(Side::Left, r) == "size" || !c.hasFile(Side::Left, r))
            c.setMark(Side::Left, r, true);
    }
    const SideTotals t = countSide(c, Side::Left);
    EXPECT_EQ(t.fileCount, 9u);
    EXPECT_EQ(t.totalBytes, 86u);
    EXPECT_EQ(t.selCount, 1u);
    EXPECT_EQ(t.selBytes, 11u);
}

// Counted in pieces on threads, a large side gives the totals of one count: blank rows,
// marks and sizes at the pieces' edges included.
TEST(SideTotals, ThreadsCountAsOneThreadDoes) {
    Comparison c;
    constexpr std::size_t kRows = 400009;
    for (std::size_t i = 0; i < kRows; ++i)
        c.side(Side::Left).add({"f" + std::to_string(i), i * 3 + 1, 0, i, 0100644, kNoDosDate});
    c.rows.resize(kRows + kRows / 5);
    std::size_t next = 0;
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        if (r % 6 == 5 || next == kRows)
            continue; // blank on the left
        c.rows[r].entry.left() = std::int32_t(next++);
        c.rows[r].mark.left() = r % 7 == 0;
    }
    const SideTotals one = countSide(c, Side::Left, 1);
    EXPECT_GT(one.selCount, 0u);
    for (const unsigned threads : {2u, 3u, 8u}) {
        const SideTotals many = countSide(c, Side::Left, threads);
        EXPECT_EQ(many.fileCount, one.fileCount) << threads;
        EXPECT_EQ(many.totalBytes, one.totalBytes) << threads;
        EXPECT_EQ(many.selCount, one.selCount) << threads;
        EXPECT_EQ(many.selBytes, one.selBytes) << threads;
    }
}

TEST(SideTotals, PanelText) {
    SideTotals t{12, 1234567, 2, 4096};
    EXPECT_EQ(totalsPanelText(t, ","),
              " 12 files; 1,234,567 bytes;  Selected: 2 files; 4,096 bytes");
    EXPECT_EQ(totalsPanelText(SideTotals{}, "."), " 0 files; 0 bytes;  Selected: 0 files; 0 bytes");
    // Byte sums are exact past 2^53.
    t.totalBytes = 9007199254740993ULL;
    EXPECT_EQ(totalsPanelText(t, ""),
              " 12 files; 9007199254740993 bytes;  Selected: 2 files; 4096 bytes");
}

TEST(History, NewestFirstAtMostTenWithoutRepeats) {
    std::vector<std::string> h;
    for (int i = 0; i < 10; ++i)
        addToHistory(h, "d" + std::to_string(i));
    ASSERT_EQ(h.size(), 10u);
    EXPECT_EQ(h.front(), "d9");
    EXPECT_EQ(h.back(), "d0");
    addToHistory(h, "d10"); // an eleventh pushes the oldest out
    EXPECT_EQ(h.size(), 10u);
    EXPECT_EQ(h.front(), "d10");
    EXPECT_EQ(h.back(), "d1");
    addToHistory(h, "d5"); // already there in a full list: the limit first, then the repeat
    EXPECT_EQ(h.size(), 9u);
    EXPECT_EQ(h.front(), "d5");
    EXPECT_EQ(std::count(h.begin(), h.end(), "d5"), 1);
    addToHistory(h, "d5"); // the same again: still one entry
    EXPECT_EQ(h.size(), 9u);
    addToHistory(h, "D5"); // case counts
    EXPECT_EQ(h.size(), 10u);
}

} // namespace
} // namespace quillfen
