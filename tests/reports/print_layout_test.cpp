// The printed listing's layout: where each text and rule stands, how differences are
// styled, and where pages break, measured with a font of fixed widths at 100 dots per inch.
#include "grid/grid_fixture.h"
#include "reports/print_layout.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace quillfen {
namespace {

using test::FileSpec;
using test::RowSpec;
using test::workspaceOf;

// Every character 10 units wide (12 in bold), every line 20 high: rows stand 28 apart.
class FixedMeasurer : public TextMeasurer {
public:
    int textWidth(std::string_view text, bool bold) override {
        int chars = 0;
        // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a character of
        // several bytes counts once: "\xC3\xA9" is 10 units wide, not 20. The expected cuts and
        // right edges below rest on this.
        for (const char c : text)
            chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return chars * (bold ? 12 : 10);
    }
    // Bold and plain share one height, so a bold heading doesn't change the row distance.
    int textHeight(std::string_view, bool) override { return 20; }
};

// At 100 dots per inch one unit is a hundredth of an inch, so 0.3 in is 30 units and the positions
// below can be checked by head.
constexpr int kDpi = 100;
// The heading stands at 30, the directories at 72 and the first row at 114, each step being one
// and a half lines of 28. This holds at kDpi only: at 95 dpi the block starts one unit higher.
constexpr int kFirstRow = 114; // 30 + 42 + 42
constexpr int kLine = 28;

// Only the vertical resolution can be varied. The horizontal one stays at kDpi, so the column
// positions hold for every case.
PageMetrics metricsWithBottom(int pageBottom, int dpiY = kDpi) {
    return {kDpi, dpiY, pageBottom, kLine};
}

// Runs a layout to its end and returns its pages in order. The date of the heading is a fixed
// text, so no result depends on the clock.
std::vector<PrintPage> allPages(const Workspace& ws, const PageMetrics& m, bool color = true,
                                const Settings& s = {}) {
    FixedMeasurer measurer;
    PrintLayout layout(ws, s, color, printHeading(ws, "06/19/98  3:45pm"), m, measurer);
    std::vector<PrintPage> pages;
    // One page object is handed to every call and copied into the vector after each, so nextPage
    // must leave nothing of the previous page in it. The page numbers and row counts checked below
    // would show leftovers.
    PrintPage page;
    while (layout.nextPage(page))
        pages.push_back(page);
    // Once the layout has ended it must stay ended: a further call returns false again instead of
    // starting over or giving an extra page.
    EXPECT_FALSE(layout.nextPage(page));
    return pages;
}

// The steps of one kind, in the order they are drawn.
template <class Step> std::vector<Step> stepsOf(const PrintPage& page) {
    // A step holds one of several kinds. get_if gives null for the other kinds, which are skipped,
    // so the order among steps of the wanted kind is kept but their order relative to other kinds
    // is lost.
    std::vector<Step> steps;
    for (const PrintStep& s : page.steps)
        if (const auto* t = std::get_if<Step>(&s))
            steps.push_back(*t);
    return steps;
}

std::vector<PrintText> textsOf(const PrintPage& page) {
    return stepsOf<PrintText>(page);
}

std::vector<PrintLine> linesOf(const PrintPage& page) {
    return stepsOf<PrintLine>(page);
}

// The texts of the page that stand at height y.
std::vector<PrintText> textsAt(const PrintPage& page, int y) {
    // The height must match exactly. The cells of one row share their y, so this yields a whole
    // row, and tests that index the result rely on the drawing order: left side first, then right.
    std::vector<PrintText> row;
    for (const PrintText& t : textsOf(page))
        if (t.y == y)
            row.push_back(t);
    return row;
}

// The result points into the given vector, or is null when no text is equal to the one sought. It
// must not be kept beyond the vector's life, which matters if a temporary is passed.
const PrintText* find(const std::vector<PrintText>& texts, const std::string& text) {
    const auto it = std::find_if(texts.begin(), texts.end(),
                                 [&](const PrintText& t) { return t.text == text; });
    return it == texts.end() ? nullptr : &*it;
}

// The arguments are year, month, day, hour, minute and second. Callers pass even seconds, which
// suits the two-second steps of DOS times.
DosDateTime at(int y, int mo, int d, int h, int mi, int s) {
    return packDos({y, mo, d, h, mi, s});
}

// Both sides get the same file, so no cell is styled as a difference and each side totals n files
// of 10 bytes.
std::vector<RowSpec> equalRows(int n) {
    std::vector<RowSpec> rows;
    for (int i = 0; i < n; ++i) {
        // Counting from 100 gives names of equal length, and for up to 100 rows each starts with
        // "f1", the prefix by which the page break test counts printed rows.
        const FileSpec f{"f" + std::to_string(100 + i) + ".txt", 10, at(2001, 1, 1, 10, 0, 0)};
        rows.push_back({f, f});
    }
    return rows;
}

// Names and dates are placed by their left edge, sizes and times by their right edge. "20,480" has
// six characters, is 60 units wide and ends at 235, so it starts at 175.
TEST(PrintLayout, CellsStandAtTheirColumnsAndRightEdges) {
    const FileSpec l{"Report.doc", 20480, at(1998, 6, 18, 16, 2, 10)};
    const FileSpec r{"Report.doc", 1234567, at(1998, 6, 10, 11, 30, 0)};
    Workspace ws = workspaceOf({{l, r}});
    const std::vector<PrintText> row =
        textsAt(allPages(ws, metricsWithBottom(1000)).at(0), kFirstRow);
    // Right edges stand at the column less the text's width (10 units a character).
    const std::pair<std::string, int> expected[] = {
        {"Report.doc", 10},  {"20,480", 235 - 60},    {"06/18/98", 243}, {"4:02:10pm", 362 - 90},
        {"Report.doc", 404}, {"1,234,567", 630 - 90}, {"06/10/98", 638}, {"11:30:00am", 757 - 100},
    };
    // This must stop the test on a mismatch, because the loop below indexes expected by the size
    // of row.
    ASSERT_EQ(row.size(), std::size(expected)); // no attribute letters on a plain file
    for (std::size_t i = 0; i < row.size(); ++i) {
        EXPECT_EQ(row[i].text, expected[i].first) << i;
        EXPECT_EQ(row[i].x, expected[i].second) << expected[i].first;
    }
}

TEST(PrintLayout, AttributesStandWithTheirRightEdgeAtTheColumn) {
    // The leading dot makes the file hidden, which gives the attribute letter "h" on both sides.
    Comparison c = test::comparisonOf({{FileSpec{".profile"}, FileSpec{".profile"}}});
    Workspace ws;
    ws.comparison = std::move(c);
    const auto row = textsAt(allPages(ws, metricsWithBottom(1000)).at(0), kFirstRow);
    ASSERT_NE(find(row, "h"), nullptr);
    std::vector<int> xs;
    for (const PrintText& t : row)
        if (t.text == "h")
            xs.push_back(t.x);
    // One letter is 10 units wide, so right edges at 388 and 790 put it at 378 and 780. The exact
    // list also shows that there is one letter for each side and no more.
    EXPECT_EQ(xs, (std::vector<int>{388 - 10, 790 - 10}));
}

TEST(PrintLayout, HeadingBlockAndRules) {
    Workspace ws = workspaceOf({{FileSpec{"a.txt"}, FileSpec{"a.txt"}}});
    // The value being typed and the one the rows were listed with are set alike here. The
    // exclusions further down differ between the two and show which one is printed.
    ws.fileSpec = ws.listedFileSpec = "*.txt,*.doc";
    ws.filter = ws.listedFilter = DisplayFilter::DifferentSize;
    ws.side(Side::Left).listedDirectory = "/data/work";
    ws.side(Side::Right).listedDirectory = "/backup/work";
    // The page is copied because the vector it comes from is a temporary that ends with this
    // statement.
    const PrintPage page = allPages(ws, metricsWithBottom(900)).at(0);
    const std::vector<PrintText> texts = textsOf(page);
    PrintTextStyle bold;
    bold.bold = true;
    const PrintText expected[] = {
        {10, 30, "File Specs: *.txt,*.doc     Filter: Different Size", bold},
        {600, 30, "06/19/98  3:45pm", bold},
        {730, 30, "Page 1", bold},
        {10, 72, "/data/work", {}},
        {404, 72, "/backup/work", {}},
    };
    // The page also holds the file row and the totals, so there may be more than five texts. Only
    // the first five, the heading block, are compared, and in drawing order.
    ASSERT_GE(texts.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(texts[i], expected[i]) << i;
    const std::vector<PrintLine> lines = linesOf(page);
    ASSERT_EQ(lines.size(), 2u);
    // The upright rule runs from 114 - 56 = 58, above the directories at 72, down to the page
    // bottom. The level one lies at 114 - 14 = 100, half a line above the first row.
    EXPECT_EQ(lines[0], (PrintLine{396, kFirstRow - 2 * kLine, 396, 900}));
    EXPECT_EQ(lines[1], (PrintLine{10, kFirstRow - 14, 790, kFirstRow - 14}));

    // Exclusions follow the file patterns and a tolerance the filter, only when the
    // rows were read with them.
    ws.listedExclusions = "*.o, *.tmp";
    // A pattern changed after the listing must not appear in the heading, since the printed rows
    // were not read with it.
    ws.exclusions = "*.typed-since";
    ws.comparison.tolerance = TimeTolerance::TwoSeconds;
    const std::vector<PrintText> excluded = textsOf(allPages(ws, metricsWithBottom(900)).at(0));
    ASSERT_FALSE(excluded.empty());
    EXPECT_EQ(excluded[0].text, "File Specs: *.txt,*.doc     Exclude: *.o, *.tmp     Filter: "
                                "Different Size     Time Tolerance: Within 2 Seconds");
}

TEST(PrintLayout, NamesAreCutToTheirWidthWithoutMark) {
    struct Case {
        std::string name, printed;
    };
    // Two bytes in UTF-8 but 10 units wide here. Fifteen of them are 30 bytes and 150 units, so a
    // cut after 15 bytes would split the eighth character and fail.
    const std::string e = "\xC3\xA9"; // é: one character of two bytes
    std::string fifteenE, twentyE;
    for (int i = 0; i < 15; ++i)
        fifteenE += e;
    twentyE = fifteenE + e + e + e + e + e;
    const Case cases[] = {
        {"exactly15chars!", "exactly15chars!"}, // 150 units: fits in 155
        {"sixteen_chars_ab", "sixteen_chars_a"},
        {std::string(200, 'x'), std::string(15, 'x')},
        {twentyE, fifteenE},          // cut by characters, never inside one
        {"readme.txt", "readme.txt"}, // as listed: no raised first letter
        {"bad\xFF\xFEname.txt", "bad\xEF\xBF\xBD\xEF\xBF\xBDname.txt"},
        // Shown as in the grids: a line feed as its picture, an override as U+FFFD.
        {"two\nlines", "two\xE2\x90\x8Alines"},
        {"a\xE2\x80\xAEtxt.exe", "a\xEF\xBF\xBDtxt.exe"},
    };
    // The name column takes 155 units: 15 characters need 150 and fit, a sixteenth would need 160
    // and is dropped. Replaced bytes count as one character each, so the name with two bad bytes
    // has 13 characters and stays whole.
    for (const Case& c : cases) {
        Workspace ws = workspaceOf({{FileSpec{c.name}, std::nullopt}});
        const auto row = textsAt(allPages(ws, metricsWithBottom(1000)).at(0), kFirstRow);
        ASSERT_FALSE(row.empty()) << c.name;
        // The file is on the left only, so the first text at this height is its name.
        EXPECT_EQ(row[0].text, c.printed) << c.name;
        EXPECT_EQ(row[0].x, 10);
    }
}

TEST(PrintLayout, DifferencesStyledInColourOrUnderlined) {
    // Six different small values, so a swap of foreground and background, or of size, newer and
    // older, shows up as a wrong style.
    Settings s;
    s.SizeColorF = 0x000001, s.SizeColorB = 0x000002;
    s.NewerColorF = 0x000003, s.NewerColorB = 0x000004;
    s.OlderColorF = 0x000005, s.OlderColorB = 0x000006;
    // After the two flags come foreground and background, in that order. Styles for colour
    // printing leave both flags off; the second flag alone is the underlining used without colour.
    const PrintTextStyle plain{}, size{false, false, 1, 2}, newer{false, false, 3, 4},
        older{false, false, 5, 6}, under{false, true};
    const DosDateTime base = at(2001, 1, 1, 10, 0, 0);
    struct Case {
        const char* what;
        FileSpec left, right;
        // Styles of size, date and time, left then right, in colour.
        PrintTextStyle color[6];
    };
    // Only cells whose own text differs are styled, but newer and older are decided by date and
    // time together. In the last case the right time 5:06:08 is earlier in the day than 10:00:00,
    // yet it is styled as newer because its date is later.
    const Case cases[] = {
        {"equal", {"a", 10, base}, {"a", 10, base}, {plain, plain, plain, plain, plain, plain}},
        {"size differs",
         {"a", 10, base},
         {"a", 11, base},
         {size, plain, plain, size, plain, plain}},
        {"left newer, time only",
         {"a", 10, at(2001, 1, 1, 11, 0, 0)},
         {"a", 10, base},
         {plain, plain, newer, plain, plain, older}},
        {"left newer, date only",
         {"a", 10, at(2001, 1, 2, 10, 0, 0)},
         {"a", 10, base},
         {plain, newer, plain, plain, older, plain}},
        {"right newer and larger, date and time",
         {"a", 10, base},
         {"a", 99, at(2002, 3, 4, 5, 6, 8)},
         {size, older, older, size, newer, newer}},
    };
    // Used only to name the column in a failure message; the order must match that of k below.
    const Column styled[] = {colSize, colDate, colTime};
    for (const Case& c : cases) {
        Workspace ws = workspaceOf({{c.left, c.right}});
        for (const bool color : {true, false}) {
            const auto row =
                textsAt(allPages(ws, metricsWithBottom(1000), color, s).at(0), kFirstRow);
            // Per side: name, size, date, time (no attributes here).
            ASSERT_EQ(row.size(), 8u) << c.what;
            for (int side = 0; side < 2; ++side) {
                EXPECT_EQ(row[std::size_t(side * 4)].style, plain) << c.what << " name";
                // Each side has four texts, the name first, so k = 0, 1, 2 reaches size, date and
                // time. For the right side's time, side = 1 and k = 2 give row[7] and color[5].
                for (int k = 0; k < 3; ++k) {
                    const PrintTextStyle& want = c.color[side * 3 + k];
                    // Without colour all differences look the same: newer, older and size styles
                    // each become plain underlining, and plain cells stay plain.
                    const PrintTextStyle expected = color ? want : (want == plain ? plain : under);
                    EXPECT_EQ(row[std::size_t(side * 4 + 1 + k)].style, expected)
                        << c.what << (color ? " colour" : " mono") << " side " << side << " column "
                        << styled[k];
                }
            }
        }
    }
}

// Compare Contents: the names of a pair whose bytes differ print in the size colours, or
// underlined; a pair of the same bytes prints its dates plain, though they differ.
TEST(PrintLayout, ContentVerdictsStyleTheNamesAndTheDates) {
    // Newer and older colours are left at their defaults. The pair with the same contents has
    // different dates, so any styling of its date by age would show against plain.
    Settings s;
    s.SizeColorF = 0x000001, s.SizeColorB = 0x000002;
    const PrintTextStyle plain{}, size{false, false, 1, 2}, under{false, true};
    const DosDateTime base = at(2001, 1, 1, 10, 0, 0), later = at(2001, 1, 2, 10, 0, 0);
    const struct {
        ContentVerdict verdict;
        DosDateTime rightTime;
        // The left date is plain in every case, so it needs no separate expectation for printing
        // without colour.
        PrintTextStyle name, leftDate; // in colour
    } cases[] = {
        {ContentVerdict::Different, base, size, plain},
        {ContentVerdict::Same, later, plain, plain},
        {ContentVerdict::Unreadable, base, plain, plain},
    };
    for (const auto& c : cases) {
        Workspace ws = workspaceOf({{FileSpec{"a", 10, base}, FileSpec{"a", 10, c.rightTime}}});
        ws.comparison.compareContents = true;
        // The verdict is set by hand on the finished row, together with the flag that says
        // contents were compared.
        ws.comparison.rows[0].contents = c.verdict;
        for (const bool color : {true, false}) {
            const auto row =
                textsAt(allPages(ws, metricsWithBottom(1000), color, s).at(0), kFirstRow);
            ASSERT_EQ(row.size(), 8u);
            const PrintTextStyle name = color || c.name == plain ? c.name : under;
            EXPECT_EQ(row[0].style, name) << int(c.verdict) << (color ? " colour" : " mono");
            EXPECT_EQ(row[4].style, name) << int(c.verdict) << (color ? " colour" : " mono");
            EXPECT_EQ(row[2].style, c.leftDate) << int(c.verdict);
        }
    }
}

// A file without a counterpart is not a difference in size or time, so its cells stay plain even
// though colour is on.
TEST(PrintLayout, OneSidedRowPrintsItsCellsPlainOnItsSideOnly) {
    const FileSpec f{".only.txt", 5000, at(2001, 1, 1, 10, 0, 0)}; // hidden: attribute "h"
    for (const bool left : {true, false}) {
        Workspace ws = left ? workspaceOf({{f, std::nullopt}}) : workspaceOf({{std::nullopt, f}});
        const auto row = textsAt(allPages(ws, metricsWithBottom(1000)).at(0), kFirstRow);
        // Name, size, date, time and attribute of the one file. A text for the absent side at this
        // height would raise the count.
        ASSERT_EQ(row.size(), 5u);
        EXPECT_EQ(row[4].text, "h");
        for (const PrintText& t : row) {
            EXPECT_EQ(t.style, PrintTextStyle{});
            // 396 is where the rule between the sides stands, so it divides left cells from right
            // ones.
            EXPECT_EQ(t.x < 396, left) << t.text;
        }
    }
}

// One listing of equal rows and where it must break. The page bottom and the vertical resolution
// are the inputs; the rest is expected.
struct PaginationCase {
    const char* what;
    int rows;
    int pageBottom;
    int dpiY;
    int pages;
    int totalsPage;  // from 0
    int totalsY;     // where the totals stand
    int rowsOnFirst; // rows printed on the first page
};

// Totals need more than 0.3 in below the last row and leave one empty line. With printY at 198, a
// bottom of 228 leaves 30 units and sends them to a new page; 229 leaves 31 and puts them at 198 +
// 28 = 226. With four rows and a bottom of 198, the fourth goes to page 2 at 114 and the totals to
// 170.
TEST(PrintLayout, PagesBreakWhereRowsReachTheBottom) {
    // Three rows at 114, 142 and 170 leave printY at 198.
    const PaginationCase cases[] = {
        {"advance reaches pageBottom: totals alone on the next page at its first row", 3, 198, kDpi,
         2, 1, kFirstRow, 3},
        {"less than 0.3 in left: totals on a new page", 3, 199, kDpi, 2, 1, kFirstRow, 3},
        {"exactly 0.3 in left: totals on a new page", 3, 228, kDpi, 2, 1, kFirstRow, 3},
        {"more than 0.3 in left: one empty line, then the totals", 3, 229, kDpi, 1, 0, 226, 3},
        // At 95 dpi the heading starts at 29 and printY ends at 197; 0.3 in is 28.5 units,
        // so 29 units left is room enough, though 28.5 rounds to 29.
        {"0.3 in compared before rounding", 3, 226, 95, 1, 0, 225, 3},
        {"rows go on at the next page", 4, 198, kDpi, 2, 1, kFirstRow + 2 * kLine, 3},
        {"empty listing: heading, one empty row, totals", 0, 1000, kDpi, 1, 0,
         kFirstRow + 2 * kLine, 0},
    };
    for (const PaginationCase& c : cases) {
        Workspace ws = workspaceOf(equalRows(c.rows));
        const std::vector<PrintPage> pages = allPages(ws, metricsWithBottom(c.pageBottom, c.dpiY));
        // Must stop here on a mismatch, because totalsPage indexes the pages next.
        ASSERT_EQ(int(pages.size()), c.pages) << c.what;
        const auto totals = textsAt(pages[std::size_t(c.totalsPage)], c.totalsY);
        // The text starts with a space, as the totals do. The byte counts here reach 40 at most,
        // so no thousands separator is needed.
        const std::string count =
            " " + std::to_string(c.rows) + " files; " + std::to_string(c.rows * 10) + " bytes";
        ASSERT_EQ(totals.size(), 2u) << c.what;
        EXPECT_EQ(totals[0], (PrintText{10, c.totalsY, count, {}})) << c.what;
        EXPECT_EQ(totals[1], (PrintText{404, c.totalsY, count, {}})) << c.what;
        int rowsFirst = 0;
        // Counts names in the left column only. The totals also stand at x = 10 but begin with a
        // space, so the prefix keeps them out.
        for (const PrintText& t : textsOf(pages[0]))
            rowsFirst += t.x == 10 && t.text.rfind("f1", 0) == 0;
        EXPECT_EQ(rowsFirst, c.rowsOnFirst) << c.what;
        // The heading stands 0.3 in from the top: 30 units at 100 dpi, and 28.5 rounded to 29 at
        // 95 dpi.
        const int headingY = c.dpiY == kDpi ? 30 : 29;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p].number, int(p + 1));
            const auto heading = textsAt(pages[p], headingY);
            ASSERT_EQ(heading.size(), 3u) << c.what;
            EXPECT_EQ(heading[2].text, "Page " + std::to_string(p + 1));
            // The rule between the sides reaches pageBottom on every page, the last too.
            EXPECT_EQ(linesOf(pages[p]).at(0).y2, c.pageBottom) << c.what;
        }
    }
}

