// What a refresh keeps: marks by each side's name, the current rows and the top row by
// their files, the nearest remaining row for one that is gone.
#include "compare/kept_view.h"
#include "compare/totals.h"
#include "grid_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <random>
#include <set>

namespace quillfen {
namespace {

using test::FileSpec;
using test::RowSpec;
using test::workspaceOf;

// Size and time keep the defaults of FileSpec, so rows made by these three helpers differ in
// nothing but the names and in which side is blank.
RowSpec both(const std::string& name) {
    return {FileSpec{name}, FileSpec{name}};
}
RowSpec leftOnly(const std::string& name) {
    return {FileSpec{name}, std::nullopt};
}
RowSpec rightOnly(const std::string& name) {
    return {std::nullopt, FileSpec{name}};
}

// The old rows are a, b, c and d from 0 to 3, so the marks sit on b and c at the left and on d at
// the right.
TEST(KeptView, MarksFollowTheirNamesOnTheirOwnSide) {
    Workspace old = workspaceOf({both("a"), both("b"), leftOnly("c"), rightOnly("d")});
    old.comparison.setMark(Side::Left, 1, true);
    old.comparison.setMark(Side::Right, 3, true);
    old.comparison.setMark(Side::Left, 2, true);
    // Takes the view and its top row before the listing is replaced. restoreView is handed the old
    // comparison along with the kept view, so the old workspace has to stay alive and unchanged
    // until the restore is done.
    const KeptView kept = keepView(old, 0);

    // "0" before them all; "c" gained its partner; "d" is gone from the right.
    Workspace now = workspaceOf({both("0"), both("a"), both("b"), both("c"), leftOnly("d")});
    restoreView(now, old.comparison, kept);
    EXPECT_TRUE(now.comparison.marked(Side::Left, 2)); // b
    EXPECT_TRUE(now.comparison.marked(Side::Left, 3)); // c, on its own side only
    EXPECT_FALSE(now.comparison.marked(Side::Right, 3));
    EXPECT_FALSE(now.comparison.marked(Side::Left, 4)); // d's mark was on the right
    EXPECT_FALSE(now.comparison.marked(Side::Right, 1));
    // The totals of the new workspace were counted before any mark was set, so a count of 2 shows
    // that restoring the marks also brings the totals up to date.
    EXPECT_EQ(now.side(Side::Left).totals.selCount, 2u);
    EXPECT_EQ(now.side(Side::Right).totals.selCount, 0u);
}

// The two current rows and the top row are followed independently. Row 1, b, moves to 2 because
// "0" was put in front; row 2, c, has no match, and the next old row, d, is found at 3.
TEST(KeptView, CurrentAndTopRowsFollowTheirFilesOrTheNextThatRemains) {
    Workspace old = workspaceOf({both("a"), both("b"), both("c"), both("d"), both("e")});
    old.side(Side::Left).currentRow = 2;  // c
    old.side(Side::Right).currentRow = 1; // b
    old.activeSide = Side::Right;
    const KeptView kept = keepView(old, 1);

    Workspace now = workspaceOf({both("0"), both("a"), both("b"), both("d"), both("e")});
    const int top = restoreView(now, old.comparison, kept);
    EXPECT_EQ(top, 2);                              // b
    EXPECT_EQ(now.side(Side::Right).currentRow, 2); // b
    EXPECT_EQ(now.side(Side::Left).currentRow, 3);  // c is gone: d after it
    EXPECT_EQ(now.activeSide, Side::Right);
    EXPECT_EQ(now.otherSide(), Side::Left);
}

// Old row 2 is c, with no row after it to try, so the search turns back to b at row 1. The
// header's -1 stands for no file and passes through unchanged.
TEST(KeptView, ARowGoneAtTheEndFallsBackToTheOneBeforeAndTheHeaderStays) {
    Workspace old = workspaceOf({both("a"), both("b"), both("c")});
    old.side(Side::Left).currentRow = 2;
    old.side(Side::Right).currentRow = -1; // the header
    const KeptView kept = keepView(old, 2);
    Workspace now = workspaceOf({both("a"), both("b")});
    EXPECT_EQ(restoreView(now, old.comparison, kept), 1);
    EXPECT_EQ(now.side(Side::Left).currentRow, 1);
    EXPECT_EQ(now.side(Side::Right).currentRow, -1);
}

// The empty list still gives one placeholder row without files. The current row lands on that row,
// not on the header, and the mark of a vanished file must not settle on it.
TEST(KeptView, EverythingGoneLeavesTheFirstRow) {
    Workspace old = workspaceOf({both("a"), both("b")});
    old.side(Side::Left).currentRow = 1;
    old.comparison.setMark(Side::Left, 0, true);
    const KeptView kept = keepView(old, 1);
    Workspace now = workspaceOf({});
    EXPECT_EQ(restoreView(now, old.comparison, kept), 0);
    EXPECT_EQ(now.side(Side::Left).currentRow, 0);
    EXPECT_FALSE(now.comparison.marked(Side::Left, 0));
}

// The three new names differ in letter case alone. Matching without regard to case could put the
// mark on row 0 or 1; it has to reach row 2, the one with the same bytes.
TEST(KeptView, NamesAreMatchedByTheirExactBytes) {
    Workspace old = workspaceOf({both("Readme.txt"), both("readme.txt")});
    old.comparison.setMark(Side::Left, 1, true);
    const KeptView kept = keepView(old, 0);
    Workspace now = workspaceOf({both("README.TXT"), both("Readme.txt"), both("readme.txt")});
    restoreView(now, old.comparison, kept);
    EXPECT_FALSE(now.comparison.marked(Side::Left, 0));
    EXPECT_FALSE(now.comparison.marked(Side::Left, 1));
    EXPECT_TRUE(now.comparison.marked(Side::Left, 2));
}

// Rows as a comparison makes them: each side sorted by match key and paired.
Workspace compared(const std::vector<std::string>& left, const std::vector<std::string>& right) {
    // Unlike workspaceOf, this leaves the current rows as they are by default, so a test that
    // looks at them has to set them first.
    Workspace ws;
    const PerSide<const std::vector<std::string>*> names{&left, &right};
    PerSide<std::vector<std::uint32_t>> order;
    for (const Side s : kBothSides) {
        SideListing& l = ws.comparison.side(s);
        for (const std::string& n : *names[s])
            l.add(test::listedFile(n, n.size(), packDos({2001, 1, 1, 10, 0, 0})));
        // Once the listing itself is in key order, the order handed to pairSides is simply 0, 1, 2
        // and so on. Filling that order without sorting the listing first would pair files out of
        // sequence.
        l.reorder(sortByMatchKey(l));
        order[s].resize(l.size());
        std::iota(order[s].begin(), order[s].end(), 0u);
    }
    ws.comparison.rows = pairSides(ws.comparison.side(Side::Left), order.left(),
                                   ws.comparison.side(Side::Right), order.right());
    // Keeps at least one row even when both sides are empty, as comparisonOf does. The random test
    // relies on this when it takes a remainder by the number of rows.
    if (ws.comparison.rows.empty())
        ws.comparison.rows.emplace_back();
    ws.compared = true;
    for (const Side s : kBothSides)
        ws.ShowSideTotals(s);
    return ws;
}

// A plain scan that compares names byte for byte, and gives nullopt when that side has no such
// name. It is slow but shares no logic with the restore it is used to check.
std::optional<std::size_t> rowOf(const Comparison& c, Side s, const std::string& name) {
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        if (c.hasFile(s, r) && c.nameAt(s, r) == name)
            return r;
    return std::nullopt;
}

using Marks = std::set<std::pair<Side, std::string>>;

// Leaves the row numbers out, so that the marks of an old and a new comparison can be compared
// although their rows have moved.
Marks marksOf(const Comparison& c) {
    Marks m;
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        for (const Side s : kBothSides)
            if (c.marked(s, r))
                m.emplace(s, std::string(c.nameAt(s, r)));
    return m;
}

// Each name in `marked` has to be listed on the same side in oldLeft or oldRight, because the test
// dereferences its row without a check. `kept` holds the marks expected after the refresh, again
// by side and name.
struct RefreshCase {
    const char* what;
    std::vector<std::string> oldLeft, oldRight;
    Marks marked;
    std::vector<std::string> newLeft, newRight;
    Marks kept;
};

TEST(KeptView, MarksFollowTheirNamesThroughRowsAddedAndRemovedAroundThem) {
    const Side L = Side::Left, R = Side::Right;
    const std::vector<RefreshCase> cases = {
        {"rows added before, between and after",
         {"b", "d"},
         {"b", "d"},
         {{L, "b"}, {R, "d"}},
         {"a", "b", "c", "d", "e"},
         {"a", "b", "c", "d", "e"},
         {{L, "b"}, {R, "d"}}},
        {"rows removed around them, and a marked file gone",
         {"a", "b", "c", "d", "e"},
         {"a", "b", "c", "d", "e"},
         {{L, "b"}, {R, "b"}, {L, "c"}, {R, "e"}},
         {"b", "e"},
         {"b", "d"},
         {{L, "b"}, {R, "b"}}},
        {"a file that lost its partner keeps its mark",
         {"a", "b"},
         {"a", "b"},
         {{L, "a"}, {R, "b"}},
         {"a"},
         {"b"},
         {{L, "a"}, {R, "b"}}},
        {"names that differ only in letter case are other files",
         {"Readme", "readme", "x"},
         {"README", "x"},
         {{L, "readme"}, {R, "README"}, {R, "x"}},
         {"README", "Readme", "readme", "x"},
         {"Readme", "README", "x"},
         {{L, "readme"}, {R, "README"}, {R, "x"}}},
        {"a name whose letter case changed loses its mark",
         {"notes.txt"},
         {"notes.txt"},
         {{L, "notes.txt"}, {R, "notes.txt"}},
         {"Notes.txt"},
         {"notes.txt"},
         {{R, "notes.txt"}}},
        {"names that are not UTF-8",
         {"caf\xe9", "caf\xc3\xa9", "z"},
         {"caf\xe9"},
         {{L, "caf\xe9"}, {R, "caf\xe9"}, {L, "z"}},
         {"a", "caf\xe9", "z"},
         {"caf\xe9", "caf\xc3\xa9"},
         {{L, "caf\xe9"}, {R, "caf\xe9"}, {L, "z"}}},
        {"everything gone", {"a", "b"}, {"a"}, {{L, "a"}, {R, "a"}}, {}, {}, {}},
        {"nothing listed before", {}, {}, {}, {"a"}, {"a"}, {}},
    };
    for (const RefreshCase& t : cases) {
        SCOPED_TRACE(t.what);
        Workspace old = compared(t.oldLeft, t.oldRight);
        for (const auto& [side, name] : t.marked)
            old.comparison.setMark(side, *rowOf(old.comparison, side, name), true);
        const KeptView kept = keepView(old, 0);
        Workspace now = compared(t.newLeft, t.newRight);
        restoreView(now, old.comparison, kept);
        EXPECT_EQ(marksOf(now.comparison), t.kept);
        // The totals left by restoreView have to equal a fresh count, in bytes as well as in
        // files; each file's size here is the length of its name.
        for (const Side s : kBothSides) {
            const SideTotals counted = countSide(now.comparison, s);
            EXPECT_EQ(now.side(s).totals.selCount, counted.selCount);
            EXPECT_EQ(now.side(s).totals.selBytes, counted.selBytes);
            EXPECT_EQ(now.side(s).totals.fileCount, counted.fileCount);
        }
    }
}

// Against the plain rule, by name alone, over listings with many names of one key (a
// case-sensitive file system), some runs long, with files coming, going and losing their
// partners.
TEST(KeptView, AgreesWithLookingUpEveryNameOverRandomListings) {
    // A fixed seed, so a round that fails does so again on the next run.
    std::mt19937 random(7);
    std::vector<std::string> pool;
    // The four low bits choose which of the first four characters become capitals: 5 turns
    // "report" into "RePort". Shorter stems and the dot in "b.txt" ignore some bits and so yield
    // repeats, which leaves 2, 8, 16 and 4 distinct spellings, 30 names in all.
    for (const char* stem : {"a", "b.txt", "report", "zz"})
        for (unsigned bits = 0; bits < 16; ++bits) {
            std::string n = stem;
            for (std::size_t k = 0; k < n.size() && k < 4; ++k)
                if (bits & (1u << k) && n[k] >= 'a' && n[k] <= 'z')
                    n[k] = char(n[k] - 'a' + 'A');
            pool.push_back(n);
        }
    // unique drops only neighbouring repeats, so the sort has to come first.
    std::sort(pool.begin(), pool.end());
    pool.erase(std::unique(pool.begin(), pool.end()), pool.end());
    // Draws anew for each name at every call, so the two sides, and the old and new listings,
    // differ from one another.
    auto pick = [&](unsigned percent) {
        std::vector<std::string> v;
        for (const std::string& n : pool)
            if (random() % 100 < percent)
                v.push_back(n);
        return v;
    };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Even rounds keep about nine names in ten, which gives long runs of one key with small
        // changes. Odd rounds keep about half, so many marked and current files vanish and the
        // search for a neighbour is put to work.
        const unsigned keep = round % 2 == 0 ? 90 : 50;
        Workspace old = compared(pick(keep), pick(keep));
        Comparison& oc = old.comparison;
        for (std::size_t r = 0; r < oc.rows.size(); ++r)
            for (const Side s : kBothSides)
                if (oc.hasFile(s, r) && random() % 3 == 0)
                    oc.setMark(s, r, true);
        const int rows = int(oc.rows.size());
        // The left row may also be the header: with 5 rows the remainder by 6 gives 0 to 5, and
        // less one that is -1 to 4. The right row and the top row start from 0.
        old.side(Side::Left).currentRow = int(random() % unsigned(rows + 1)) - 1;
        old.side(Side::Right).currentRow = int(random() % unsigned(rows));
        const int top = int(random() % unsigned(rows));
        const KeptView kept = keepView(old, top);
        Workspace now = compared(pick(keep), pick(keep));
        const int shownTop = restoreView(now, oc, kept);

        // A mark survives exactly when its name is listed again on the same side, whatever became
        // of its partner.
        Marks expected;
        for (const auto& [side, name] : marksOf(oc))
            if (rowOf(now.comparison, side, name))
                expected.emplace(side, name);
        EXPECT_EQ(marksOf(now.comparison), expected);
        // Either file of a row can lead to its new place, the left one being tried first. If the
        // left "a" is gone but its partner "A" is still on the right, the row follows "A", for the
        // current row of both grids alike.
        auto found = [&](std::size_t r) -> std::optional<std::size_t> {
            for (const Side s : kBothSides)
                if (oc.hasFile(s, r))
                    if (const auto to = rowOf(now.comparison, s, std::string(oc.nameAt(s, r))))
                        return to;
            return std::nullopt;
        };
        // The rule in full: the header stays, then the row itself and those after it are tried in
        // order, then those before it from the nearest back, and row 0 is taken when no old file
        // is left.
        auto follow = [&](int from) -> int {
            if (from < 0)
                return from;
            for (int r = std::min(from, rows - 1); r < rows; ++r)
                if (const auto to = found(std::size_t(r)))
                    return int(*to);
            for (int r = std::min(from, rows - 1) - 1; r >= 0; --r)
                if (const auto to = found(std::size_t(r)))
                    return int(*to);
            return 0;
        };
        EXPECT_EQ(now.side(Side::Left).currentRow, follow(kept.currentRow.left()));
        EXPECT_EQ(now.side(Side::Right).currentRow, follow(kept.currentRow.right()));
        EXPECT_EQ(shownTop, follow(top));
        for (const Side s : kBothSides)
            EXPECT_EQ(now.side(s).totals.selCount, countSide(now.comparison, s).selCount);
    }
}

// Swap Sides reads the directories again on each other's side: every file keeps its mark
// and the current row its file, now on the other side, even where a case group pairs
// differently and files came and went while it read.
TEST(KeptView, SwapSidesCarriesMarksAndTheCurrentRowToTheOtherSide) {
    // Old row 1 pairs B.txt with b.TXT and leaves b.txt alone on the left. The three names differ
    // in letter case alone, so a mark carried over by key could reach the wrong one.
    Workspace old = workspaceOf({both("a"),
                                 {FileSpec{"B.txt"}, FileSpec{"b.TXT"}},
                                 leftOnly("b.txt"),
                                 rightOnly("c"),
                                 both("d")});
    old.comparison.setMark(Side::Left, 2, true);  // b.txt, left
    old.comparison.setMark(Side::Right, 3, true); // c, right
    old.comparison.setMark(Side::Left, 4, true);  // d, left only
    old.side(Side::Left).currentRow = 1;          // B.txt
    old.side(Side::Right).currentRow = -1;
    old.activeSide = Side::Left;
    KeptView kept = keepView(old, 1);
    // Has to run between keepView and restoreView. It turns the kept view round, not the old
    // comparison, which restoreView still gets with its sides as they were read.
    mirrorView(old.comparison, kept);

    // The swapped reading; "0" came meanwhile on the new right.
    Workspace now = workspaceOf({both("0"),
                                 both("a"),
                                 {FileSpec{"b.TXT"}, FileSpec{"B.txt"}},
                                 rightOnly("b.txt"),
                                 leftOnly("c"),
                                 both("d")});
    // The top row was old row 1, B.txt with b.TXT. The same two files now face each other the
    // other way round in row 2, pushed down by "0".
    EXPECT_EQ(restoreView(now, old.comparison, kept), 2);
    const Comparison& c = now.comparison;
    std::set<std::pair<Side, std::string>> marks;
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        for (const Side s : kBothSides)
            if (c.marked(s, r))
                marks.insert({s, std::string(c.nameAt(s, r))});
    // The marks of b.txt and d go from left to right and that of c from right to left. Row numbers
    // would not do here: c moved from row 3 to row 4.
    EXPECT_EQ(marks, (std::set<std::pair<Side, std::string>>{
                         {Side::Right, "b.txt"}, {Side::Left, "c"}, {Side::Right, "d"}}));
    EXPECT_EQ(now.activeSide, Side::Right);
    EXPECT_EQ(now.side(Side::Right).currentRow, 2); // B.txt
    EXPECT_EQ(c.nameAt(Side::Right, 2), "B.txt");
    // The header position changes sides as well: it was the right grid's and is now the left's.
    EXPECT_EQ(now.side(Side::Left).currentRow, -1);
    EXPECT_EQ(now.side(Side::Left).totals.selCount, 1u);
    EXPECT_EQ(now.side(Side::Right).totals.selCount, 2u);
}

} // namespace
} // namespace quillfen
