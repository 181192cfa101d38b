// The colour, alignment and hint of every kind of cell.
#include "grid/cell_colors.h"
#include "grid_fixture.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::comparisonOf;
using test::FileSpec;
using test::RowSpec;

// Distinct values, so that a swapped foreground and background shows.
Settings distinctColours() {
    Settings s;
    s.SizeColorF = 0x000011;
    s.SizeColorB = 0x000012;
    s.NewerColorF = 0x000021;
    s.NewerColorB = 0x000022;
    s.OlderColorF = 0x000031;
    s.OlderColorB = 0x000032;
    return s;
}

// Passed to each cellColor call in these tests. The expected values below repeat its numbers by
// hand, foreground first and background second, so a number changed in distinctColours has to be
// changed there as well.
const Settings kColours = distinctColours();
const CellColors kPlain{};
const CellColors kSize{0x000011, 0x000012};
const CellColors kNewer{0x000021, 0x000022};
const CellColors kOlder{0x000031, 0x000032};
// A silver background with the foreground left unset, which differs from kPlain, where neither is
// set.
const CellColors kCheck{std::nullopt, kSilver};

// A DOS time stores its seconds in steps of two, so the seconds passed in are even: 10:20:32 is
// the smallest step after 10:20:30.
DosDateTime at(int y, int mo, int d, int h, int mi, int s) {
    return packDos({y, mo, d, h, mi, s});
}

const DosDateTime kBase = at(2001, 3, 4, 10, 20, 30);
// Two true times on either side of the years a DOS date can hold, 1980 to 2107. They go into the
// last field of a FileSpec whose DOS time is kNoDosDate, so that the row shows "N/A" but still has
// an order in time.
const std::int64_t k1975 = test::utcSeconds(1975, 6, 1);
const std::int64_t k2110 = test::utcSeconds(2110, 6, 1);

