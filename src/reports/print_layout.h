// The printed listing: a heading block on every page, one printed line per comparison row
// and the totals of both sides, laid out in the printer's device units. Pages are composed
// one at a time as drawing steps, so a long listing is never held whole.
#pragma once

#include "compare/workspace.h"
#include "platform/print_surface.h"
#include "platform/print_system.h"
#include "prefs/settings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quillfen {

// The geometry of one print, in device units.
struct PageMetrics {
    int dotsPerInchX = 0;
    int dotsPerInchY = 0;
    int pageBottom = 0; // the lowest position at which a row may still start
    int lineHeight = 0; // from one printed row to the next
};

// Half an inch above the sheet's bottom edge; rows 1.4 times the height of "M" apart.
PageMetrics pageMetrics(const PrintDevice& device, TextMeasurer& measurer);

// The texts of the heading block, the same on every page but for the page number.
struct PrintHeading {
    std::string fileSpec;
    std::string exclusions; // shown only when there are some
    std::string filter;
    std::string tolerance; // shown only when not exact
    std::string dateTime;
    std::string leftDirectory;
    std::string rightDirectory;
};

// What decided the rows (reportHeading) and the compared directories.
PrintHeading printHeading(const Workspace& ws, std::string dateTime);

class PrintLayout {
public:
    // Differences are coloured from `settings` when `printInColor`, underlined otherwise.
    // The workspace is read while pages are composed and must not change meanwhile.
    PrintLayout(const Workspace& ws, const Settings& settings, bool printInColor,
                PrintHeading heading, const PageMetrics& metrics, TextMeasurer& measurer);

    bool done() const { return phase_ == Phase::Done; }
    int pageNumber() const { return pageNumber_; } // of the last page composed
    // Composes the next page into `page`; false, leaving it alone, once all are done.
    bool nextPage(PrintPage& page);

private:
    enum class Phase { Rows, Totals, Done };

    int inchesX(double inches) const;
    int inchesY(double inches) const;
    void text(PrintPage& page, int x, int y, std::string s, const PrintTextStyle& style);
    void PrintPageHeader(PrintPage& page);
    void printRow(PrintPage& page, std::size_t row);
    void printTotals(PrintPage& page);

    const Workspace& ws_;
    const Settings& settings_;
    bool printInColor_;
    PrintHeading heading_;
    PageMetrics m_;
    TextMeasurer& measurer_;
    Phase phase_ = Phase::Rows;
    std::size_t nextRow_ = 0;
    int pageNumber_ = 0;
    int printY_ = 0;
};

// The whole print on `surface`: every page `wanted` (all when empty), then the end of the
// document; pages not wanted are composed for their numbers only. `status` shows
// "Printing page N" while page N is composed and is empty afterwards, also on a failure.
// Throws UserError, before the document ends, when no page of the listing is wanted.
void printListingPages(const Workspace& ws, const Settings& settings, bool printInColor,
                       const std::string& dateTime, PrintSurface& surface,
                       const std::function<void(const std::string&)>& status,
                       const std::function<bool(int)>& wanted = {});

// Whether the differences print in colour (else underlined): not when the settings ask for
// monochrome, nor when any link from the drawing to the paper loses colour: the printer
// turns colours gray, cannot print colour, or the first colour mode set of the job's own
// option, the user's default for the queue and the queue's default is not colour.
bool decidePrintInColor(const Settings& settings, const PrintColorFacts& facts);

// The name of the print job: the program and the two compared directories.
std::string printJobTitle(const Workspace& ws);

// The heading's date and time: the date in dateFormatText, two blanks, "h:mmam/pm".
std::string printDateTimeText(std::int64_t nowSeconds, const DisplayFormats& formats);

// A totals panel's text up to its first ";  Sel"; empty when it has none.
std::string printedTotals(std::string_view panelText);

// `text` with its last characters removed until it is at most `maxWidth` wide.
std::string cutToWidth(const std::string& text, int maxWidth, TextMeasurer& measurer);

} // namespace quillfen
