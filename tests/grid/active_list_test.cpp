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
    return workspaceOf({
        {FileSpec{"alpha", 100}, FileSpec{"ALPHA", 100}},
        {FileSpec{"beta", 20}, std::nullopt},
        {std::nullopt, FileSpec{"gamma", 7}},
        {FileSpec{"delta", 5}, FileSpec{"delta", 6}},
    });
}

TEST(EnterGrid, MakesTheGridActiveAndSendsTheOtherToItsHeader) {
    Workspace ws = fixture();
    ws.side(kLeft).currentRow = 3;
    ws.side(kRight).currentRow = 1;
    enterGrid(ws, kRight);
    EXPECT_EQ(ws.activeSide, kRight);
    EXPECT_EQ(ws.otherSide, kLeft);
    EXPECT_EQ(ws.side(kLeft).currentRow, kHeaderRow);
    EXPECT_EQ(ws.side(kRight).currentRow, 1);
    enterGrid(ws, kLeft);
    EXPECT_EQ(ws.activeSide, kLeft);
    EXPECT_EQ(ws.otherSide, kRight);
    EXPECT_EQ(ws.side(kRight).currentRow, kHeaderRow);
    EXPECT_EQ(ws.side(kLeft).currentRow, kHeaderRow); // stays until the user moves in it
}

TEST(ClickCell, CheckBoxFlipsAFileRowAndTheTotalsFollow) {
    Workspace ws = fixture();
    clickCell(ws, kLeft, 1, colCheck);
    EXPECT_TRUE(ws.comparison.marked(kLeft, 1));
    EXPECT_EQ(ws.side(kLeft).totals.selCount, 1u);
    EXPECT_EQ(ws.side(kLeft).totals.selBytes, 20u);
    EXPECT_EQ(ws.side(kLeft).currentRow, 1);
    clickCell(ws, kLeft, 0, colCheck);
    EXPECT_EQ(ws.side(kLeft).totals.selCount, 2u);
    EXPECT_EQ(ws.side(kLeft).totals.selBytes, 120u);
    clickCell(ws, kLeft, 1, colCheck);
    EXPECT_FALSE(ws.comparison.marked(kLeft, 1));
    EXPECT_EQ(ws.side(kLeft).totals.selCount, 1u);
    EXPECT_EQ(ws.side(kLeft).totals.selBytes, 100u);
    EXPECT_FALSE(ws.comparison.marked(kRight, 0)); // the other side's marks are its own
}

TEST(ClickCell, BlankRowNeverStaysMarked) {
    Workspace ws = fixture();
    const SideTotals before = ws.side(kLeft).totals;
    for (int i = 0; i < 3; ++i) {
        clickCell(ws, kLeft, 2, colCheck); // the left side of the right-only row
        EXPECT_FALSE(ws.comparison.marked(kLeft, 2));
        EXPECT_EQ(ws.side(kLeft).totals.selCount, before.selCount);
        EXPECT_EQ(ws.side(kLeft).totals.fileCount, 3u);
    }
    // The right side of that row holds the file and keeps its mark.
    clickCell(ws, kRight, 2, colCheck);
    EXPECT_TRUE(ws.comparison.marked(kRight, 2));
    EXPECT_EQ(ws.side(kRight).totals.selBytes, 7u);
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
        ws.comparison.setMark(kRight, 3, true); // as a selection command leaves it
        ws.ShowSideTotals(kRight);
        ws.side(kRight).currentRow = 3;
        enterGrid(ws, kRight);
        clickCell(ws, kRight, c.row, c.col);
        EXPECT_EQ(ws.side(kRight).totals.selCount, 1u) << c.row << " " << c.col;
        EXPECT_EQ(ws.side(kRight).totals.selBytes, 6u);
        EXPECT_TRUE(ws.comparison.marked(kRight, 3)); // only a box click flips
        EXPECT_EQ(ws.side(kRight).currentRow, c.currentAfter);
    }
}

TEST(ClickCell, ClickInTheOtherGridMovesTheActiveList) {
    Workspace ws = fixture();
    ws.side(kLeft).currentRow = 1;
    clickCell(ws, kRight, 3, colCheck);
    EXPECT_EQ(ws.activeSide, kRight);
    EXPECT_EQ(ws.otherSide, kLeft);
    EXPECT_EQ(ws.side(kLeft).currentRow, kHeaderRow);
    EXPECT_EQ(ws.side(kRight).currentRow, 3);
    EXPECT_TRUE(ws.comparison.marked(kRight, 3));
    EXPECT_EQ(ws.side(kRight).totals.selCount, 1u);
}

