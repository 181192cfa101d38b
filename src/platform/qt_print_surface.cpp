/*
 * Draws print pages into a PDF that goes to a byte sink piece by piece, and reads a QPrinter's
 * settings into colour facts, job options and a target name. Painting runs from the painter
 * through the PDF writer to the device that calls the sink. The surface can measure as soon as it
 * is built; pages are then drawn in order, and finish() ends the painter, which completes the
 * document. The QPrinter only supplies settings here; nothing is painted on it.
 */
#include "platform/qt_print_surface.h"

#include "platform/ui_text.h"
#include "platform/user_error.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QIODevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrintEngine>
#include <QPrinter>

#include <array>
#include <cmath>
#include <optional>

namespace quillfen {

namespace {

// The print dialog keeps the printer options it offers (the PPD's choices) on the printer
// engine under this key, as name and value pairs, and Qt's own CUPS engine reads them back.
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Red sits in the low byte: 0x000000FF becomes QColor(255, 0, 0). The top byte is ignored.
QColor toQColor(std::uint32_t winColor) {
    return QColor(int(winColor & 0xFF), int((winColor >> 8) & 0xFF), int((winColor >> 16) & 0xFF));
}

QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The PDF writer's output, handed on as it comes.
class SinkDevice final : public QIODevice {
public:
    explicit SinkDevice(const ByteSink& sink) : sink_(sink) { open(QIODevice::WriteOnly); }
    // Sequential, so the output can only be appended to and the sink gets the bytes in document
    // order.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // The view points into the writer's buffer and holds only during the call, so a sink must copy
    // what it keeps. The full size is returned whatever the sink did, so the writer sees no short
    // write.
    qint64 writeData(const char* data, qint64 size) override {
        sink_(std::string_view(data, std::size_t(size)));
        return size;
    }

private:
    const ByteSink& sink_;
};

// Without an engine or a stored property the list is empty, and the callers' loops over pairs do
// nothing.
QStringList cupsOptionsOf(const QPrinter& printer) {
    QPrintEngine* engine = printer.printEngine();
    return engine != nullptr ? engine->property(kCupsOptions).toStringList() : QStringList();
}

class PdfSurface final : public PrintSurface {
public:
    PdfSurface(const QPrinter& setup, const std::string& title, const ByteSink& sink)
        : device_(sink), writer_(&device_) {
        // Resolution and layout must be set before the painter begins, since that opens the first
        // page with them.
        writer_.setResolution(setup.resolution());
        writer_.setPageLayout(setup.pageLayout());
        writer_.setTitle(utf8(title));
        writer_.setCreator(QStringLiteral("Quillfen"));
        // The index is a pair of bits, 1 for bold and 2 for underline, so fonts_[3] is bold and
        // underlined. drawText() builds the same index.
        for (int i = 0; i < 4; ++i) {
            QFont f(QStringLiteral("Arial"));
            f.setStyleHint(QFont::SansSerif); // a metric-compatible face where Arial is absent
            f.setPointSizeF(9);
            f.setBold(i & 1);
            f.setUnderline(i & 2);
            fonts_[std::size_t(i)] = f;
        }
        if (!painter_.begin(&writer_))
            throw UserError(uiText("Platform", "Unable to start printing"));
        // Taken from the active painter, so that widths and heights are in the PDF's device units,
        // not the screen's. Underlining does not change a text's advance, so two metrics serve
        // four fonts.
        for (int bold = 0; bold < 2; ++bold) {
            painter_.setFont(fonts_[std::size_t(bold)]);
            metrics_[std::size_t(bold)].emplace(painter_.fontMetrics());
        }
        // The loop above leaves the bold font set. Font and pen must match the starting values of
        // font_ and pen_, or the first plain cell would skip setFont() and come out bold.
        painter_.setFont(fonts_[0]);
        painter_.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    }

    ~PdfSurface() override {
        // Still active only when the surface is dropped before finish() has ended the painter.
        if (painter_.isActive())
            painter_.end();
    }

    int textWidth(std::string_view text, bool bold) override {
        return metrics(bold).horizontalAdvance(utf8(text));
    }

    int textHeight(std::string_view, bool bold) override {
        // The height of a line of the font, whatever its characters, as the page's cells use.
        return metrics(bold).height();
    }