// Each case is a comparison of a single row, so the row asked for is 0 throughout. Both sides are
// spelled out because the date colours mirror each other: where the left cell is newer the right
// one is older, while a differing size gets the same colours on both.
TEST(CellColor, EachKindOfRow) {
    // The colours of Size, Date and Time on the left and on the right of one row.
    const struct {
        const char* what;
        RowSpec row;
        // Date and Time are expected separately since each is coloured only where its own shown
        // text differs. With 5 March against 4 March, both at 10:20:30, the date is coloured and
        // the equal time stays plain.
        CellColors leftSize, leftDate, leftTime;
        CellColors rightSize, rightDate, rightTime;
    } cases[] = {
        {"left only",
         {FileSpec{"a", 5, kBase}, std::nullopt},
         kPlain,
         kPlain,
         kPlain,
         kPlain,
         kPlain,
         kPlain},
        {"right only",
         {std::nullopt, FileSpec{"a", 5, kBase}},
         kPlain,
         kPlain,
         kPlain,
         kPlain,
         kPlain,
         kPlain},
        {"equal",
         {FileSpec{"a", 5, kBase}, FileSpec{"A", 5, kBase}},
         kPlain,
         kPlain,
         kPlain,
         kPlain,
         kPlain,
         kPlain},
        {"size differs",
         {FileSpec{"a", 5, kBase}, FileSpec{"a", 6, kBase}},
         kSize,
         kPlain,
         kPlain,
         kSize,
         kPlain,
         kPlain},
        {"left newer by days",
         {FileSpec{"a", 5, at(2001, 3, 9, 11, 0, 0)}, FileSpec{"a", 5, kBase}},
         kPlain,
         kNewer,
         kNewer,
         kPlain,
         kOlder,
         kOlder},
        {"right newer, same date, time differs",
         {FileSpec{"a", 5, kBase}, FileSpec{"a", 5, at(2001, 3, 4, 10, 20, 32)}},
         kPlain,
         kPlain,
         kOlder,
         kPlain,
         kPlain,
         kNewer},
        {"a day apart at the same time of day",
         {FileSpec{"a", 5, at(2001, 3, 5, 10, 20, 30)}, FileSpec{"a", 5, kBase}},
         kPlain,
         kNewer,
         kPlain,
         kPlain,
         kOlder,
         kPlain},
        {"a hundred years apart: the shown dates are equal",
         {FileSpec{"a", 5, at(1990, 3, 4, 10, 20, 30)},
          FileSpec{"a", 5, at(2090, 3, 4, 10, 20, 30)}},
         kPlain,
         kPlain,
         kPlain,
         kPlain,
         kPlain,
         kPlain},
        {"twelve hours apart",
         {FileSpec{"a", 5, at(2001, 3, 4, 22, 20, 30)}, FileSpec{"a", 5, kBase}},
         kPlain,
         kPlain,
         kNewer,
         kPlain,
         kPlain,
         kOlder},
        {"N/A of 1975 against a date: older by its true time",
         {FileSpec{"a", 5, kNoDosDate, k1975}, FileSpec{"a", 5, kBase}},
         kPlain,
         kOlder,
         kOlder,
         kPlain,
         kNewer,
         kNewer},
        {"N/A of 2110 against a date: newer",
         {FileSpec{"a", 5, kNoDosDate, k2110}, FileSpec{"a", 5, kBase}},
         kPlain,
         kNewer,
         kNewer,
         kPlain,
         kOlder,
         kOlder},
        {"N/A against N/A: shown alike, so not coloured whatever their true times",
         {FileSpec{"a", 5, kNoDosDate, k1975}, FileSpec{"a", 9, kNoDosDate, k2110}},
         kSize,
         kPlain,
         kPlain,
         kSize,
         kPlain,
         kPlain},
        {"size and time both differ",
         {FileSpec{"a", 1000, kBase}, FileSpec{"a", 999, at(2107, 12, 31, 23, 59, 58)}},
         kSize,
         kOlder,
         kOlder,
         kSize,
         kNewer,
         kNewer},
    };
    for (const auto& t : cases) {
        const Comparison c = comparisonOf({t.row});
        // Names the case in any failure below, which would otherwise show nothing but colour
        // values from a shared line.
        SCOPED_TRACE(t.what);
        EXPECT_EQ(cellColor(c, Side::Left, 0, colSize, kColours), t.leftSize);
        EXPECT_EQ(cellColor(c, Side::Left, 0, colDate, kColours), t.leftDate);
        EXPECT_EQ(cellColor(c, Side::Left, 0, colTime, kColours), t.leftTime);
        EXPECT_EQ(cellColor(c, Side::Right, 0, colSize, kColours), t.rightSize);
        EXPECT_EQ(cellColor(c, Side::Right, 0, colDate, kColours), t.rightDate);
        EXPECT_EQ(cellColor(c, Side::Right, 0, colTime, kColours), t.rightTime);
        // colCheck is silver on every row, and the other columns are never coloured.
        for (const Side side : kBothSides) {
            EXPECT_EQ(cellColor(c, side, 0, colCheck, kColours), kCheck);
            for (Column col : {colName, colAttr, colDateKey, colSizeRaw, colMatchKey, colSide})
                EXPECT_EQ(cellColor(c, side, 0, col, kColours), kPlain) << col;
        }
    }
}

// The pair differs in size and in date on purpose: as row 0 it would get colours in both columns,
// so a header index mistaken for a file row shows up here.
TEST(CellColor, HeaderRowOnlyItsCheckCellIsSilver) {
    const Comparison c = comparisonOf({{FileSpec{"a", 5, kNoDosDate}, FileSpec{"a", 6, kBase}}});
    for (const Side side : kBothSides)
        for (int col = colCheck; col < kColumnCount; ++col)
            EXPECT_EQ(cellColor(c, side, kHeaderRow, Column(col), kColours),
                      col == colCheck ? kCheck : kPlain)
                << sideNumber(side) << " " << col;
}

// The row exists but holds no file, so size and date have to come out plain without an entry to
// read, while the check cell keeps its silver.
TEST(CellColor, PlaceholderRowBeforeAnyComparison) {
    const Comparison c; // one row, blank on both sides
    EXPECT_EQ(cellColor(c, Side::Left, 0, colCheck, kColours), kCheck);
    EXPECT_EQ(cellColor(c, Side::Left, 0, colSize, kColours), kPlain);
    EXPECT_EQ(cellColor(c, Side::Right, 0, colDate, kColours), kPlain);
}

