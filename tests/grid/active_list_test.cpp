// Marks by click and by Space, the active list, the context menu's rules.
#include "grid/active_list.h"
#include "grid_fixture.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::FileSpec;
using test::RowSpec;
using test::workspaceOf;

// Rows: 0 paired (equal size), 1 left only, 2 right only, 3 paired with different sizes.
Workspace fixture() {
    // The left side holds three files of 100, 20 and 5 bytes, the right three of 100, 7 and 6. The
    // totals expected below are sums of these.
    return workspaceOf({
        {FileSpec{"alpha", 100}, FileSpec{"ALPHA", 100}},
        {FileSpec{"beta", 20}, std::nullopt},
        {std::nullopt, FileSpec{"gamma", 7}},
        {FileSpec{"delta", 5}, FileSpec{"delta", 6}},
    });
}

// Entering a grid changes the active side and sends the other grid's current row to the header,
// but leaves the row of the grid entered as it was. Coming back therefore does not restore an
// earlier row.
TEST(EnterGrid, MakesTheGridActiveAndSendsTheOtherToItsHeader) {
    Workspace ws = fixture();
    ws.side(Side::Left).currentRow = 3;
    ws.side(Side::Right).currentRow = 1;
    enterGrid(ws, Side::Right);
    EXPECT_EQ(ws.activeSide, Side::Right);
    EXPECT_EQ(ws.otherSide(), Side::Left);
    EXPECT_EQ(ws.side(Side::Left).currentRow, kHeaderRow);
    EXPECT_EQ(ws.side(Side::Right).currentRow, 1);
    enterGrid(ws, Side::Left);
    EXPECT_EQ(ws.activeSide, Side::Left);
    EXPECT_EQ(ws.otherSide(), Side::Right);
    EXPECT_EQ(ws.side(Side::Right).currentRow, kHeaderRow);
    EXPECT_EQ(ws.side(Side::Left).currentRow, kHeaderRow); // stays until the user moves in it
}

// The selected bytes follow each click: 20 for beta, 120 with alpha added, and 100 once beta is
// clicked again.
TEST(ClickCell, CheckBoxFlipsAFileRowAndTheTotalsFollow) {
    Workspace ws = fixture();
    clickCell(ws, Side::Left, 1, colCheck);
    EXPECT_TRUE(ws.comparison.marked(Side::Left, 1));
    EXPECT_EQ(ws.side(Side::Left).totals.selCount, 1u);
    EXPECT_EQ(ws.side(Side::Left).totals.selBytes, 20u);
    EXPECT_EQ(ws.side(Side::Left).currentRow, 1);
    clickCell(ws, Side::Left, 0, colCheck);
    EXPECT_EQ(ws.side(Side::Left).totals.selCount, 2u);
    EXPECT_EQ(ws.side(Side::Left).totals.selBytes, 120u);
    clickCell(ws, Side::Left, 1, colCheck);
    EXPECT_FALSE(ws.comparison.marked(Side::Left, 1));
    EXPECT_EQ(ws.side(Side::Left).totals.selCount, 1u);
    EXPECT_EQ(ws.side(Side::Left).totals.selBytes, 100u);
    EXPECT_FALSE(ws.comparison.marked(Side::Right, 0)); // the other side's marks are its own
}

TEST(ClickCell, BlankRowNeverStaysMarked) {
    Workspace ws = fixture();
    const SideTotals before = ws.side(Side::Left).totals;
    // Checked after each of three clicks, because a mark that merely flipped would be wrong after
    // the first and third but look right after the second.
    for (int i = 0; i < 3; ++i) {
        clickCell(ws, Side::Left, 2, colCheck); // the left side of the right-only row
        EXPECT_FALSE(ws.comparison.marked(Side::Left, 2));
        EXPECT_EQ(ws.side(Side::Left).totals.selCount, before.selCount);
        EXPECT_EQ(ws.side(Side::Left).totals.fileCount, 3u);
    }
    // The right side of that row holds the file and keeps its mark.
    clickCell(ws, Side::Right, 2, colCheck);
    EXPECT_TRUE(ws.comparison.marked(Side::Right, 2));
    EXPECT_EQ(ws.side(Side::Right).totals.selBytes, 7u);
}

