/*
 * Draws laid-out pages on a QPrinter through one painter that stays active from construction until
 * finish. Texts are measured with the same fonts they are drawn in, so the layout's widths fit the
 * cells painted here. Failures surface as UserError, and a surface destroyed before finish aborts
 * its job. After the painter has ended, finish also checks the result: a PDF by reading the file's
 * end back, a native job by asking the print system.
 */
#include "platform/qt_print_surface.h"

#include "platform/print_system.h"
#include "platform/user_error.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPrinter>

#include <array>
#include <cmath>
#include <optional>

namespace quillfen {

namespace {

QColor toQColor(std::uint32_t winColor) {
    // Red is in the lowest byte: 0x000000FF gives QColor(255, 0, 0), and 0x00FF0000 is blue.
    return QColor(int(winColor & 0xFF), int((winColor >> 8) & 0xFF), int((winColor >> 16) & 0xFF));
}

QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

class QtPrintSurface final : public PrintSurface {
public:
    // The index is made of two bits, 1 for bold and 2 for underline, so font 3 is bold and
    // underlined. drawText builds its index the same way. The printer is kept by reference and
    // must outlive the surface.
    explicit QtPrintSurface(QPrinter& printer) : printer_(printer) {
        for (int i = 0; i < 4; ++i) {
            QFont f(QStringLiteral("Arial"));
            f.setStyleHint(QFont::SansSerif); // a metric-compatible face where Arial is absent
            f.setPointSizeF(9);
            f.setBold(i & 1);
            f.setUnderline(i & 2);
            fonts_[std::size_t(i)] = f;
        }
        if (!painter_.begin(&printer))
            throw UserError("Unable to start printing on " + printerTarget(printer));
        // The metrics of the printer's resolution, as the painter draws them.
        for (int bold = 0; bold < 2; ++bold) {
            painter_.setFont(fonts_[std::size_t(bold)]);
            metrics_[std::size_t(bold)].emplace(painter_.fontMetrics());
        }
        // These match the starting values of font_ and pen_; were they to differ, the first cell
        // would be drawn in the wrong font or colour, as no change would be noticed.
        painter_.setFont(fonts_[0]);
        painter_.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    }

    ~QtPrintSurface() override {
        // A print that failed half-way is abandoned, not sent.
        if (painter_.isActive()) {
            // Aborted before the painter ends, because ending it is what completes the document.
            printer_.abort();
            painter_.end();
        }
    }

    int textWidth(std::string_view text, bool bold) override {
        return metrics(bold).horizontalAdvance(utf8(text));
    }

    int textHeight(std::string_view, bool bold) override {
        // The height of a line of the font, whatever its characters, as the page's cells use.
        return metrics(bold).height();
    }

    PrintDevice device() override {
        const QRectF paper = printer_.paperRect(QPrinter::DevicePixel);
        const QRectF page = printer_.pageRect(QPrinter::DevicePixel);
        // The offset is the top margin in device pixels: a page rectangle starting at 100 on paper
        // starting at 0 gives 100.
        return {printer_.logicalDpiX(), printer_.logicalDpiY(), int(std::lround(paper.height())),
                int(std::lround(page.top() - paper.top()))};
    }

    void drawPage(const PrintPage& page) override {
        // Beginning the painter has already opened the first sheet, so newPage is called from the
        // second page on.
        if (pages_++ > 0 && !printer_.newPage())
            throw UserError("Unable to print page " + std::to_string(page.number) + " on " +
                            printerTarget(printer_));
        // Steps are drawn in their given order, so a later text's background covers whatever lies
        // beneath it.
        for (const PrintStep& step : page.steps) {
            if (const auto* t = std::get_if<PrintText>(&step))
                drawText(*t);
            else
                drawLine(std::get<PrintLine>(step));
        }
        failIfPrinterFailed();
    }

    void finish() override {
        const std::string target = printerTarget(printer_);
        // Ending the painter completes the document, so the checks below can only come after it.
        // It also leaves the painter inactive, which keeps the destructor from aborting a finished
        // job.
        const bool ended = painter_.end();
        if (!ended || printer_.printerState() == QPrinter::Error)
            throw UserError("Printing on " + target + " failed");
        if (printer_.outputFormat() == QPrinter::PdfFormat &&
            !pdfFileComplete(QFile::encodeName(printer_.outputFileName()).toStdString()))
            throw UserError("Error writing to file " + target);
        // The answer concerns the last job handed over on this thread, so it has to be asked for
        // on the thread that ended the painter.
        if (printer_.outputFormat() == QPrinter::NativeFormat)
            if (const std::optional<std::string> why = lastPrintJobError())
                throw UserError("Printing on " + target + " failed\n" + *why);
    }

private:
    const QFontMetrics& metrics(bool bold) const { return *metrics_[bold ? 1 : 0]; }