// The rule as stated on the texts the grids show, against the decision that reads the
// entries: they must agree for every pair of times and sizes and every date order.
CellColors colourFromTexts(const Comparison& c, Side side, Column col, const DisplayFormats& f,
                           const Settings& s) {
    const Side theirSide = other(side);
    auto text = [&](Side sd, Column cl) { return cellText(c, sd, 0, cl, f); };
    if (col == colCheck)
        return {std::nullopt, kSilver};
    // A row without a partner has nothing to be compared with. This comes after the check column,
    // which is silver on such rows too, and before the file times are read further down.
    if (text(side, colName).empty() || text(theirSide, colName).empty())
        return {};
    if (col == colSize)
        return text(side, colSize) != text(theirSide, colSize)
                   ? CellColors{s.SizeColorF, s.SizeColorB}
                   : CellColors{};
    // Name, attributes and the remaining columns have no colour rule.
    if (col != colDate && col != colTime)
        return {};
    // The keys in their text order; "N/A" on either side by the true times.
    const std::string mine = text(side, colDateKey), theirs = text(theirSide, colDateKey);
    // Both dereferences rely on the early return for blank names: past it, each side holds a file.
    const std::int64_t mySeconds = c.fileAt(side, 0)->mtimeSeconds;
    const std::int64_t theirSeconds = c.fileAt(theirSide, 0)->mtimeSeconds;
    // Compared as text, "N/A" would sort after any key that starts with a digit, and a file of
    // 1975 would pass for newer than one of 2001. One "N/A" is therefore enough to switch both
    // sides to their true seconds.
    const bool na = mine == "N/A" || theirs == "N/A";
    const bool later = na ? mySeconds > theirSeconds : mine > theirs;
    const bool earlier = na ? mySeconds < theirSeconds : mine < theirs;
    // Being later is not enough for a colour. Midnight on 1 January 1980 and of 2080 have
    // different keys but the same shown date and time, so both cells stay plain; so do two "N/A"
    // cells whose true times are a second apart.
    const bool shownDiffers = text(side, col) != text(theirSide, col);
    if (later && shownDiffers)
        return {s.NewerColorF, s.NewerColorB};
    if (earlier && shownDiffers)
        return {s.OlderColorF, s.OlderColorB};
    // Reached when the keys are equal, or when they differ but this column shows the same text on
    // both sides.
    return {};
}

// Runs 13 times against 13, with three left sizes and two right ones, under three date orders:
// 3042 one-row comparisons. cellColor is given no display format, so its one answer has to match
// the texts of all three orders.
TEST(CellColor, AgreesWithTheShownTextsInEveryDateOrder) {
    const struct {
        DosDateTime dos;
        // Left at 0 by the entries that have a real DOS time; the three "N/A" entries need it to
        // be ordered.
        std::int64_t outOfRange = 0;
    } times[] = {
        {kNoDosDate, k1975},
        {kNoDosDate, k1975 + 1},
        {kNoDosDate, k2110},
        {at(1980, 1, 1, 0, 0, 0)},
        {at(1980, 1, 1, 12, 0, 0)},
        {at(1980, 1, 2, 0, 0, 0)},
        {at(1999, 12, 31, 23, 59, 58)},
        {at(2000, 1, 1, 0, 0, 0)},
        {at(2001, 3, 4, 10, 20, 30)},
        {at(2001, 4, 3, 10, 20, 30)}, // day and month swapped
        {at(2003, 1, 4, 10, 20, 30)},
        {at(2080, 1, 1, 0, 0, 0)}, // the shown year of 1980
        {at(2107, 12, 31, 23, 59, 58)},
    };
    // The right side takes 0 and 1001 from these, which gives equal pairs (0 and 0, 1001 and 1001)
    // as well as a difference in the last digit alone (1000 and 1001).
    const std::uint64_t sizes[] = {0, 1000, 1001};
    const char* dateOrders[] = {"M/d/yy", "dd.MM.yy", "yyyy-MM-dd"};
    for (const char* order : dateOrders) {
        const DisplayFormats f = deriveDisplayFormats({",", order, "HH:mm"});
        for (const auto& lt : times)
            for (const auto& rt : times)
                for (std::uint64_t ls : sizes)
                    for (std::uint64_t rs : {std::uint64_t(0), std::uint64_t(1001)}) {
                        const Comparison c =
                            comparisonOf({{FileSpec{"a", ls, lt.dos, lt.outOfRange},
                                           FileSpec{"a", rs, rt.dos, rt.outOfRange}}});
                        // ASSERT ends the test at the first mismatch, since one wrong rule would
                        // otherwise report thousands of failures. The message carries the date
                        // order, both times, the side and the column, but not the two sizes.
                        for (const Side side : kBothSides)
                            for (Column col : {colCheck, colName, colSize, colDate, colTime})
                                ASSERT_EQ(cellColor(c, side, 0, col, kColours),
                                          colourFromTexts(c, side, col, f, kColours))
                                    << order << " " << lt.dos << "/" << lt.outOfRange << " "
                                    << rt.dos << "/" << rt.outOfRange << " " << sideNumber(side)
                                    << " " << col;
                    }
    }
}

