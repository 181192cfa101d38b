// Carrying the view over to new rows: in a large listing with few marks, the marked rows
// and the kept rows are looked up alone; that must give what the walk over every row gives,
// for marks on files that stay, go or lose their partner, rows kept on a file that went
// (the nearest one after, or before at the end), the header, and names of one key.
#include "compare/kept_view.h"
#include "compare/pairing.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace quillfen {
namespace {

// Builds one side with its entries already in match-key order, which comparisonOf relies on. The
// set hands over distinct names, and each size is the name's length; the names used here all have
// ten characters, so two marked files make 20 bytes.
SideListing listingOf(const std::set<std::string>& names) {
    SideListing l;
    for (const std::string& n : names)
        l.add({n, n.size(), 1, 1, 0100644, kNoDosDate, 0, 0, false});
    l.reorder(sortByMatchKey(l));
    return l;
}

Comparison comparisonOf(const std::set<std::string>& left, const std::set<std::string>& right) {
    Comparison c;
    c.side(Side::Left) = listingOf(left);
    c.side(Side::Right) = listingOf(right);
    // The listings were reordered on building, so the order handed to pairSides is simply 0, 1, 2
    // and so on. For an unsorted listing this identity order would be wrong.
    std::vector<std::uint32_t> lo(c.side(Side::Left).size()), ro(c.side(Side::Right).size());
    for (std::size_t i = 0; i < lo.size(); ++i)
        lo[i] = std::uint32_t(i);
    for (std::size_t i = 0; i < ro.size(); ++i)
        ro[i] = std::uint32_t(i);
    c.rows = pairSides(c.side(Side::Left), lo, c.side(Side::Right), ro);
    return c;
}

// The zero padding makes name order follow number order, so neighbouring numbers are neighbouring
// rows: file(5) is "f00005.txt".
std::string file(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "f%05d.txt", i);
    return buf;
}

// As sets, the sides let a case erase a name that one of them never had, without effect.
struct Sides {
    std::set<std::string> left, right;
};

// 3,000 names on each side, some alone, some of one key in other letter cases.
Sides before() {
    Sides s;
    for (int i = 0; i < 3000; ++i) {
        s.left.insert(file(i));
        // Multiples of 7 stay without a partner: file(14) is on the left only, file(13) on both
        // sides.
        if (i % 7 != 0)
            s.right.insert(file(i));
    }
    for (const char* n : {"README.TXT", "Readme.txt", "readme.txt"})
        s.left.insert(n);
    s.right.insert("README.txt");
    return s;
}

// Names, not row numbers, describe the state before the change; each must exist in before() on its
// side, as rowOfName looks it up there.
struct Case {
    const char* what;
    std::function<void(Sides&)> change;
    std::vector<std::string> markedLeft, markedRight; // by name
    std::string currentLeft, currentRight;            // "" for the header
    std::string top;
};

const Case kCases[] = {
    {"nothing changed",
     [](Sides&) {},
     {file(5), file(2999)},
     {file(5)},
     file(100),
     file(200),
     file(50)},
    {"marked and current files gone",
     [](Sides& s) {
         // Current rows 100 and 118 both fall in the gap 90 to 119, so the nearest file after it
         // is 120, present on both sides.
         for (int i = 90; i < 120; ++i)
             s.left.erase(file(i)), s.right.erase(file(i));
     },
     {file(95), file(130)},
     {file(99)},
     file(100),
     file(118),
     file(90)},
    {"the last rows gone: the rows before",
     [](Sides& s) {
         for (int i = 2990; i < 3000; ++i)
             s.left.erase(file(i)), s.right.erase(file(i));
         // These names sort after every "f" name, so they must go too, or a row would still follow
         // the gap. The last one left is then file(2989), a multiple of 7 and so missing on the
         // right.
         for (const char* n : {"README.TXT", "Readme.txt", "readme.txt", "README.txt"})
             s.left.erase(n), s.right.erase(n);
     },
     {file(2995)},
     {},
     file(2999),
     file(2991),
     file(2995)},
    {"a file that lost its partner, and one that found one",
     [](Sides& s) {
         // 10 is no multiple of 7 and had a partner; 14 is one and had none.
         s.right.erase(file(10));
         s.right.insert(file(14));
     },
     {file(10), file(14)},
     {file(10)},
     file(10),
     file(13),
     file(10)},
    {"names of one key added and gone",
     [](Sides& s) {
         // Removes a marked name while others of the same key stay, so a lookup by key alone could
         // put its mark on the wrong file.
         s.left.erase("Readme.txt");
         s.right.insert("readme.TXT");
     },
     {"Readme.txt", "readme.txt"},
     {"README.txt"},
     "README.TXT",
     "README.txt",
     "readme.txt"},
    {"the header current", [](Sides& s) { s.left.erase(file(3)); }, {file(3)}, {}, "", "", file(0)},
};

// Compares exact names, case included, since several rows can share one key. A missing name fails
// the test but still returns row 0, so the run goes on.
std::size_t rowOfName(const Comparison& c, Side s, const std::string& name) {
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        if (c.hasFile(s, r) && c.nameAt(s, r) == name)
            return r;
    ADD_FAILURE() << "no row for " << name;
    return 0;
}

TEST(KeptView, FewMarksLookedUpAloneGiveWhatTheWalkGives) {
    for (const Case& c : kCases) {
        Workspace ws;
        Sides sides = before();
        ws.comparison = comparisonOf(sides.left, sides.right);
        const PerSide<const std::vector<std::string>*> marked{{&c.markedLeft, &c.markedRight}};
        const PerSide<const std::string*> current{{&c.currentLeft, &c.currentRight}};
        for (const Side s : kBothSides) {
            for (const std::string& n : *marked[s])
                ws.comparison.setMark(s, rowOfName(ws.comparison, s, n), true);
            // -1 stands for the header.
            ws.side(s).currentRow =
                current[s]->empty() ? -1 : int(rowOfName(ws.comparison, s, *current[s]));
        }
        const KeptView kept = keepView(ws, int(rowOfName(ws.comparison, Side::Left, c.top)));
        // Both restoring calls need the old rows beside the new ones, so they are copied before
        // the workspaces get theirs.
        const Comparison old = ws.comparison;
        c.change(sides);

        // Each copy keeps the old current rows, so both ways start from the same state.
        Workspace looked = ws, walked = ws;
        for (Workspace* w : {&looked, &walked}) {
            w->comparison = comparisonOf(sides.left, sides.right);
            // Counted while the new rows still carry no marks, before either restore runs.
            for (const Side s : kBothSides)
                w->ShowSideTotals(s);
        }
        const int lookedTop = restoreView(looked, old, kept);
        const int walkedTop = restoreViewByWalk(walked, old, kept);
        EXPECT_EQ(lookedTop, walkedTop) << c.what;
        for (const Side s : kBothSides) {
            EXPECT_EQ(looked.side(s).currentRow, walked.side(s).currentRow) << c.what;
            EXPECT_EQ(looked.side(s).totals.selCount, walked.side(s).totals.selCount) << c.what;
            EXPECT_EQ(looked.side(s).totals.selBytes, walked.side(s).totals.selBytes) << c.what;
        }
        // Fatal on a mismatch, because the loop below indexes both row lists by one count.
        ASSERT_EQ(looked.comparison.rows.size(), walked.comparison.rows.size()) << c.what;
        for (std::size_t r = 0; r < looked.comparison.rows.size(); ++r)
            EXPECT_EQ(looked.comparison.rows[r].mark, walked.comparison.rows[r].mark)
                << c.what << ", row " << r;
    }
}

} // namespace
} // namespace quillfen