TEST(ClickCell, NoBoxBeforeTheFirstComparison) {
    Workspace ws; // the one placeholder row
    clickCell(ws, kLeft, 0, colCheck);
    EXPECT_FALSE(ws.comparison.marked(kLeft, 0));
    EXPECT_EQ(ws.side(kLeft).totals.fileCount, 0u);
    EXPECT_FALSE(hasCheckBox(ws, 0));
}

TEST(ToggleCurrentMark, SpaceFollowsTheClickRules) {
    Workspace ws = fixture();
    ws.side(kLeft).currentRow = 3;
    EXPECT_TRUE(toggleCurrentMark(ws));
    EXPECT_TRUE(ws.comparison.marked(kLeft, 3));
    EXPECT_EQ(ws.side(kLeft).totals.selBytes, 5u);
    EXPECT_TRUE(toggleCurrentMark(ws));
    EXPECT_FALSE(ws.comparison.marked(kLeft, 3));
    EXPECT_EQ(ws.side(kLeft).totals.selCount, 0u);

    ws.side(kLeft).currentRow = 2; // blank on the left
    EXPECT_TRUE(toggleCurrentMark(ws));
    EXPECT_FALSE(ws.comparison.marked(kLeft, 2));
    EXPECT_EQ(ws.side(kLeft).totals.selCount, 0u);

    enterGrid(ws, kRight); // the left grid's current row is now its header
    ws.side(kRight).currentRow = 2;
    EXPECT_TRUE(toggleCurrentMark(ws));
    EXPECT_TRUE(ws.comparison.marked(kRight, 2));
    EXPECT_FALSE(ws.comparison.marked(kLeft, 2));
    EXPECT_EQ(ws.side(kRight).totals.selCount, 1u);

    ws.side(kRight).currentRow = kHeaderRow;
    EXPECT_FALSE(toggleCurrentMark(ws));
}

TEST(PopupOpens, OnlyTheRightButtonWhileTheCurrentRowHoldsAFile) {
    const struct {
        int side;
        int current;
        MouseButton button;
        bool opens;
    } cases[] = {
        {kLeft, 0, MouseButton::Right, true},           {kLeft, 1, MouseButton::Right, true},
        {kLeft, 2, MouseButton::Right, false}, // blank row
        {kRight, 2, MouseButton::Right, true},          {kRight, 1, MouseButton::Right, false},
        {kLeft, kHeaderRow, MouseButton::Right, false}, // just became the active list
        {kLeft, 0, MouseButton::Left, false},           {kLeft, 0, MouseButton::Middle, false},
    };
    for (const auto& c : cases) {
        Workspace ws = fixture();
        enterGrid(ws, c.side);
        ws.side(c.side).currentRow = c.current;
        EXPECT_EQ(popupOpens(ws, c.side, c.button), c.opens) << c.side << " " << c.current;
        EXPECT_EQ(ws.side(c.side).currentRow, c.current);
    }
}

TEST(CheckContentEnabled, SameNameAndSizeOnTheActiveListsCurrentRow) {
    const struct {
        int side;
        int current;
        bool enabled;
    } cases[] = {
        {kLeft, 0, true},           {kRight, 0, true},
        {kLeft, 1, false},          {kRight, 2, false}, // one side blank
        {kLeft, 3, false},          {kRight, 3, false}, // sizes differ
        {kLeft, kHeaderRow, false},
    };
    for (const auto& c : cases) {
        Workspace ws = fixture();
        enterGrid(ws, c.side);
        ws.side(c.side).currentRow = c.current;
        EXPECT_EQ(checkContentEnabled(ws), c.enabled) << c.side << " " << c.current;
    }
    // The placeholder row of an empty comparison holds nothing to check.
    Workspace empty = workspaceOf({});
    empty.side(kLeft).currentRow = 0;
    EXPECT_FALSE(checkContentEnabled(empty));
}

TEST(ActiveMarker, ATickCentredOneBelowTheTop) {
    int red = 0;
    for (const char* line : kActiveMarker) {
        ASSERT_EQ(std::string_view(line).size(), std::size_t(kMarkerWidth));
        for (const char* p = line; *p; ++p) {
            ASSERT_TRUE(*p == '.' || *p == 'R');
            red += *p == 'R';
        }
    }
    EXPECT_GT(red, 10);
    EXPECT_EQ(kActiveMarker[0][0], '.'); // the top-left pixel is the transparent ground
    EXPECT_EQ(markerOrigin(100, 40, 21), (Point{104, 41}));
    EXPECT_EQ(hintOrigin(30, 57), (Point{30, 63}));
}

} // namespace
} // namespace quillfen