// A row is placed if its start is above the page bottom, even if its height reaches past it. After
// the third row printY is 198, beyond 171, so the fourth moves to page 2. There it ends at 142,
// which leaves only 29 units, so the totals need a third page.
TEST(PrintLayout, LastRowOfAPageMayStartJustAbovePageBottom) {
    Workspace ws = workspaceOf(equalRows(4));
    // The third row starts at 170, one unit above pageBottom: it is printed there.
    const std::vector<PrintPage> pages = allPages(ws, metricsWithBottom(171));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(textsAt(pages[0], 170).at(0).text, "f102.txt");
    EXPECT_EQ(textsAt(pages[1], kFirstRow).at(0).text, "f103.txt");
}

TEST(PrintLayout, PageMetricsFromTheDevice) {
    FixedMeasurer m;
    // Letter at 600 dpi with a quarter-inch top margin: 11 in - 0.25 in - 0.5 in.
    const PageMetrics pm = pageMetrics({600, 600, 6600, 150}, m);
    EXPECT_EQ(pm.pageBottom, 6600 - 150 - 300);
    EXPECT_EQ(pm.lineHeight, 28);
    EXPECT_EQ(pm.dotsPerInchX, 600);
}

TEST(PrintLayout, DateAndTimeOfTheHeading) {
    // Set before the formats are created and kept for the whole test, so the expected hours are
    // UTC whatever zone the machine uses.
    test::ScopedTimeZone tz("UTC");
    DisplayFormats us;
    DisplayFormats de;
    de.dateFormatText = "dd/mm/yy";
    de.dateSeparator = ".";
    de.timeSeparator = ".";
    struct Case {
        std::int64_t when;
        const DisplayFormats* f;
        const char* text;
    };
    // Midnight, so each case adds hours and minutes to it. Five past midnight must print as
    // 12:05am and noon as 12:00pm, never with hour 0. The slashes and colon give way to the chosen
    // separators.
    const std::int64_t june19 = 898214400; // 19 June 1998 00:00 UTC
    const Case cases[] = {
        {june19 + 15 * 3600 + 45 * 60, &us, "06/19/98  3:45pm"},
        {june19 + 5 * 60, &us, "06/19/98  12:05am"},
        {june19 + 12 * 3600, &us, "06/19/98  12:00pm"},
        {june19 + 9 * 3600 + 7 * 60, &de, "19.06.98  9.07am"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printDateTimeText(c.when, *c.f), c.text);
}

// The heading's date and time are local in the formats' zone, whatever TZ the process
// has: the zone was read once at start-up.
TEST(PrintLayout, DateAndTimeOfTheHeadingInTheFormatsZone) {
    // The offsets are chosen to cross midnight or the change between summer and winter time. 180
    // days later it is 16 December 00:00 UTC, five hours ahead of New York, hence 7:00pm on the
    // 15th.
    const std::int64_t june19 = 898214400; // 19 June 1998 00:00 UTC
    const struct {
        const char* tz;
        std::int64_t when;
        const char* text;
    } cases[] = {
        {"America/New_York", june19 + 3 * 3600 + 59 * 60, "06/18/98  11:59pm"}, // EDT
        {"America/New_York", june19 + 180 * 86400, "12/15/98  7:00pm"},         // EST
        {"Australia/Lord_Howe", june19, "06/19/98  10:30am"},                   // +10:30
        {"Australia/Lord_Howe", june19 + 200 * 86400, "01/05/99  11:00am"},     // +11
        {"Asia/Kolkata", june19 + 18 * 3600 + 30 * 60, "06/20/98  12:00am"},
    };
    // The process stays in UTC while the texts are made, so code that used the process zone
    // instead of the formats' zone would print UTC hours and fail.
    test::ScopedTimeZone process("UTC");
    for (const auto& c : cases) {
        DisplayFormats f;
        {
            // Changes the process zone just long enough to read it into the formats. The block
            // must end before the text is made, or both zones would agree and the test would show
            // nothing.
            test::ScopedTimeZone tz(c.tz);
            f.timeZone = systemTimeZone();
        }
        EXPECT_EQ(printDateTimeText(c.when, f), c.text) << c.tz;
    }
}

// The part before the selection is returned without its closing semicolon. A text that has no
// selection part gives an empty string, not the text unchanged.
TEST(PrintLayout, TotalsCutBeforeTheSelection) {
    EXPECT_EQ(printedTotals(" 4 files; 26,322 bytes;  Selected: 1 files; 512 bytes"),
              " 4 files; 26,322 bytes");
    EXPECT_EQ(printedTotals(" 4 files; 26,322 bytes"), "");
}

// A surface that records what it was given, and fails on request.
class RecordingSurface final : public PrintSurface {
public:
    int textWidth(std::string_view t, bool b) override { return m.textWidth(t, b); }
    int textHeight(std::string_view t, bool b) override { return m.textHeight(t, b); }
    // A height of 300 with no top margin, less half an inch (50), puts the page bottom at 250.
    PrintDevice device() override { return {kDpi, kDpi, 300, 0}; }
    void drawPage(const PrintPage& page) override {
        // Throws before anything is recorded, so the page that fails appears in neither pages nor
        // log.
        if (failOnPage == page.number)
            throw std::runtime_error("paper jam");
        pages.push_back(page.number);
        log.push_back("page " + std::to_string(page.number));
    }
    void finish() override { log.push_back("finish"); }
    FixedMeasurer m;
    // Pages are numbered from 1, so 0 means that no page fails.
    int failOnPage = 0;
    std::vector<int> pages;
    // Tests may add their own entries, such as status texts, to see how those interleave with the
    // drawing.
    std::vector<std::string> log;
};

TEST(PrintListing, StatusNamesEachPageAndIsEmptyAfterwards) {
    // Rows start at 114, 142, 170, 198 and 226, and the next would be at 254. Twelve rows thus
    // split into 5, 5 and 2, and the totals still fit on the third page.
    Workspace ws = workspaceOf(equalRows(12)); // pageBottom 250: five rows a page
    RecordingSurface surface;
    std::vector<std::string> statuses;
    printListingPages(ws, {}, true, "now", surface, [&](const std::string& s) {
        statuses.push_back(s);
        // Statuses go into the same log as the drawn pages, because two separate lists could not
        // show which came first.
        surface.log.push_back("status " + s);
    });
    // Each status must come before its page is drawn, and the empty one after the last page but
    // before finish.
    EXPECT_EQ(surface.log, (std::vector<std::string>{
                               "status Printing page 1", "page 1", "status Printing page 2",
                               "page 2", "status Printing page 3", "page 3", "status ", "finish"}));
}

TEST(PrintListing, FailureEndsThePrintAndClearsTheStatus) {
    Workspace ws = workspaceOf(equalRows(12));
    RecordingSurface surface;
    surface.failOnPage = 2;
    // Starts non-empty, so finding it empty at the end proves that the status was cleared on the
    // way out.
    std::string status = "before";
    EXPECT_THROW(
        printListingPages(ws, {}, true, "now", surface, [&](const std::string& s) { status = s; }),
        std::runtime_error);
    EXPECT_EQ(status, "");
    // Page 1 was drawn before the failure and nothing after it. The exception reaches the caller
    // and finish is not called, so a broken print is not completed like a whole one.
    EXPECT_EQ(surface.pages, (std::vector<int>{1}));
    EXPECT_EQ(std::count(surface.log.begin(), surface.log.end(), "finish"), 0);
}

// Whether the differences print in colour: every link from the drawing to the paper must
// keep colour, else they are underlined.
TEST(PrintColor, EveryLinkMustKeepColour) {
    using enum ColorMode;
    // The facts are, in order: drawing in gray, a printer able to print colour, then the colour
    // mode of the job, of the user's default and of the queue's default. The setting and the first
    // two can each rule colour out. Otherwise the first mode that is not Unset decides, so a job
    // asking for colour beats two gray defaults, and three Unset modes mean no colour.
    const struct {
        const char* name;
        bool printMono;
        PrintColorFacts facts;
        bool colour;
    } cases[] = {
        {"colour queue, colour by default", false, {false, true, Unset, Unset, Color}, true},
        {"the setting asks for monochrome", true, {false, true, Unset, Unset, Color}, false},
        {"the dialog's Grayscale (Qt draws gray)", false, {true, true, Unset, Unset, Color}, false},
        {"Print to File in grayscale", false, {true, true, Unset, Unset, Color}, false},
        {"a printer without colour", false, {false, false, Unset, Unset, Color}, false},
        {"the queue's default is monochrome",
         false,
         {false, true, Unset, Unset, Monochrome},
         false},
        {"the user's lpoptions default of gray",
         false,
         {false, true, Unset, Monochrome, Color},
         false},
        {"the user's default of colour over a gray queue default",
         false,
         {false, true, Unset, Color, Monochrome},
         true},
        {"the job's gray option from the dialog",
         false,
         {false, true, Monochrome, Color, Color},
         false},
        {"the job's colour option over a gray default",
         false,
         {false, true, Color, Monochrome, Monochrome},
         true},
        {"the job asks colour of a printer without it",
         false,
         {false, false, Color, Unset, Unset},
         false},
        {"nothing says colour", false, {false, true, Unset, Unset, Unset}, false},
    };
    for (const auto& c : cases) {
        Settings s;
        s.PrintMono = c.printMono;
        EXPECT_EQ(decidePrintInColor(s, c.facts), c.colour) << c.name;
    }
}

TEST(PrintColor, JobOptionsThatSpeakOfColour) {
    using enum ColorMode;
    // Unset means that the option says nothing about colour and leaves the choice to the next
    // source. That holds for unrelated options such as media and also for "auto".
    const struct {
        const char* name;
        const char* value;
        ColorMode mode;
    } cases[] = {
        {"print-color-mode", "color", Color},
        {"print-color-mode", "monochrome", Monochrome},
        {"print-color-mode", "auto", Unset},
        {"ColorModel", "Gray", Monochrome},
        {"ColorModel", "KGray", Monochrome},
        {"ColorModel", "RGB", Color},
        {"ColorModel", "CMYK", Color},
        {"ColorMode", "Monochrome", Monochrome},
        {"media", "A4", Unset},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colorModeOption(c.name, c.value), c.mode) << c.name << "=" << c.value;
}

TEST(PrintLayout, TheJobIsNamedAfterTheTwoDirectories) {
    Workspace ws = workspaceOf({{FileSpec{"a.txt"}, FileSpec{"a.txt"}}});
    ws.side(Side::Left).listedDirectory = "/data/work";
    // The byte 0xFF is not valid UTF-8 and must reach the title as U+FFFD, as in printed names.
    ws.side(Side::Right).listedDirectory = "/backup/w\xFFrk";
    EXPECT_EQ(printJobTitle(ws), "Quillfen: /data/work | /backup/w\xEF\xBF\xBDrk");
}

} // namespace
} // namespace quillfen
