// The print surface: the printer's page as the print layout sees it. The layout measures
// its texts here and hands it finished pages of drawing steps; the printer behind it is
// Qt's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillfen {

// Colours are Windows colour values, 0x00BBGGRR, as the settings keep them.
inline constexpr std::uint32_t kPrintBlack = 0x00000000;
inline constexpr std::uint32_t kPrintWhite = 0x00FFFFFF;

struct PrintTextStyle {
    bool bold = false;
    bool underline = false;
    std::uint32_t text = kPrintBlack;
    std::uint32_t background = kPrintWhite; // fills the text's cell: text is drawn opaque
    bool operator==(const PrintTextStyle&) const = default;
};

// A text placed by the top-left corner of its cell, in device units from the top-left
// corner of the printable area. The text is valid UTF-8.
struct PrintText {
    int x = 0;
    int y = 0;
    std::string text;
    PrintTextStyle style;
    bool operator==(const PrintText&) const = default;
};

// A solid black line one device unit wide.
struct PrintLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const PrintLine&) const = default;
};

using PrintStep = std::variant<PrintText, PrintLine>;

struct PrintPage {
    int number = 0; // from 1
    std::vector<PrintStep> steps;
};

// What the printer tells of its page, in device units.
struct PrintDevice {
    int dotsPerInchX = 0;
    int dotsPerInchY = 0;
    int physicalHeight = 0;  // the whole sheet
    int physicalOffsetY = 0; // from the sheet's top to the printable area's
};

// Texts in the print font ("Arial", 9 points), measured in device units.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual int textWidth(std::string_view text, bool bold) = 0;
    virtual int textHeight(std::string_view text, bool bold) = 0;
};

class PrintSurface : public TextMeasurer {
public:
    virtual PrintDevice device() = 0;
    // Draws one page; each page after the first goes on a new sheet.
    virtual void drawPage(const PrintPage& page) = 0;
    // Ends the document, which goes to the printer. A failure the print system reports,
    // here or while drawing, throws UserError.
    virtual void finish() = 0;
};

} // namespace quillfen