TEST(ClickCell, AnyCellKeepsTheClickedSidesTotals) {
    const struct {
        int row;
        Column col;
        int currentAfter;
    } cases[] = {
        {kHeaderRow, colCheck, 3}, // the header has no box and is never current
        {kHeaderRow, colName, 3},
        {0, colName, 0},
        {2, colSize, 2},
    };
    for (const auto& c : cases) {
        Workspace ws = fixture();
        // Setting a mark directly does not bring the totals up to date, so they are counted in a
        // separate call before the click.
        ws.comparison.setMark(Side::Right, 3, true); // as a selection command leaves it
        ws.ShowSideTotals(Side::Right);
        ws.side(Side::Right).currentRow = 3;
        enterGrid(ws, Side::Right);
        clickCell(ws, Side::Right, c.row, c.col);
        EXPECT_EQ(ws.side(Side::Right).totals.selCount, 1u) << c.row << " " << c.col;
        EXPECT_EQ(ws.side(Side::Right).totals.selBytes, 6u);
        EXPECT_TRUE(ws.comparison.marked(Side::Right, 3)); // only a box click flips
        // A click on the header leaves row 3 current, while a click on a file row makes that row
        // current, whichever column was hit.
        EXPECT_EQ(ws.side(Side::Right).currentRow, c.currentAfter);
    }
}

// One click does the whole change: it makes the right grid active, sends the left one to its
// header and still flips the box that was hit.
TEST(ClickCell, ClickInTheOtherGridMovesTheActiveList) {
    Workspace ws = fixture();
    ws.side(Side::Left).currentRow = 1;
    clickCell(ws, Side::Right, 3, colCheck);
    EXPECT_EQ(ws.activeSide, Side::Right);
    EXPECT_EQ(ws.otherSide(), Side::Left);
    EXPECT_EQ(ws.side(Side::Left).currentRow, kHeaderRow);
    EXPECT_EQ(ws.side(Side::Right).currentRow, 3);
    EXPECT_TRUE(ws.comparison.marked(Side::Right, 3));
    EXPECT_EQ(ws.side(Side::Right).totals.selCount, 1u);
}

TEST(ClickCell, NoBoxBeforeTheFirstComparison) {
    // Row 0 exists here but stands for no file, so the click must neither mark it nor count it.
    Workspace ws; // the one placeholder row
    clickCell(ws, Side::Left, 0, colCheck);
    EXPECT_FALSE(ws.comparison.marked(Side::Left, 0));
    EXPECT_EQ(ws.side(Side::Left).totals.fileCount, 0u);
    EXPECT_FALSE(hasCheckBox(ws, 0));
}

// The result is true on any row below the header, even a blank one where no mark can stay. It is
// false only when the header is current.
TEST(ToggleCurrentMark, SpaceFollowsTheClickRules) {
    Workspace ws = fixture();
    ws.side(Side::Left).currentRow = 3;
    EXPECT_TRUE(toggleCurrentMark(ws));
    EXPECT_TRUE(ws.comparison.marked(Side::Left, 3));
    EXPECT_EQ(ws.side(Side::Left).totals.selBytes, 5u);
    EXPECT_TRUE(toggleCurrentMark(ws));
    EXPECT_FALSE(ws.comparison.marked(Side::Left, 3));
    EXPECT_EQ(ws.side(Side::Left).totals.selCount, 0u);

    ws.side(Side::Left).currentRow = 2; // blank on the left
    EXPECT_TRUE(toggleCurrentMark(ws));
    EXPECT_FALSE(ws.comparison.marked(Side::Left, 2));
    EXPECT_EQ(ws.side(Side::Left).totals.selCount, 0u);

    // The key acts on the active side alone, so from here on the mark must appear on the right,
    // while the left side of the same row stays clear.
    enterGrid(ws, Side::Right); // the left grid's current row is now its header
    ws.side(Side::Right).currentRow = 2;
    EXPECT_TRUE(toggleCurrentMark(ws));
    EXPECT_TRUE(ws.comparison.marked(Side::Right, 2));
    EXPECT_FALSE(ws.comparison.marked(Side::Left, 2));
    EXPECT_EQ(ws.side(Side::Right).totals.selCount, 1u);

    ws.side(Side::Right).currentRow = kHeaderRow;
    EXPECT_FALSE(toggleCurrentMark(ws));
}

