// The scroll bar's range and thumb, and the first-letter search with its key rule.
#include "grid/cell_colors.h"
#include "grid/first_letter_search.h"
#include "grid/scrolling.h"
#include "grid_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace quillfen {
namespace {

using test::comparisonOf;
using test::FileSpec;

TEST(ScrollRange, SetByEachComparison) {
    EXPECT_EQ(ScrollRange{}, (ScrollRange{0, 100})); // before the first comparison
    const struct {
        int dataRows;
        int visible;
        int maximum;
    } cases[] = {
        {100, 20, 80}, {21, 20, 1}, {20, 20, 0}, {5, 20, 0}, {1, 0, 1}, {1, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scrollRangeAfterComparison(c.dataRows, c.visible), (ScrollRange{0, c.maximum}))
            << c.dataRows << " " << c.visible;
    EXPECT_EQ(kScrollPageStep, 5);
    EXPECT_EQ(kScrollSingleStep, 1);
}

TEST(ScrollRange, ThumbFollowsTheTopRowWithinTheRange) {
    const ScrollRange range{0, 80};
    const struct {
        int topRow;
        int position;
    } cases[] = {
        {0, 0},   {5, 5},
        {80, 80}, {95, 80}, // the window shrank since the comparison: the grids go back to 80
        {-1, 0},
    };
    for (const auto& c : cases) {
        const int p = thumbPositionForTopRow(range, c.topRow);
        EXPECT_EQ(p, c.position) << c.topRow;
        EXPECT_EQ(topRowForPosition(p), c.position); // the row the position stands for
    }
    EXPECT_EQ(clampPosition(range, 200), 80);
    EXPECT_EQ(clampPosition(range, -3), 0);
    EXPECT_EQ(clampPosition(ScrollRange{}, 100), 100);
}

TEST(SearchCharacter, OnlyAPrintableCharacterWithoutCtrlAltOrMeta) {
    const struct {
        const char* text;
        bool ctrl, alt, meta;
        std::optional<std::string> ch;
    } cases[] = {
        {"a", false, false, false, "A"},
        {"A", false, false, false, "A"}, // Shift is not looked at
        {"z", false, false, false, "Z"},
        {"7", false, false, false, "7"}, // the keypad's digits type digits
        {"(", false, false, false, "("},
        {"_", false, false, false, "_"},
        {"\xc3\xa9", false, false, false, "\xc3\xa9"}, // é stays é, as in the keys
        {"", false, false, false, std::nullopt},       // arrows, function keys
        {" ", false, false, false, std::nullopt},      // Space flips the mark
        {"\t", false, false, false, std::nullopt},
        {"\r", false, false, false, std::nullopt},
        {"\x1b", false, false, false, std::nullopt},
        {"\x7f", false, false, false, std::nullopt},
        {"\xc2\x85", false, false, false, std::nullopt}, // a C1 control
        {"\xff", false, false, false, std::nullopt},
        {"\xf8\x88\x80", false, false, false, std::nullopt}, // no UTF-8 lead byte
        {"\xc3", false, false, false, std::nullopt},         // cut short
        {"ab", false, false, false, std::nullopt},           // not one key's character
        {"a", true, false, false, std::nullopt},             // Ctrl+A selects all
        {"a", false, true, false, std::nullopt},
        {"a", false, false, true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(searchCharacter(c.text, c.ctrl, c.alt, c.meta), c.ch)
            << '"' << c.text << "\" " << c.ctrl << c.alt << c.meta;
}

// Each sequence is one user's keys in one grid; a release's expected text is what it
// searches for, "-" where it searches nothing.
TEST(PressedKeys, TheReleaseSearchesForWhatThePressTyped) {
    constexpr std::uint64_t kA = 38, kB = 56, kMinus = 20;
    enum Op { Press, Repeat, Release, RepeatRelease, Clear };
    struct Key {
        Op op;
        std::uint64_t key = 0;
        const char* text = "";
        bool ctrl = false, alt = false, meta = false;
        const char* searches = "-"; // for a release
    };
    const struct {
        const char* what;
        std::vector<Key> keys;
    } cases[] = {
        {"a letter", {{Press, kA, "a"}, {Release, kA, "", false, false, false, "A"}}},
        // The shortcut took the press; Ctrl was let go before the A.
        {"Ctrl+A, Ctrl up first", {{Release, kA, "a"}}},
        {"Ctrl+A, A up first", {{Release, kA}}},
        {"a chord no shortcut took",
         {{Press, kA, "\x01", true}, {Release, kA, "a"}}}, // Ctrl let go before the A
        {"Alt+B, Alt up first", {{Press, kB, "b", false, true}, {Release, kB, "b"}}},
        {"Meta+B", {{Press, kB, "b", false, false, true}, {Release, kB, "b"}}},
        // A menu took the press of its access key; the release came to the grid.
        {"access key", {{Release, kB, "b"}}},
        {"Shift+minus, Shift up first",
         {{Press, kMinus, "_"}, {Release, kMinus, "-", false, false, false, "_"}}},
        {"a held key searches once",
         {{Press, kB, "b"},
          {RepeatRelease, kB, "b"},
          {Repeat, kB, "b"},
          {RepeatRelease, kB, "b"},
          {Repeat, kB, "b"},
          {Release, kB, "b", false, false, false, "B"}}},
        {"rolled over",
         {{Press, kA, "a"},
          {Press, kB, "b"},
          {Release, kA, "", false, false, false, "A"},
          {Release, kB, "", false, false, false, "B"}}},
        {"pressed before the grid had the focus", {{Press, kA, "a"}, {Clear}, {Release, kA, "a"}}},
        {"one release per press",
         {{Press, kA, "a"}, {Release, kA, "", false, false, false, "A"}, {Release, kA, "a"}}},
        // Its release went elsewhere: the press that follows decides.
        {"pressed again",
         {{Press, kA, "\x01", true},
          {Press, kA, "a"},
          {Release, kA, "", false, false, false, "A"}}},
        {"no character", {{Press, kA, ""}, {Release, kA, ""}}},
        {"Space", {{Press, kA, " "}, {Release, kA, " "}}},
    };
    for (const auto& c : cases) {
        PressedKeys keys;
        int n = 0;
        for (const Key& k : c.keys) {
            switch (k.op) {
            case Press:
            case Repeat:
                keys.pressed(k.key, k.text, k.ctrl, k.alt, k.meta, k.op == Repeat);
                break;
            case Release:
            case RepeatRelease: {
                const std::optional<std::string> ch = keys.released(k.key, k.op == RepeatRelease);
                EXPECT_EQ(ch.value_or("-"), k.searches) << c.what << ", key " << n;
                break;
            }
            case Clear:
                keys.clear();
                break;
            }
            ++n;
        }
    }
}

// Left side in match-key order; row 5 is blank on the left (a right-only file).
Comparison searchFixture() {
    return comparisonOf({
        {FileSpec{"(paren"}, std::nullopt},     // 0
        {FileSpec{"1one"}, std::nullopt},       // 1
        {FileSpec{"Alpha"}, std::nullopt},      // 2
        {FileSpec{"apple"}, FileSpec{"apple"}}, // 3
        {FileSpec{"beta"}, std::nullopt},       // 4
        {std::nullopt, FileSpec{"bonly"}},      // 5
        {FileSpec{"bravo"}, std::nullopt},      // 6
        {FileSpec{"zulu"}, std::nullopt},       // 7
        {FileSpec{"\xc3\xa9"
                  "clair"},
         std::nullopt}, // 8: after every ASCII key
    });
}

TEST(FirstLetterSearch, StartRowAndStopAtTheLastMatch) {
    const Comparison c = searchFixture();
    const struct {
        int current;
        const char* ch;
        int expected;
    } cases[] = {
        {kHeaderRow, "A", 2},                           // no file current: from the top
        {2, "A", 3},                                    // the next file with that initial
        {3, "A", 3},                                    // the last one: no wrap to the top
        {4, "A", 2},                                    // A ranks before B: from the top
        {4, "B", 6},                                    // passes over the blank row
        {5, "B", 4},                                    // a blank current row searches from the top
        {6, "B", 6},          {7, "B", 4}, {4, "Q", 4}, // no file begins with it
        {7, "(", 0},          {2, "1", 1}, {4, "\xc3\xa9", 8},
        {8, "\xc3\xa9", 8},   {8, "Z", 7}, // Z ranks before the initial of row 8
        {2, "", 2},
    };
    for (const auto& t : cases)
        EXPECT_EQ(firstLetterSearch(c, Side::Left, t.current, t.ch), t.expected)
            << t.current << " " << t.ch;
}

TEST(FirstLetterSearch, EachGridSearchesItsOwnFiles) {
    const Comparison c = searchFixture();
    EXPECT_EQ(firstLetterSearch(c, Side::Right, kHeaderRow, "B"), 5);
    EXPECT_EQ(firstLetterSearch(c, Side::Right, 5, "A"), 3);
    EXPECT_EQ(firstLetterSearch(c, Side::Right, 3, "Z"), 3);
    // Before any comparison the one placeholder row holds nothing to find.
    EXPECT_EQ(firstLetterSearch(Comparison{}, Side::Left, 0, "A"), 0);
}

TEST(FirstLetterSearch, TypedLetterThroughTheKeyRule) {
    const Comparison c = searchFixture();
    int row = kHeaderRow;
    for (int expected : {4, 6, 6}) { // "b", "b", "b"
        const auto ch = searchCharacter("b", false, false, false);
        ASSERT_TRUE(ch);
        row = firstLetterSearch(c, Side::Left, row, *ch);
        EXPECT_EQ(row, expected);
    }
    // Ctrl+A searches nothing: the current row stays.
    EXPECT_FALSE(searchCharacter("a", true, false, false));
}

} // namespace
} // namespace quillfen