    PrintDevice device() override {
        const int dpi = writer_.resolution();
        const QPageLayout layout = writer_.pageLayout();
        const QRect full = layout.fullRectPixels(dpi);
        const QRect paint = layout.paintRectPixels(dpi);
        // The last value is the top margin in device units: half an inch at 600 dpi gives 300.
        return {dpi, dpi, full.height(), paint.top() - full.top()};
    }

    void drawPage(const PrintPage& page) override {
        // The painter's begin() has already opened the first sheet, so a new page is asked for
        // only from the second call on.
        if (pages_++ > 0 && !writer_.newPage())
            throw UserError(fillText(uiText("Platform", "Unable to print page %1"),
                                     {std::to_string(page.number)}));
        for (const PrintStep& step : page.steps) {
            if (const auto* t = std::get_if<PrintText>(&step))
                drawText(*t);
            else
                drawLine(std::get<PrintLine>(step));
        }
    }

    void finish() override {
        if (!painter_.end())
            throw UserError(uiText("Platform", "Unable to finish the printed pages"));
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
        // Qt places text by its baseline, while t.y is the cell's top: with y 100 and an ascent of
        // 30 the baseline is at 130.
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

    // The order matters: the writer uses the device and the painter uses the writer, and members
    // are destroyed in reverse, so each goes before what it draws on.
    SinkDevice device_;
    QPdfWriter writer_;
    QPainter painter_;
    std::array<QFont, 4> fonts_; // regular, bold, each plain and underlined
    // Optional because QFontMetrics has no default constructor; both are filled once the painter
    // has begun.
    std::array<std::optional<QFontMetrics>, 2> metrics_;
    int pages_ = 0;
    int font_ = 0;                    // the index in fonts_ the painter holds
    std::uint32_t pen_ = kPrintBlack; // the colour of its pen
};

} // namespace

// The surface keeps a reference to `sink`, not a copy, so the sink must outlive it. `setup` is
// read only during construction.
std::unique_ptr<PrintSurface> openPdfSurface(const QPrinter& setup, const std::string& title,
                                             const ByteSink& sink) {
    return std::make_unique<PdfSurface>(setup, title, sink);
}

PrintColorFacts printColorFacts(const QPrinter& printer) {
    PrintColorFacts facts;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        facts.deviceColor = true;
        facts.queueDefault = ColorMode::Color;
    } else {
        facts = queueColorFacts(printer.printerName().toStdString());
        const QStringList options = cupsOptionsOf(printer);
        // Steps through name and value pairs; a last name without a value is skipped. When several
        // options set a colour mode, the last one counts.
        for (qsizetype i = 0; i + 1 < options.size(); i += 2)
            if (const ColorMode m =
                    colorModeOption(options[i].toStdString(), options[i + 1].toStdString());
                m != ColorMode::Unset)
                facts.job = m;
    }
    // The dialog's Grayscale: Qt prints it gray, and a queue is told so.
    facts.drawsGray = printer.colorMode() == QPrinter::GrayScale;
    return facts;
}

PrintOptions printJobOptions(const QPrinter& printer) {
    PrintOptions o;
    const QPageLayout layout = printer.pageLayout();
    o.emplace_back("media", layout.pageSize().key().toStdString());
    if (printer.copyCount() > 1) {
        o.emplace_back("copies", std::to_string(printer.copyCount()));
        if (printer.collateCopies())
            o.emplace_back("Collate", "True");
    }
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        o.emplace_back("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        // Automatic duplex picks the edge by orientation; the two explicit modes below keep theirs
        // either way.
        o.emplace_back("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        o.emplace_back("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        o.emplace_back("sides", "two-sided-short-edge");
        break;
    }
    if (!portrait)
        o.emplace_back("landscape", "");
    const QStringList options = cupsOptionsOf(printer);
    // Nothing removes duplicates: a name already added above can appear again here, later in the
    // list.
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        o.emplace_back(options[i].toStdString(), options[i + 1].toStdString());
    if (printer.colorMode() == QPrinter::GrayScale)
        o.emplace_back("print-color-mode", "monochrome");
    return o;
}

// An output file name takes precedence over the queue even when the format is not PDF. For PDF the
// queue's name is never used, so without a file name the result is empty.
std::string printerTarget(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty())
        return QFile::encodeName(printer.outputFileName()).toStdString();
    return printer.printerName().toStdString();
}

} // namespace quillfen