// All three must hold: the right button, a current row below the header and a file on that side of
// it. Row 2 therefore opens the menu on the right but not on the left.
TEST(PopupOpens, OnlyTheRightButtonWhileTheCurrentRowHoldsAFile) {
    const struct {
        Side side;
        int current;
        MouseButton button;
        bool opens;
    } cases[] = {
        {Side::Left, 0, MouseButton::Right, true},
        {Side::Left, 1, MouseButton::Right, true},
        {Side::Left, 2, MouseButton::Right, false}, // blank row
        {Side::Right, 2, MouseButton::Right, true},
        {Side::Right, 1, MouseButton::Right, false},
        {Side::Left, kHeaderRow, MouseButton::Right, false}, // just became the active list
        {Side::Left, 0, MouseButton::Left, false},
        {Side::Left, 0, MouseButton::Middle, false},
    };
    for (const auto& c : cases) {
        Workspace ws = fixture();
        // Entering comes before the current row is set, the order in which a user would reach that
        // row.
        enterGrid(ws, c.side);
        ws.side(c.side).currentRow = c.current;
        EXPECT_EQ(popupOpens(ws, c.side, c.button), c.opens)
            << sideNumber(c.side) << " " << c.current;
        // Asking whether the menu opens must not move the current row.
        EXPECT_EQ(ws.side(c.side).currentRow, c.current);
    }
}

// Row 0 pairs "alpha" with "ALPHA" at 100 bytes each, so the names may differ in case. Row 3 has
// the same name but 5 against 6 bytes, which is enough to refuse.
TEST(CheckContentEnabled, SameNameAndSizeOnTheActiveListsCurrentRow) {
    const struct {
        Side side;
        int current;
        bool enabled;
    } cases[] = {
        {Side::Left, 0, true},           {Side::Right, 0, true},
        {Side::Left, 1, false},          {Side::Right, 2, false}, // one side blank
        {Side::Left, 3, false},          {Side::Right, 3, false}, // sizes differ
        {Side::Left, kHeaderRow, false},
    };
    for (const auto& c : cases) {
        Workspace ws = fixture();
        enterGrid(ws, c.side);
        ws.side(c.side).currentRow = c.current;
        EXPECT_EQ(checkContentEnabled(ws), c.enabled) << sideNumber(c.side) << " " << c.current;
    }
    // The placeholder row of an empty comparison holds nothing to check.
    Workspace empty = workspaceOf({});
    // Set by hand so that row 0 is current and the refusal comes from the blank row, not from the
    // header.
    empty.side(Side::Left).currentRow = 0;
    EXPECT_FALSE(checkContentEnabled(empty));
}

TEST(ActiveMarker, ATickCentredOneBelowTheTop) {
    int red = 0;
    for (const char* line : kActiveMarker) {
        // Each line must have the full width, since drawing goes by columns. This is asserted
        // before the characters are looked at.
        ASSERT_EQ(std::string_view(line).size(), std::size_t(kMarkerWidth));
        for (const char* p = line; *p; ++p) {
            ASSERT_TRUE(*p == '.' || *p == 'R');
            // The comparison counts as 1 or 0, so this adds up the red pixels. The check after the
            // loop then shows that the picture is not empty.
            red += *p == 'R';
        }
    }
    EXPECT_GT(red, 10);
    EXPECT_EQ(kActiveMarker[0][0], '.'); // the top-left pixel is the transparent ground
    // The y goes from 40 to 41, one below the top, and the x from 100 to 104. The hint below keeps
    // its x and moves from 57 down to 63.
    EXPECT_EQ(markerOrigin(100, 40, 21), (Point{104, 41}));
    EXPECT_EQ(hintOrigin(30, 57), (Point{30, 63}));
}

} // namespace
} // namespace quillfen