// Rows 0 and 7 stand for file rows. The header has rules of its own: Size is centred there and
// right-aligned below, Date is centred there and left-aligned below.
TEST(CellAlignment, TheTable) {
    const struct {
        int row;
        Column col;
        CellAlignment alignment;
    } cases[] = {
        {kHeaderRow, colCheck, CellAlignment::Left},  {kHeaderRow, colName, CellAlignment::Left},
        {kHeaderRow, colSize, CellAlignment::Center}, {kHeaderRow, colDate, CellAlignment::Center},
        {kHeaderRow, colTime, CellAlignment::Center}, {kHeaderRow, colAttr, CellAlignment::Left},
        {0, colCheck, CellAlignment::Left},           {0, colName, CellAlignment::Left},
        {0, colSize, CellAlignment::Right},           {0, colDate, CellAlignment::Left},
        {7, colTime, CellAlignment::Right},           {7, colAttr, CellAlignment::Left},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cellAlignment(c.row, c.col), c.alignment) << c.row << " " << c.col;
}

// The limit is the column width less three: at 100 pixels a text of 97 gets no hint and one of 98
// does. A column of 2 leaves -1, so the subtraction has to be signed; wrapped to a large unsigned
// number it would suppress the hint exactly where the text is hidden most.
TEST(GridHint, WholeTextOfANameOrSizeOnlyWhenWiderThanTheColumnLessThreePixels) {
    const struct {
        Column col;
        int textWidth;
        int columnWidth;
        bool shown;
    } cases[] = {
        {colName, 97, 100, false}, // fits within the margin
        {colName, 98, 100, true},
        {colName, 150, 100, true},
        {colName, 5, 2, true}, // a column dragged nearly shut
        // Sizes follow the same rule.
        {colSize, 66, 69, false},
        {colSize, 67, 69, true},
        {colDate, 500, 100, false},
        {colTime, 500, 100, false},
        {colAttr, 500, 10, false},
        {colCheck, 500, 10, false},
    };
    // An empty string means no hint. The text passed is the same in each case, so the result
    // depends on the column and the two widths alone.
    for (const auto& c : cases)
        EXPECT_EQ(gridHint(c.col, "A long text", c.textWidth, c.columnWidth),
                  c.shown ? "A long text" : "")
            << c.textWidth << " " << c.columnWidth << " " << c.col;
}

// In a column of 50 the limit is 47, so a title of 60 gets its hint and one of 40 does not.
TEST(GridHint, AHeaderTitleGetsOneLikeAName) {
    EXPECT_EQ(gridHint(colName, kColumnHeaders[colName], 60, 50), "File Name");
    EXPECT_EQ(gridHint(colName, kColumnHeaders[colName], 40, 50), "");
}

} // namespace
} // namespace quillfen
