// Reading printed PDF pages as a person checks them: poppler's words with their boxes
// (pdftotext -bbox), the page count and size, and a page rendered to pixels (pdftoppm).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillfen::test {

struct PdfWord {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // inches from the sheet's top-left
    std::string text;
};

struct PdfPage {
    double width = 0, height = 0; // inches
    std::vector<PdfWord> words;
    // The words that stand on one line with `first`, left to right, joined by blanks.
    std::string lineOf(const PdfWord& first) const;
    const PdfWord* find(const std::string& text, int nth = 0) const;
};

// Every page of the file; empty when poppler cannot read it.
std::vector<PdfPage> pdfPages(const std::string& path);

struct Rgb8 {
    int r = 0, g = 0, b = 0;
};

class PageImage {
public:
    // Page `page` (from 1) rendered at `dpi`; width() is 0 when that failed.
    PageImage(const std::string& pdf, int page, int dpi);
    int width() const { return width_; }
    int height() const { return height_; }
    int dpi() const { return dpi_; }
    Rgb8 at(int x, int y) const;
    // Pixels of a word's box (in inches) that are neither white nor grey, and their mean.
    int colouredPixels(const PdfWord& w, Rgb8* mean = nullptr) const;
    // Whether a dark line runs under most of the word's width, just below its text.
    bool underlined(const PdfWord& w) const;

private:
    int width_ = 0, height_ = 0, dpi_ = 0;
    std::vector<std::uint8_t> rgb_;
};

} // namespace quillfen::test
