/*
 * Composes the printed listing as pages of text and line steps and feeds them to a print surface.
 * PrintLayout keeps a row cursor, a vertical position and a phase between calls: nextPage draws
 * the heading block, then rows until the page bottom is reached, and the totals follow the last
 * row, on a page of their own when room is short. printListingPages runs that loop and draws the
 * wanted pages. Positions are written in inches and turned into device units with the metrics
 * taken from the surface, which also measures the texts.
 */
#include "reports/print_layout.h"

#include "compare/local_time.h"
#include "compare/visible_text.h"
#include "grid/cell_colors.h"
#include "platform/ui_text.h"
#include "platform/user_error.h"
#include "reports/csv_report.h"

#include <cmath>
#include <exception>
#include <vector>

namespace quillfen {

namespace {

// Where the cells of a printed row stand, in inches, as the screen shows them.
enum class Edge { Left, Right };
// For Edge::Left the position is where the text starts, for Edge::Right where it ends.
struct PrintColumn {
    Column col;
    double left;  // on the left side
    double right; // on the right side
    Edge placement;
};
// The sides are not one constant shift apart (names 3.94 inches, size, date and time 3.95,
// attributes 4.02), so both positions are listed.
constexpr PrintColumn kPrintColumns[] = {
    {colName, 0.1, 4.04, Edge::Left},  {colSize, 2.35, 6.3, Edge::Right},
    {colDate, 2.43, 6.38, Edge::Left}, {colTime, 3.62, 7.57, Edge::Right},
    {colAttr, 3.88, 7.9, Edge::Right},
};
constexpr double kNameWidth = 1.55;
// Between the left attributes, which end at 3.88, and the right names, which start at 4.04.
constexpr double kSideRule = 3.96;
constexpr double kRuleLeft = 0.1, kRuleRight = 7.9;
constexpr double kTotalsRoom = 0.3; // less than this above pageBottom: totals on a new page

// A half goes away from zero: 37.5 gives 38.
int roundToUnit(double v) {
    return int(std::lround(v));
}

// In UTF-8 the bytes 10xxxxxx continue a character: of C3 A9 the second is one, and a cut between
// the two would leave half a character.
bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

PageMetrics pageMetrics(const PrintDevice& device, TextMeasurer& measurer) {
    PageMetrics m;
    m.dotsPerInchX = device.dotsPerInchX;
    m.dotsPerInchY = device.dotsPerInchY;
    // Example: a sheet 3300 units high at 300 dots per inch with an offset of 50 gives 3300 - 50 -
    // 150 = 3100.
    m.pageBottom =
        device.physicalHeight - device.physicalOffsetY - roundToUnit(0.5 * device.dotsPerInchY);
    m.lineHeight = roundToUnit(1.4 * measurer.textHeight("M", false));
    return m;
}

PrintHeading printHeading(const Workspace& ws, std::string dateTime) {
    ReportHeading h = reportHeading(ws);
    // Filled by position: all fields are strings, so a changed order in PrintHeading would swap
    // texts without a compile error.
    return {std::move(h.fileSpec),
            std::move(h.exclusions),
            std::move(h.filter),
            std::move(h.tolerance),
            std::move(dateTime),
            ws.side(Side::Left).listedDirectory,
            ws.side(Side::Right).listedDirectory};
}

// The workspace, settings and measurer are kept by reference and must outlive the layout; the
// heading and metrics are its own copies.
PrintLayout::PrintLayout(const Workspace& ws, const Settings& settings, bool printInColor,
                         PrintHeading heading, const PageMetrics& metrics, TextMeasurer& measurer)
    : ws_(ws), settings_(settings), printInColor_(printInColor), heading_(std::move(heading)),
      m_(metrics), measurer_(measurer) {
    for (std::string* t :
         {&heading_.fileSpec, &heading_.exclusions, &heading_.filter, &heading_.tolerance,
          &heading_.dateTime, &heading_.leftDirectory, &heading_.rightDirectory})
        *t = visibleUtf8(*t);
}

int PrintLayout::inchesX(double inches) const {
    return roundToUnit(inches * m_.dotsPerInchX);
}

int PrintLayout::inchesY(double inches) const {
    return roundToUnit(inches * m_.dotsPerInchY);
}

void PrintLayout::text(PrintPage& page, int x, int y, std::string s, const PrintTextStyle& style) {
    // An empty cell draws nothing, opaque or not.
    if (!s.empty())
        page.steps.emplace_back(PrintText{x, y, std::move(s), style});
}

bool PrintLayout::nextPage(PrintPage& page) {
    if (phase_ == Phase::Done)
        return false;
    page.steps.clear();
    PrintPageHeader(page);
    // Read after PrintPageHeader, which counts the page.
    page.number = pageNumber_;
    const Comparison& c = ws_.comparison;
    bool rowsHere = false;
    // A row is drawn before the bottom is tested, so every page takes at least one row while there
    // are any, and the loop advances however small the page is.
    while (phase_ == Phase::Rows && nextRow_ < c.rows.size()) {
        printRow(page, nextRow_++);
        rowsHere = true;
        printY_ += m_.lineHeight;
        if (printY_ >= m_.pageBottom) {
            if (nextRow_ == c.rows.size())
                phase_ = Phase::Totals;
            return true; // the rest, or the totals alone, at the next page's first row
        }
    }
    // Skipped on a page without rows (an empty listing, or totals carried over): the totals then
    // stand directly under the heading, and cannot be pushed on to yet another page. With
    // pageBottom 3100 at 300 dots per inch the limit is 3100 - 90 = 3010.
    if (rowsHere) {
        // Compared before rounding the room, so that a fraction of a unit still counts.
        if (printY_ >= m_.pageBottom - kTotalsRoom * m_.dotsPerInchY) {
            phase_ = Phase::Totals;
            return true;
        }
        printY_ += m_.lineHeight; // one empty line before the totals
    }
    printTotals(page);
    phase_ = Phase::Done;
    return true;
}

// Leaves printY_ at the first row. With 300 dots per inch and a line height of 42: heading at 90,
// directories at 153, first row at 216, the side rule from 132 and the horizontal rule at 195.
void PrintLayout::PrintPageHeader(PrintPage& page) {
    ++pageNumber_;
    printY_ = inchesY(0.3);
    PrintTextStyle bold;
    bold.bold = true;
    const std::string excluded =
        heading_.exclusions.empty() ? std::string() : "     Exclude: " + heading_.exclusions;
    const std::string tolerance =
        heading_.tolerance.empty() ? std::string() : "     Time Tolerance: " + heading_.tolerance;
    text(page, inchesX(0.1), printY_,
         "File Specs: " + heading_.fileSpec + excluded + "     Filter: " + heading_.filter +
             tolerance,
         bold);
    text(page, inchesX(6), printY_, heading_.dateTime, bold);
    text(page, inchesX(7.3), printY_, "Page " + std::to_string(pageNumber_), bold);
    printY_ += roundToUnit(1.5 * m_.lineHeight);
    text(page, inchesX(0.1), printY_, heading_.leftDirectory, {});
    text(page, inchesX(4.04), printY_, heading_.rightDirectory, {});
    printY_ += roundToUnit(1.5 * m_.lineHeight);
    const int sideRule = inchesX(kSideRule);
    page.steps.emplace_back(
        PrintLine{sideRule, printY_ - 2 * m_.lineHeight, sideRule, m_.pageBottom});
    const int underDirectories = printY_ - roundToUnit(0.5 * m_.lineHeight);
    page.steps.emplace_back(
        PrintLine{inchesX(kRuleLeft), underDirectories, inchesX(kRuleRight), underDirectories});
}

// Both sides are drawn at the same printY_; the caller moves it on.
void PrintLayout::printRow(PrintPage& page, std::size_t row) {
    const Comparison& c = ws_.comparison;
    for (const Side side : kBothSides) {
        if (!c.hasFile(side, row))
            continue; // nothing on the side without a file
        for (const PrintColumn& pc : kPrintColumns) {
            // Names as listed and as the grids show them, whatever their bytes.
            std::string s = pc.col == colName ? cutToWidth(visibleUtf8(c.nameAt(side, row)),
                                                           inchesX(kNameWidth), measurer_)
                                              : cellText(c, side, row, pc.col, ws_.formats);
            // The screen's difference rules: a coloured cell there is a styled cell here.
            const CellColors colors = cellColor(c, side, int(row), pc.col, settings_);
            PrintTextStyle style;
            if (colors.foreground) {
                if (printInColor_) {
                    style.text = *colors.foreground;
                    // A cell with a foreground but no background of its own is printed on white.
                    style.background = colors.background.value_or(kPrintWhite);
                } else {
                    style.underline = true;
                }
            }
            int x = inchesX(side == Side::Left ? pc.left : pc.right);
            // At 300 dots per inch a left size 120 units wide starts at 705 - 120 = 585. The width
            // must be taken before the text is moved into the step.
            if (pc.placement == Edge::Right)
                x -= measurer_.textWidth(s, false);
            text(page, x, printY_, std::move(s), style);
        }
    }
}

void PrintLayout::printTotals(PrintPage& page) {
    text(page, inchesX(0.1), printY_, printedTotals(ws_.panelText(Side::Left)), {});
    text(page, inchesX(4.04), printY_, printedTotals(ws_.panelText(Side::Right)), {});
}

void printListingPages(const Workspace& ws, const Settings& settings, bool printInColor,
                       const std::string& dateTime, PrintSurface& surface,
                       const std::function<void(const std::string&)>& status,
                       const std::function<bool(int)>& wanted) {
    try {
        PrintLayout layout(ws, settings, printInColor, printHeading(ws, dateTime),
                           pageMetrics(surface.device(), surface), surface);
        PrintPage page;
        int drawn = 0;
        while (!layout.done()) {
            // The number goes up inside nextPage, hence the 1 added here.
            status(fillText(uiText("Reports", "Printing page %1"),
                            {std::to_string(layout.pageNumber() + 1)}));
            layout.nextPage(page);
            if (!wanted || wanted(page.number)) {
                surface.drawPage(page);
                ++drawn;
            }
        }
        status("");
        // Tested before finish, so the exception leaves the document unended.
        if (drawn == 0)
            throw UserError(fillText(
                layout.pageNumber() == 1
                    ? uiText("Reports",
                             "The listing has %1 page; none of them is in the pages chosen")
                    : uiText("Reports",
                             "The listing has %1 pages; none of them is in the pages chosen"),
                {std::to_string(layout.pageNumber())}));
        surface.finish();
    } catch (...) {
        status("");
        throw;
    }
}

bool decidePrintInColor(const Settings& settings, const PrintColorFacts& facts) {
    if (settings.PrintMono || facts.drawsGray || !facts.deviceColor)
        return false;
    // The first mode that is set decides: an unset job option and a user default of colour give
    // true whatever the queue's default is.
    for (const ColorMode m : {facts.job, facts.userDefault, facts.queueDefault})
        if (m != ColorMode::Unset)
            return m == ColorMode::Color;
    return false;
}

std::string printJobTitle(const Workspace& ws) {
    return "Quillfen: " + visibleUtf8(ws.side(Side::Left).listedDirectory) + " | " +
           visibleUtf8(ws.side(Side::Right).listedDirectory);
}

std::string printDateTimeText(std::int64_t nowSeconds, const DisplayFormats& formats) {
    const LocalDateTime t = localDateTime(formats.timeZone, nowSeconds);
    // Hours 0 and 12 both show as 12: 00:05 is "12:05am", 13:07 is "1:07pm".
    const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    const std::string minutes = {char('0' + t.minute / 10), char('0' + t.minute % 10)};
    return todayText(nowSeconds, formats) + "  " + std::to_string(h12) + formats.timeSeparator +
           minutes + (t.hour < 12 ? "am" : "pm");
}

std::string printedTotals(std::string_view panelText) {
    const std::size_t cut = panelText.find(";  Sel");
    return cut == std::string_view::npos ? std::string() : std::string(panelText.substr(0, cut));
}

std::string cutToWidth(const std::string& text, int maxWidth, TextMeasurer& measurer) {
    if (measurer.textWidth(text, false) <= maxWidth)
        return text;
    // Where each character ends; a prefix is never wider than a longer one, so the longest
    // that fits is found by halving rather than by removing one character at a time.
    std::vector<std::size_t> ends;
    // Example: for the bytes 61 C3 A9 the ends are 1 and 3.
    for (std::size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() || !continuationByte(text[i]))
            ends.push_back(i);
    // The whole text is already known to be too wide, so the search starts at one character less.
    std::size_t lo = 0, hi = ends.size() - 1; // characters kept: lo fits, hi + 1 does not
    while (lo < hi) {
        // Rounded up: with lo 2 and hi 3, rounding down would give 2 again and again. It also
        // keeps mid at 1 or more, as ends[mid - 1] needs.
        const std::size_t mid = (lo + hi + 1) / 2;
        if (measurer.textWidth(std::string_view(text).substr(0, ends[mid - 1]), false) <= maxWidth)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo == 0 ? std::string() : text.substr(0, ends[lo - 1]);
}

} // namespace quillfen
