// What a refresh keeps: marks by each side's name, the current rows and the top row by
// their files, the nearest remaining row for one that is gone.
#include "grid/kept_view.h"
#include "grid_fixture.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::FileSpec;
using test::RowSpec;
using test::workspaceOf;

RowSpec both(const std::string& name) {
    return {FileSpec{name}, FileSpec{name}};
}
RowSpec leftOnly(const std::string& name) {
    return {FileSpec{name}, std::nullopt};
}
RowSpec rightOnly(const std::string& name) {
    return {std::nullopt, FileSpec{name}};
}

TEST(KeptView, MarksFollowTheirNamesOnTheirOwnSide) {
    Workspace old = workspaceOf({both("a"), both("b"), leftOnly("c"), rightOnly("d")});
    old.comparison.setMark(Side::Left, 1, true);
    old.comparison.setMark(Side::Right, 3, true);
    old.comparison.setMark(Side::Left, 2, true);
    const KeptView kept = keepView(old, 0);

    // "0" before them all; "c" gained its partner; "d" is gone from the right.
    Workspace now = workspaceOf({both("0"), both("a"), both("b"), both("c"), leftOnly("d")});
    restoreView(now, kept);
    EXPECT_TRUE(now.comparison.marked(Side::Left, 2)); // b
    EXPECT_TRUE(now.comparison.marked(Side::Left, 3)); // c, on its own side only
    EXPECT_FALSE(now.comparison.marked(Side::Right, 3));
    EXPECT_FALSE(now.comparison.marked(Side::Left, 4)); // d's mark was on the right
    EXPECT_FALSE(now.comparison.marked(Side::Right, 1));
    EXPECT_EQ(now.side(Side::Left).totals.selCount, 2u);
    EXPECT_EQ(now.side(Side::Right).totals.selCount, 0u);
}

TEST(KeptView, CurrentAndTopRowsFollowTheirFilesOrTheNextThatRemains) {
    Workspace old = workspaceOf({both("a"), both("b"), both("c"), both("d"), both("e")});
    old.side(Side::Left).currentRow = 2;  // c
    old.side(Side::Right).currentRow = 1; // b
    old.activeSide = Side::Right;
    const KeptView kept = keepView(old, 1);

    Workspace now = workspaceOf({both("0"), both("a"), both("b"), both("d"), both("e")});
    const int top = restoreView(now, kept);
    EXPECT_EQ(top, 2);                              // b
    EXPECT_EQ(now.side(Side::Right).currentRow, 2); // b
    EXPECT_EQ(now.side(Side::Left).currentRow, 3);  // c is gone: d after it
    EXPECT_EQ(now.activeSide, Side::Right);
    EXPECT_EQ(now.otherSide(), Side::Left);
}

TEST(KeptView, ARowGoneAtTheEndFallsBackToTheOneBeforeAndTheHeaderStays) {
    Workspace old = workspaceOf({both("a"), both("b"), both("c")});
    old.side(Side::Left).currentRow = 2;
    old.side(Side::Right).currentRow = -1; // the header
    const KeptView kept = keepView(old, 2);
    Workspace now = workspaceOf({both("a"), both("b")});
    EXPECT_EQ(restoreView(now, kept), 1);
    EXPECT_EQ(now.side(Side::Left).currentRow, 1);
    EXPECT_EQ(now.side(Side::Right).currentRow, -1);
}

TEST(KeptView, EverythingGoneLeavesTheFirstRow) {
    Workspace old = workspaceOf({both("a"), both("b")});
    old.side(Side::Left).currentRow = 1;
    old.comparison.setMark(Side::Left, 0, true);
    const KeptView kept = keepView(old, 1);
    Workspace now = workspaceOf({});
    EXPECT_EQ(restoreView(now, kept), 0);
    EXPECT_EQ(now.side(Side::Left).currentRow, 0);
    EXPECT_FALSE(now.comparison.marked(Side::Left, 0));
}

TEST(KeptView, NamesAreMatchedByTheirExactBytes) {
    Workspace old = workspaceOf({both("Readme.txt"), both("readme.txt")});
    old.comparison.setMark(Side::Left, 1, true);
    const KeptView kept = keepView(old, 0);
    Workspace now = workspaceOf({both("README.TXT"), both("Readme.txt"), both("readme.txt")});
    restoreView(now, kept);
    EXPECT_FALSE(now.comparison.marked(Side::Left, 0));
    EXPECT_FALSE(now.comparison.marked(Side::Left, 1));
    EXPECT_TRUE(now.comparison.marked(Side::Left, 2));
}

} // namespace
} // namespace quillfen