    void drawText(const PrintText& t) {
        const QString s = utf8(t.text);
        const QFontMetrics& fm = metrics(t.style.bold);
        // Most cells are plain: the painter's state changes only when a cell's style does.
        const int font = (t.style.bold ? 1 : 0) | (t.style.underline ? 2 : 0);
        if (font != font_) {
            painter_.setFont(fonts_[std::size_t(font)]);
            font_ = font;
        }
        // Opaque: the text's cell is filled with its background first.
        painter_.fillRect(QRect(t.x, t.y, fm.horizontalAdvance(s), fm.height()),
                          toQColor(t.style.background));
        setPen(t.style.text);
        // Qt places text by its baseline, while the step gives the cell's top: with y 200 and an
        // ascent of 30 the baseline is at 230.
        painter_.drawText(QPoint(t.x, t.y + fm.ascent()), s);
    }

    void drawLine(const PrintLine& l) {
        setPen(kPrintBlack);
        painter_.drawLine(l.x1, l.y1, l.x2, l.y2);
    }

    void setPen(std::uint32_t color) {
        if (color != pen_) {
            painter_.setPen(QPen(toQColor(color), 1, Qt::SolidLine));
            pen_ = color;
        }
    }

    void failIfPrinterFailed() {
        if (printer_.printerState() == QPrinter::Error)
            throw UserError("Printing on " + printerTarget(printer_) + " failed");
    }

    QPrinter& printer_;
    QPainter painter_;
    std::array<QFont, 4> fonts_; // regular, bold, each plain and underlined
    std::array<std::optional<QFontMetrics>, 2> metrics_;
    int pages_ = 0;
    int font_ = 0;                    // the index in fonts_ the painter holds
    std::uint32_t pen_ = kPrintBlack; // the colour of its pen
};

} // namespace

std::unique_ptr<PrintSurface> openPrintSurface(QPrinter& printer) {
    return std::make_unique<QtPrintSurface>(printer);
}

bool chosenPrinterIsColor(const QPrinter& printer) {
    // A PDF has no print queue to ask and can always hold colour.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return true;
    return PrinterIsColor(printer.printerName().toStdString());
}

std::string printerTarget(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty())
        return QFile::encodeName(printer.outputFileName()).toStdString();
    return printer.printerName().toStdString();
}

// Tells whether a PDF was written to its end. The last 64 bytes must hold "startxref", a number
// and a closing "%%EOF", and the number must be the offset of a plain "xref" table. For
// "startxref\n5120\n%%EOF" the four bytes at 5120 have to read "xref". A file that is missing,
// shorter than 64 bytes or cut off gives false.
bool pdfFileComplete(const std::string& path) {
    QFile f(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    constexpr qint64 kTail = 64;
    if (size < kTail || !f.seek(size - kTail))
        return false;
    const QByteArray tail = f.read(kTail);
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0 || !tail.trimmed().endsWith("%%EOF"))
        return false;
    bool ok = false;
    // The 9 skips the word "startxref" itself; the first line after it is the offset.
    const qint64 xref = tail.mid(at + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || xref < 0 || xref >= size || !f.seek(xref))
        return false;
    return f.read(4) == "xref";
}

void copyPrintedPages(const std::string& path, const ByteSink& sink) {
    QFile from(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!from.open(QIODevice::ReadOnly))
        throw UserError("Unable to read the printed pages\n" + from.errorString().toStdString());
    std::array<char, 64 * 1024> buf;
    // A read gives 0 at the end and a negative number on failure. The view passed to the sink
    // points into the buffer, which the next read overwrites, so a sink that keeps the bytes must
    // copy them.
    for (qint64 n; (n = from.read(buf.data(), qint64(buf.size()))) != 0;) {
        if (n < 0)
            throw UserError("Unable to read the printed pages\n" +
                            from.errorString().toStdString());
        sink(std::string_view(buf.data(), std::size_t(n)));
    }
}

} // namespace quillfen
