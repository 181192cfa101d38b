/*
 * Reads a PDF back for the tests with two poppler tools: pdftotext lists the words with their
 * boxes, pdftoppm renders one page to pixels. Each writes into a temporary directory, and the
 * result is parsed from there. Word boxes are kept in inches, and PageImage multiplies them by its
 * own resolution to find a word's pixels, so a word must be checked against the image of the page
 * it came from.
 */
#include "support/pdf_pages.h"

#include "support/temp_dir.h"
#include "support/work_and_backup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace quillfen::test {

namespace {

// Runs a poppler tool; its standard output goes to `out`.
bool run(const std::vector<std::string>& args) {
    // Each argument is put in single quotes for the shell. A quote inside one closes the quoting,
    // adds an escaped quote and opens it again, so paths with spaces or quotes arrive whole.
    std::string cmd;
    for (const std::string& a : args) {
        cmd += '\'';
        for (const char c : a)
            cmd += c == '\'' ? std::string("'\\''") : std::string(1, c);
        cmd += "' ";
    }
    const int status = std::system((cmd + "2>/dev/null").c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string unescape(std::string s) {
    // The ampersand comes last: "&amp;lt;" stands for the text "&lt;", and decoding the ampersand
    // first would turn it into "<".
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (std::size_t p; (p = s.find(from)) != std::string::npos;)
            s.replace(p, std::string(from).size(), to);
    return s;
}

// The number in the attribute `name="..."` of the tag that starts at `tag`.
double attribute(const std::string& text, std::size_t tag, const std::string& name) {
    // The space before the name keeps it from matching the end of a longer attribute name. The 3
    // skips that space, the equals sign and the opening quote; a missing attribute counts as 0.
    const std::size_t at = text.find(" " + name + "=\"", tag);
    return at == std::string::npos ? 0 : std::atof(text.c_str() + at + name.size() + 3);
}

} // namespace

std::vector<PdfPage> pdfPages(const std::string& path) {
    TempDir io;
    const std::string html = io / "words.html";
    if (!run({"pdftotext", "-bbox", path, html}))
        return {};
    const std::string text = readFile(html);
    std::vector<PdfPage> pages;
    for (std::size_t at = 0; (at = text.find('<', at)) != std::string::npos; ++at) {
        if (text.compare(at, 6, "<page ") == 0) {
            pages.push_back(
                {attribute(text, at, "width") / 72, attribute(text, at, "height") / 72, {}});
        } else if (text.compare(at, 6, "<word ") == 0 && !pages.empty()) {
            const std::size_t open = text.find('>', at), close = text.find("</word>", at);
            if (open == std::string::npos || close == std::string::npos)
                break;
            // PDF units are points, 72 to the inch.
            pages.back().words.push_back(
                {attribute(text, at, "xMin") / 72, attribute(text, at, "yMin") / 72,
                 attribute(text, at, "xMax") / 72, attribute(text, at, "yMax") / 72,
                 unescape(text.substr(open + 1, close - open - 1))});
        }
    }
    return pages;
}

std::string PdfPage::lineOf(const PdfWord& first) const {
    std::vector<const PdfWord*> line;
    // Words belong to one line when their tops differ by less than 0.02 in. Those left of `first`
    // are dropped; the tiny tolerance keeps `first` itself.
    for (const PdfWord& w : words)
        if (std::abs(w.yMin - first.yMin) < 0.02 && w.xMin >= first.xMin - 1e-6)
            line.push_back(&w);
    std::sort(line.begin(), line.end(),
              [](const PdfWord* a, const PdfWord* b) { return a->xMin < b->xMin; });
    std::string s;
    for (const PdfWord* w : line)
        s += (s.empty() ? "" : " ") + w->text;
    return s;
}

const PdfWord* PdfPage::find(const std::string& text, int nth) const {
    // nth counts down only on a match, so 0 gives the first occurrence and 1 the second.
    for (const PdfWord& w : words)
        if (w.text == text && nth-- == 0)
            return &w;
    return nullptr;
}

PageImage::PageImage(const std::string& pdf, int page, int dpi) : dpi_(dpi) {
    TempDir io;
    const std::string base = io / "page";
    const std::string n = std::to_string(page);
    // With -singlefile the tool adds only ".ppm" to the base name, without a page number.
    if (!run({"pdftoppm", "-r", std::to_string(dpi), "-f", n, "-l", n, "-singlefile", pdf, base}))
        return;
    const std::string ppm = readFile(base + ".ppm");
    // "P6\n<w> <h>\n255\n" then the pixels.
    int w = 0, h = 0, max = 0, consumed = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &w, &h, &max, &consumed) != 3 || max != 255)
        return;
    // Exactly one byte separates the header from the pixels, and a pixel may itself look like
    // white space. For "P6\n850 1100\n255\n" consumed is 15, so the pixels start at 16.
    const std::size_t start = std::size_t(consumed) + 1;
    if (ppm.size() < start + std::size_t(w) * std::size_t(h) * 3)
        return;
    rgb_.assign(ppm.begin() + std::ptrdiff_t(start), ppm.end());
    width_ = w, height_ = h;
}

Rgb8 PageImage::at(int x, int y) const {
    // Points outside the page read as white, so a box that reaches over the edge adds neither
    // coloured nor dark pixels.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {255, 255, 255};
    const std::size_t i = (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

int PageImage::colouredPixels(const PdfWord& w, Rgb8* mean) const {
    int count = 0;
    long r = 0, g = 0, b = 0;
    for (int y = int(w.yMin * dpi_); y <= int(w.yMax * dpi_); ++y)
        for (int x = int(w.xMin * dpi_); x <= int(w.xMax * dpi_); ++x) {
            const Rgb8 p = at(x, y);
            // Black, white and grey have nearly equal channels and a spread near 0; (200, 30, 30)
            // has 170 and counts as coloured.
            const int spread = std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
            if (spread > 60) {
                ++count;
                r += p.r, g += p.g, b += p.b;
            }
        }
    if (mean != nullptr && count > 0)
        *mean = {int(r / count), int(g / count), int(b / count)};
    return count;
}

bool PageImage::underlined(const PdfWord& w) const {
    // The underline stands between the baseline and the bottom of the word's box.
    const int x0 = int(std::ceil(w.xMin * dpi_)), x1 = int(w.xMax * dpi_);
    const double height = w.yMax - w.yMin;
    for (int y = int((w.yMax - height * 0.35) * dpi_); y <= int((w.yMax + 0.02) * dpi_); ++y) {
        int dark = 0;
        for (int x = x0; x <= x1; ++x) {
            const Rgb8 p = at(x, y);
            dark += p.r + p.g + p.b < 3 * 140;
        }
        // Nine tenths of the columns must be dark in a single pixel row, for example 36 of 40.
        // Separate letter strokes leave gaps, while an underline runs through.
        if (x1 > x0 && dark >= (x1 - x0 + 1) * 9 / 10)
            return true;
    }
    return false;
}

} // namespace quillfen::test
