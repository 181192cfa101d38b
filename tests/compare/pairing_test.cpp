// Sorting by match key and pairing the two sides into rows.
#include "compare/pairing.h"
#include "compare/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <set>

namespace quillfen {
namespace {

SideListing listingOf(const std::vector<std::string>& names) {
    SideListing l;
    std::uint64_t size = 1;
    for (const auto& n : names)
        l.add({n, size++, 0, 0, 0100644, packDos({2000, 1, 1, 0, 0, 0})});
    return l;
}

// Each row as "left|right" with the true names.
std::vector<std::string> pairNames(const std::vector<std::string>& left,
                                   const std::vector<std::string>& right) {
    Comparison c;
    c.side(Side::Left) = listingOf(left);
    c.side(Side::Right) = listingOf(right);
    c.rows = pairSides(c.side(Side::Left), sortByMatchKey(c.side(Side::Left)), c.side(Side::Right),
                       sortByMatchKey(c.side(Side::Right)));
    std::vector<std::string> out;
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        out.push_back(std::string(c.nameAt(Side::Left, r)) + "|" +
                      std::string(c.nameAt(Side::Right, r)));
    return out;
}

using Rows = std::vector<std::string>;

TEST(Pairing, NamesPairIgnoringAsciiCase) {
    EXPECT_EQ(pairNames({"a.txt", "B.TXT", "c.txt"}, {"b.txt", "d.txt"}),
              (Rows{"a.txt|", "B.TXT|b.txt", "c.txt|", "|d.txt"}));
    EXPECT_EQ(pairNames({"readme.txt"}, {"README.TXT"}), (Rows{"readme.txt|README.TXT"}));
}

TEST(Pairing, RowsFollowTheByteOrderOfTheKeys) {
    EXPECT_EQ(pairNames({"ABC.TXT", "ABC_1.TXT", "ABC1.TXT", "ABC.BAK"}, {}),
              (Rows{"ABC.BAK|", "ABC.TXT|", "ABC1.TXT|", "ABC_1.TXT|"}));
    // A prefix first; digits before letters; "_" after "Z" (and after lower case raised);
    // bytes above 127 after all ASCII, as unsigned values.
    EXPECT_EQ(pairNames({"\xc3\xa9", "zz", "_", "a", "ab", "9", "~", "\x7f"}, {}),
              (Rows{"9|", "a|", "ab|", "zz|", "_|", "~|", "\x7f|", "\xc3\xa9|"}));
    // Keys that share the first eight bytes are still told apart.
    EXPECT_EQ(pairNames({"abcdefgh2", "abcdefgh1", "ABCDEFGH"}, {"abcdefgh10"}),
              (Rows{"ABCDEFGH|", "abcdefgh1|", "|abcdefgh10", "abcdefgh2|"}));
}

TEST(Pairing, NamesThatDifferOnlyInCaseEachGetARow) {
    const struct {
        std::vector<std::string> left, right;
        Rows rows;
    } cases[] = {
        // An exact partner shares its row; the rest follow byte order.
        {{"readme.txt", "README.TXT"}, {"readme.txt"}, {"README.TXT|", "readme.txt|readme.txt"}},
        {{"readme.txt", "README.TXT"}, {"README.TXT"}, {"README.TXT|README.TXT", "readme.txt|"}},
        // No exact partner: paired in byte order, left with right.
        {{"readme.txt", "README.TXT"}, {"Readme.txt"}, {"README.TXT|Readme.txt", "readme.txt|"}},
        {{"b", "B"}, {"b", "B"}, {"B|B", "b|b"}},
        // Surplus on the right alone, ordered by its own name.
        {{"x"}, {"X", "x", "xX"}, {"|X", "x|x", "|xX"}},
        {{"Ab", "aB"}, {"AB", "ab"}, {"Ab|AB", "aB|ab"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pairNames(c.left, c.right), c.rows);
    // Names of another key stay outside the group.
    EXPECT_EQ(pairNames({"a", "B", "b", "c"}, {"b"}), (Rows{"a|", "B|", "b|b", "c|"}));
}

TEST(Pairing, EmptySidesLeaveOnePlaceholderRow) {
    EXPECT_EQ(pairNames({}, {}), (Rows{"|"}));
    EXPECT_EQ(pairNames({}, {"x", "y"}), (Rows{"|x", "|y"}));
}

TEST(Pairing, ManyNamesStaySortedAndPaired) {
    std::vector<std::string> left, right;
    for (int i = 0; i < 3000; ++i) {
        left.push_back("f" + std::to_string(i * 7 % 3000));
        if (i % 3 == 0)
            right.push_back("F" + std::to_string(i));
    }
    const Rows rows = pairNames(left, right);
    ASSERT_EQ(rows.size(), 3000u);
    auto key = [](const std::string& row) { return matchKey(row.substr(0, row.find('|'))); };
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LT(key(rows[i - 1]), key(rows[i]));
    for (const auto& r : rows) {
        const auto bar = r.find('|');
        if (bar + 1 < r.size()) {
            EXPECT_EQ(matchKey(r.substr(0, bar)), matchKey(r.substr(bar + 1)));
        }
    }
}

} // namespace
} // namespace quillfen

namespace quillfen {
namespace {

// Enough names for the sort to run in pieces: shared long beginnings, one key in several
// letter cases, names that begin other names, bytes beside the letters and above ASCII,
// NUL bytes at the end, in an order far from sorted.
std::vector<std::string> manyNames() {
    static const char* const kShapes[] = {
        "IMG_%.jpg", "img_%.JPG", "Backup of the quarterly report %", "%", "%.", "\xff\xfe%", "`%{",
        "@%[",       "a%",
    };
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < 30000; ++i) {
        const std::uint32_t scrambled = (i * 7919u) % 30000u; // a permutation
        for (const char* shape : kShapes) {
            std::string n = shape;
            if (shape == kShapes[8])
                n.append(2, '\0');
            n.replace(n.find('%'), 1, std::to_string(scrambled));
            names.push_back(std::move(n));
        }
    }
    return names;
}

// Where a name stands in a listing in its order.
std::size_t placeOf(const SideListing& l, std::string_view name) {
    std::size_t lo = 0, hi = l.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const int k = compareMatchKeys(l.name(mid), name);
        if (k < 0 || (k == 0 && l.name(mid) < name))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

TEST(Pairing, ASortInPiecesIsTheSerialSort) {
    const SideListing l = listingOf(manyNames());
    const std::vector<std::uint32_t> serial = sortByMatchKey(l, 1);
    ASSERT_EQ(serial.size(), l.size());
    for (std::size_t i = 1; i < serial.size(); ++i) {
        const std::string_view a = l.name(serial[i - 1]), b = l.name(serial[i]);
        const int key = compareMatchKeys(a, b);
        ASSERT_TRUE(key < 0 || (key == 0 && a < b)) << i;
    }
    for (const unsigned threads : {2u, 3u, 4u})
        EXPECT_EQ(sortByMatchKey(l, threads), serial) << threads << " threads";
}

// Pairing in pieces: the pieces meet where a key begins on both sides, also where one side
// holds several names of that key or none, and give the rows the whole gives.
TEST(Pairing, PairingInPiecesIsTheSerialPairing) {
    const std::vector<std::string> names = manyNames();
    std::vector<std::string> right;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (i % 3 != 0)
            right.push_back(i % 5 == 0 ? "IMG_" + names[i] : names[i]);
    const SideListing l = listingOf(names), r = listingOf(right);
    const std::vector<std::uint32_t> lo = sortByMatchKey(l), ro = sortByMatchKey(r);
    auto entries = [](const std::vector<ComparisonRow>& rows) {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (const ComparisonRow& row : rows)
            out.emplace_back(row.entry.left(), row.entry.right());
        return out;
    };
    const auto serial = entries(pairSides(l, lo, r, ro, 1));
    for (const unsigned threads : {2u, 3u, 8u}) {
        EXPECT_EQ(entries(pairSides(l, lo, r, ro, threads)), serial) << threads << " threads";
        EXPECT_EQ(entries(pairSides(r, ro, l, lo, threads)).size(), serial.size());
    }
    const SideListing none;
    EXPECT_EQ(entries(pairSides(none, {}, r, ro, 8)), entries(pairSides(none, {}, r, ro, 1)));

    // Every key held by four names on the left: a piece cut at an arbitrary place would
    // split a group.
    std::vector<std::string> grouped, some;
    for (int i = 0; i < 40000; ++i)
        for (const char* shape : {"x%a", "X%a", "x%A", "X%A"}) {
            std::string n = shape;
            n.replace(1, 1, std::to_string(i));
            grouped.push_back(n);
            if (i % 2 == 0 && shape[2] == 'A')
                some.push_back(n);
        }
    const SideListing g = listingOf(grouped), s2 = listingOf(some);
    const std::vector<std::uint32_t> go = sortByMatchKey(g), so = sortByMatchKey(s2);
    const auto whole = entries(pairSides(g, go, s2, so, 1));
    for (const unsigned threads : {2u, 3u, 5u, 8u})
        EXPECT_EQ(entries(pairSides(g, go, s2, so, threads)), whole) << threads << " threads";
}

// Pairing again only the keys an edit touched gives the rows of pairing all again: names
// removed and added, alone or in groups of one key, a group emptied, a key new to both
// sides, at the ends and in the middle.
TEST(Pairing, PairingTheChangedKeysAgainIsPairingAll) {
    auto sorted = [](std::vector<std::string> names) {
        SideListing l = listingOf(names);
        l.reorder(sortByMatchKey(l));
        return l;
    };
    auto iota = [](std::size_t n) {
        std::vector<std::uint32_t> v(n);
        for (std::size_t i = 0; i < n; ++i)
            v[i] = std::uint32_t(i);
        return v;
    };
    auto entries = [](const std::vector<ComparisonRow>& rows) {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (const ComparisonRow& row : rows)
            out.emplace_back(row.entry.left(), row.entry.right());
        return out;
    };
    std::vector<std::string> left, right;
    for (int i = 0; i < 400; ++i) {
        const std::string n = std::to_string(i);
        left.push_back("a" + n);
        if (i % 3 != 0)
            right.push_back("a" + n);
        if (i % 10 == 0) {
            left.push_back("A" + n);
            right.push_back("A" + n);
        }
    }
    const struct {
        const char* what;
        std::vector<std::string> removeLeft, addLeft, removeRight, addRight;
    } cases[] = {
        {"one name changed", {"a5"}, {"a5"}, {}, {}},
        {"one name gone, one new", {"a7"}, {"b7"}, {}, {}},
        {"names of one key", {"A10"}, {"a10", "A10x"}, {"A20"}, {"a20"}},
        {"a group emptied", {"a30", "A30"}, {}, {"A30"}, {}},
        {"at both ends", {"a0", "a99"}, {"0", "zzz"}, {"a1"}, {"~", "0"}},
        {"a key new to both sides", {}, {"new"}, {}, {"NEW", "New"}},
        {"nothing", {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        PerSide<SideListing> before{{sorted(left), sorted(right)}};
        PerSide<SideListing> after = before;
        PerSide<ListingEdits> edits;
        const PerSide<const std::vector<std::string>*> removes{{&c.removeLeft, &c.removeRight}};
        const PerSide<const std::vector<std::string>*> adds{{&c.addLeft, &c.addRight}};
        for (const Side s : kBothSides) {
            std::vector<std::pair<std::size_t, FileFacts>> added;
            for (const std::string& n : *removes[s]) {
                const std::size_t at = placeOf(before[s], n);
                ASSERT_EQ(before[s].name(at), n) << c.what;
                edits[s].removed.push_back(at);
            }
            std::sort(edits[s].removed.begin(), edits[s].removed.end());
            std::vector<std::string> names = *adds[s];
            std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
                const int k = compareMatchKeys(a, b);
                return k < 0 || (k == 0 && a < b);
            });
            for (const std::string& n : names) {
                added.emplace_back(placeOf(before[s], n), FileFacts{n});
                edits[s].addedAt.push_back(added.back().first);
            }
            after[s].splice(edits[s].removed, added);
        }
        const auto oldRows = pairSides(before.left(), iota(before.left().size()), before.right(),
                                       iota(before.right().size()));
        const auto whole = pairSides(after.left(), iota(after.left().size()), after.right(),
                                     iota(after.right().size()));
        const auto again =
            repairSides(oldRows, {{&before.left(), &before.right()}},
                        {{&after.left(), &after.right()}}, {{&edits.left(), &edits.right()}});
        EXPECT_EQ(entries(again), entries(whole)) << c.what;
    }
}

// Pieces cut where a key begins on both sides: whatever the two sides hold, the rows are
// those of one pass, groups of one key (case variants) never split between pieces.
TEST(Pairing, PairingInPiecesGivesTheSerialRows) {
    const std::vector<std::string> many = manyNames();
    std::vector<std::string> everyThird, caseVariants, threeCases, oneCase;
    // Every key in three letter cases, an odd number of them: an even cut falls inside a
    // group.
    for (int i = 0; i < 100001; ++i) {
        for (const char* shape : {"name", "NAME", "Name"})
            threeCases.push_back(shape + std::to_string(i));
        oneCase.push_back("nAmE" + std::to_string(i));
    }
    for (std::size_t i = 0; i < many.size(); ++i) {
        if (i % 3 == 0)
            everyThird.push_back(many[i]);
        if (i % 5 == 0)
            caseVariants.push_back(matchKey(many[i]));
    }
    const struct {
        const char* what;
        std::vector<std::string> left, right;
    } cases[] = {
        {"same", many, many},
        {"right a third", many, everyThird},
        {"left a third", everyThird, many},
        {"case variants", many, caseVariants},
        {"left empty", {}, many},
        {"right empty", many, {}},
        {"three cases", threeCases, oneCase},
        {"three cases right", oneCase, threeCases},
    };
    for (const auto& c : cases) {
        const SideListing l = listingOf(c.left), r = listingOf(c.right);
        const auto lo = sortByMatchKey(l), ro = sortByMatchKey(r);
        const std::vector<ComparisonRow> serial = pairSides(l, lo, r, ro, 1);
        for (const unsigned threads : {2u, 3u, 8u}) {
            const std::vector<ComparisonRow> pieces = pairSides(l, lo, r, ro, threads);
            ASSERT_EQ(pieces.size(), serial.size()) << c.what << ", " << threads << " threads";
            for (std::size_t i = 0; i < serial.size(); ++i)
                ASSERT_TRUE(pieces[i].entry == serial[i].entry)
                    << c.what << ", " << threads << " threads, row " << i;
        }
    }
}

// A piece that fails (memory running out) fails the step on the calling thread, after
// every other piece has finished with the data they share.
TEST(Pairing, AFailingPieceIsThrownOnTheCallingThread) {
    std::atomic<int> ran{0};
    EXPECT_THROW(onThreads(6,
                           [&](std::size_t k) {
                               ++ran;
                               if (k == 3)
                                   throw std::bad_alloc();
                           }),
                 std::bad_alloc);
    EXPECT_EQ(ran.load(), 6);
}

// A large comparison repaired on threads: the rows of pairing all again, the kept pairs
// with the content verdicts they had, the pairs of the changed keys with none.
TEST(Pairing, RepairingOnThreadsKeepsTheVerdictsOfTheKeptPairs) {
    std::vector<std::string> names;
    for (int i = 0; i < 300000; ++i)
        names.push_back("f" + std::to_string(i));
    auto sorted = [](const std::vector<std::string>& n) {
        SideListing l = listingOf(n);
        l.reorder(sortByMatchKey(l));
        return l;
    };
    auto inOrder = [](const SideListing& l) {
        std::vector<std::uint32_t> v(l.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = std::uint32_t(i);
        return v;
    };
    const PerSide<SideListing> before{{sorted(names), sorted(names)}};
    std::vector<ComparisonRow> oldRows =
        pairSides(before.left(), inOrder(before.left()), before.right(), inOrder(before.right()));
    for (ComparisonRow& row : oldRows)
        row.contents = ContentVerdict::Same;
    // Left: f10 rewritten, f200000 gone, F5 new beside f5; right: f299999 gone.
    const std::set<std::string> touched = {matchKey("f10"), matchKey("f200000"), matchKey("f5"),
                                           matchKey("f299999")};
    PerSide<SideListing> after = before;
    PerSide<ListingEdits> edits;
    edits.left().removed = {placeOf(before.left(), "f10"), placeOf(before.left(), "f200000")};
    std::sort(edits.left().removed.begin(), edits.left().removed.end());
    std::vector<std::pair<std::size_t, FileFacts>> added = {
        {placeOf(before.left(), "F5"), FileFacts{"F5"}},
        {placeOf(before.left(), "f10"), FileFacts{"f10", 99}}};
    std::sort(added.begin(), added.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& a : added)
        edits.left().addedAt.push_back(a.first);
    after.left().splice(edits.left().removed, added, 4);
    edits.right().removed = {placeOf(before.right(), "f299999")};
    after.right().splice(edits.right().removed, {}, 4);

    const auto whole =
        pairSides(after.left(), inOrder(after.left()), after.right(), inOrder(after.right()), 8);
    for (const unsigned threads : {1u, 3u, 8u}) {
        const auto again = repairSides(oldRows, {{&before.left(), &before.right()}},
                                       {{&after.left(), &after.right()}},
                                       {{&edits.left(), &edits.right()}}, threads);
        ASSERT_EQ(again.size(), whole.size()) << threads;
        for (std::size_t r = 0; r < whole.size(); ++r) {
            ASSERT_TRUE(again[r].entry == whole[r].entry) << threads << " threads, row " << r;
            const Side s = again[r].entry.left() != kBlank ? Side::Left : Side::Right;
            const std::string key = matchKey(after[s].name(std::size_t(again[r].entry[s])));
            const bool changed = touched.count(key) != 0;
            ASSERT_EQ(again[r].contents, changed ? ContentVerdict::Unchecked : ContentVerdict::Same)
                << threads << " threads, row " << r << " " << key;
        }
    }
}

} // namespace
} // namespace quillfen
