// The nine Selections commands over one fixture of rows, from either side.
#include "compare/compare.h"
#include "grid/active_list.h"
#include "grid/selections.h"
#include "grid_fixture.h"
#include "support/compared_dirs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <set>

namespace quillfen {
namespace {

using test::FileSpec;
using test::rowKey;
using test::RowSpec;
using test::workspaceOf;
using Keys = std::set<std::string>;

// DOS times count in two-second steps, so kOld and kNew are one step apart, the smallest
// difference a command could have to notice.
const DosDateTime kOld = packDos({2001, 1, 1, 10, 0, 0});
const DosDateTime kNew = packDos({2001, 1, 1, 10, 0, 2}); // same date, two seconds later
// Dates outside the DOS range ("N/A") by their true times.
const std::int64_t k1975 = test::utcSeconds(1975, 6, 1);
const std::int64_t k2110 = test::utcSeconds(2110, 6, 1);

// One row of each kind, in match-key order.
Workspace fixture() {
    // Paired files hold 10 bytes each except where size is the difference under test. The pair
    // na_late has kNoDosDate on both sides, so only its true times, 2110 against 1975, can tell
    // which is newer.
    return workspaceOf({
        {FileSpec{"bigger", 11, kOld}, FileSpec{"bigger", 10, kOld}},
        {FileSpec{"both", 10, kOld}, FileSpec{"both", 10, kOld}},
        {FileSpec{"case.txt", 10, kOld}, FileSpec{"CASE.TXT", 10, kOld}},
        {FileSpec{"lnewer", 10, kNew}, FileSpec{"lnewer", 10, kOld}},
        {FileSpec{"lonly", 3, kOld}, std::nullopt},
        {FileSpec{"na_both", 10, kNoDosDate, k1975}, FileSpec{"na_both", 10, kNoDosDate, k1975}},
        {FileSpec{"na_late", 10, kNoDosDate, k2110}, FileSpec{"na_late", 10, kNoDosDate, k1975}},
        {FileSpec{"na_left", 10, kNoDosDate, k1975}, FileSpec{"na_left", 10, kOld}},
        {FileSpec{"rnewer", 10, kOld}, FileSpec{"rnewer", 10, kNew}},
        {std::nullopt, FileSpec{"ronly", 4, kOld}},
    });
}

// rowKey takes no side, so a mark wrongly set on the blank half of a row still shows: RONLY would
// turn up in the left set.
Keys markedKeys(const Workspace& ws, Side side) {
    Keys keys;
    for (std::size_t r = 0; r < ws.comparison.rows.size(); ++r)
        if (ws.comparison.marked(side, r))
            keys.insert(rowKey(ws.comparison, r));
    return keys;
}

// Sets the mark of every row, so a row whose key is not in the set is cleared. Keys must have the
// upper-case form rowKey gives; one that fits no row is silently ignored.
void mark(Workspace& ws, Side side, const Keys& keys) {
    for (std::size_t r = 0; r < ws.comparison.rows.size(); ++r)
        ws.comparison.setMark(side, r, keys.count(rowKey(ws.comparison, r)) > 0);
}

const Keys kLeftFiles = {"BIGGER",  "BOTH",    "CASE.TXT", "LNEWER", "LONLY",
                         "NA_BOTH", "NA_LATE", "NA_LEFT",  "RNEWER"};
const Keys kRightFiles = {"BIGGER",  "BOTH",    "CASE.TXT", "LNEWER", "NA_BOTH",
                          "NA_LATE", "NA_LEFT", "RNEWER",   "RONLY"};
const Keys kPaired = {"BIGGER",  "BOTH",    "CASE.TXT", "LNEWER",
                      "NA_BOTH", "NA_LATE", "NA_LEFT",  "RNEWER"};

Keys without(Keys all, const Keys& gone) {
    for (const auto& k : gone)
        all.erase(k);
    return all;
}

TEST(RunSelection, EveryCommandFromEitherSide) {
    // Each side starts with two marks of its own, and the other side with one that no
    // command of the active side may touch.
    const Keys leftStart = {"BOTH", "LONLY"};
    const Keys rightStart = {"BOTH", "RONLY"};
    // The sets are the complete result, old marks included: SelectNewer on the left must drop BOTH
    // and LONLY and end with LNEWER and NA_LATE. Rows without a partner count for SelectDifferent,
    // but not for the size and date commands. Newer and older trade places between the sides:
    // NA_LEFT, 1975 against 2001, is older on the left and newer on the right.
    const struct {
        SelectionCommand command;
        Keys left;  // marked when the left grid is the active list
        Keys right; // marked when the right grid is
    } cases[] = {
        {SelectionCommand::SelectAll, kLeftFiles, kRightFiles},
        {SelectionCommand::UnselectAll, {}, {}},
        {SelectionCommand::ReverseSelection, without(kLeftFiles, leftStart),
         without(kRightFiles, rightStart)},
        {SelectionCommand::SelectMatching, kPaired, kPaired},
        {SelectionCommand::SelectDifferent, {"LONLY"}, {"RONLY"}},
        {SelectionCommand::SelectDifferentSize, {"BIGGER"}, {"BIGGER"}},
        {SelectionCommand::SelectDifferentDateTime,
         {"LNEWER", "NA_LATE", "NA_LEFT", "RNEWER"},
         {"LNEWER", "NA_LATE", "NA_LEFT", "RNEWER"}},
        {SelectionCommand::SelectNewer, {"LNEWER", "NA_LATE"}, {"NA_LEFT", "RNEWER"}},
        {SelectionCommand::SelectOlder, {"NA_LEFT", "RNEWER"}, {"LNEWER", "NA_LATE"}},
    };
    for (const auto& c : cases) {
        for (const Side side : kBothSides) {
            Workspace ws = fixture();
            const Side theirSide = other(side);
            mark(ws, side, side == Side::Left ? leftStart : rightStart);
            mark(ws, theirSide, {"CASE.TXT"});
            // RunSelection is given no side and works on the active list, so the side must be
            // entered first.
            enterGrid(ws, side);
            RunSelection(ws, c.command);
            const Keys& expected = side == Side::Left ? c.left : c.right;
            EXPECT_EQ(markedKeys(ws, side), expected)
                << int(c.command) << " side " << sideNumber(side);
            EXPECT_EQ(markedKeys(ws, theirSide), Keys{"CASE.TXT"}) << int(c.command);
            // Every command ends with the active side's totals recounted.
            EXPECT_EQ(ws.side(side).totals.selCount, expected.size()) << int(c.command);
            // The bytes are checked against a fresh count of the marks, which would expose a
            // stored total that lags behind them.
            EXPECT_EQ(ws.side(side).totals.selBytes, countSide(ws.comparison, side).selBytes);
        }
    }
}

TEST(RunSelection, SelectAllThenReverseLeavesBlankRowsAlone) {
    Workspace ws = fixture();
    // No grid is entered here, so the left list is the active one from the start. The lone mark on
    // LONLY must not hinder the SelectAll that follows.
    RunSelection(ws, SelectionCommand::SelectDifferent);
    RunSelection(ws, SelectionCommand::SelectAll);
    EXPECT_EQ(markedKeys(ws, Side::Left), kLeftFiles);
    RunSelection(ws, SelectionCommand::ReverseSelection);
    EXPECT_EQ(markedKeys(ws, Side::Left), Keys{});
    RunSelection(ws, SelectionCommand::ReverseSelection);
    EXPECT_EQ(markedKeys(ws, Side::Left), kLeftFiles); // the blank row facing RONLY stays clear
    EXPECT_EQ(ws.side(Side::Left).totals.selCount, 9u);
    // Of the nine left files seven have 10 bytes, BIGGER has 11 and LONLY 3, which makes 84.
    EXPECT_EQ(ws.side(Side::Left).totals.selBytes, 7u * 10 + 11 + 3);
}

TEST(RunSelection, NewerOnOneSideThenOlderOnTheOther) {
    Workspace ws = fixture();
    RunSelection(ws, SelectionCommand::SelectNewer);
    EXPECT_EQ(markedKeys(ws, Side::Right), Keys{});
    enterGrid(ws, Side::Right);
    RunSelection(ws, SelectionCommand::SelectOlder);
    // The same rows are newer on the left and older on the right, and the left marks outlast both
    // the change of list and the command run on the right.
    EXPECT_EQ(markedKeys(ws, Side::Left), (Keys{"LNEWER", "NA_LATE"}));
    EXPECT_EQ(markedKeys(ws, Side::Right), (Keys{"LNEWER", "NA_LATE"}));
}

TEST(RunSelection, EmptyListingAndNoComparisonYet) {
    // The one placeholder row is blank on both sides: its empty keys are equal, but
    // there is no file to mark.
    for (bool compared : {true, false}) {
        Workspace ws = compared ? workspaceOf({}) : Workspace{};
        ws.side(Side::Left).totals.fileCount = 99; // stale, to see the recount
        for (const SelectionMenuItem& item : kSelectionsMenu) {
            RunSelection(ws, item.command);
            EXPECT_FALSE(ws.comparison.marked(Side::Left, 0)) << item.name;
            EXPECT_EQ(ws.side(Side::Left).totals.fileCount, 0u) << item.name;
            EXPECT_EQ(ws.side(Side::Left).totals.selCount, 0u);
        }
    }
}

// Through the real comparison: a file dated before 1980 shows "N/A" and is older than its
// partner of 2004 by its true time; two-second steps make 21:05:08 and 21:05:09 equal.
TEST(RunSelection, AfterAComparisonOfRealDirectories) {
    // Set before the first localTime call, so that the file times do not depend on the zone of the
    // machine running the test.
    test::ScopedTimeZone tz("UTC");
    test::TempDir left, right;
    const std::int64_t t = test::localTime(2004, 6, 7, 21, 5, 8);
    left.file("ancient.txt", "x", test::localTime(1975, 1, 1, 0, 0, 0));
    right.file("ancient.txt", "x", t);
    left.file("even.txt", "ab", t);
    // One second past an even second falls in the same DOS step, and the name differs only in
    // case, so the two files are paired and neither is newer.
    right.file("EVEN.TXT", "ab", t + 1);
    left.file("sized.txt", "abc", t);
    right.file("sized.txt", "abcd", t);
    right.file("new.txt", "n", t);
    Workspace ws;
    test::ScriptedPrompter prompter;
    // A fatal failure inside the helper returns only from the helper; the macro ends this test
    // too, before it looks at rows that were not filled.
    ASSERT_NO_FATAL_FAILURE(test::compareDirectories(ws, left.path(), right.path(), prompter));

    RunSelection(ws, SelectionCommand::SelectNewer);
    EXPECT_EQ(markedKeys(ws, Side::Left), Keys{});
    RunSelection(ws, SelectionCommand::SelectOlder);
    EXPECT_EQ(markedKeys(ws, Side::Left), Keys{"ANCIENT.TXT"});
    RunSelection(ws, SelectionCommand::SelectDifferentDateTime);
    EXPECT_EQ(markedKeys(ws, Side::Left), Keys{"ANCIENT.TXT"});
    RunSelection(ws, SelectionCommand::SelectDifferentSize);
    EXPECT_EQ(markedKeys(ws, Side::Left), Keys{"SIZED.TXT"});
    // The left sized.txt counts its own 3 bytes, not the 4 of its partner.
    EXPECT_EQ(ws.side(Side::Left).totals.selBytes, 3u);

    enterGrid(ws, Side::Right);
    RunSelection(ws, SelectionCommand::SelectNewer);
    EXPECT_EQ(markedKeys(ws, Side::Right), Keys{"ANCIENT.TXT"});
    RunSelection(ws, SelectionCommand::SelectDifferent);
    EXPECT_EQ(markedKeys(ws, Side::Right), Keys{"NEW.TXT"});
    EXPECT_EQ(markedKeys(ws, Side::Left), Keys{"SIZED.TXT"});
}

} // namespace
} // namespace quillfen
