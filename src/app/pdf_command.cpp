// quillfen --pdf: the printed listing written to a PDF file without a window, the same
// pages Print sends to a printer, drawn straight into the file or the stream.
#include "app/command_line.h"
#include "compare/workspace.h"
#include "platform/clock.h"
#include "platform/file_writer.h"
#include "platform/locale_source.h"
#include "platform/qt_print_surface.h"
#include "platform/settings_store.h"
#include "platform/user_error.h"
#include "prefs/settings.h"
#include "reports/csv_report.h"
#include "reports/print_layout.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>

#include <memory>

namespace quillfen {

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt's warnings (no runtime directory, fonts) are not the command's messages; what goes
// wrong with the print is reported by the command itself.
void quietQt(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        qtHandler(type, context, text);
}

// Qt's printer starts on A4 whatever the locale; a US locale measures in Letter.
QPageSize localePageSize() {
    return systemLocaleSource().formats().measuresInInches ? QPageSize(QPageSize::Letter)
                                                           : QPageSize(QPageSize::A4);
}

} // namespace

int runPdfCommand(const CommandLine& cl) {
    // Headless whatever the desktop: no window is ever shown.
    static int argc = 3;
    static char arg0[] = "quillfen", arg1[] = "-platform", arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    qtHandler = qInstallMessageHandler(quietQt);
    try {
        const QGuiApplication app(argc, argv);
        Workspace ws;
        if (!compareForReport(cl, ws))
            return 2;
        Settings settings = LoadSettings(userSettingsStore());
        settings.PrintMono = settings.PrintMono || cl.mono;
        // The PDF printer keeps colour: only the settings decide.
        PrintColorFacts facts;
        facts.deviceColor = true;
        facts.queueDefault = ColorMode::Color;
        const bool printInColor = decidePrintInColor(settings, facts);
        const std::string now = printDateTimeText(systemClock().nowSeconds(), ws.formats);

        // The page set up as the print dialog's PDF printer starts.
        QPrinter setup(QPrinter::HighResolution);
        setup.setOutputFormat(QPrinter::PdfFormat);
        setup.setPageSize(localePageSize());
        const ByteProducer print = [&](const ByteSink& sink) {
            const std::unique_ptr<PrintSurface> surface =
                openPdfSurface(setup, printJobTitle(ws), sink);
            printListingPages(ws, settings, printInColor, now, *surface, [](const std::string&) {});
        };
        std::error_code err;
        try {
            err = cl.pdfFile == "-" ? writeStandardOutputFrom(print)
                                    : writeFileReplacingFrom(cl.pdfFile, print);
        } catch (const UserError& e) {
            reportError("Error writing to file " + cl.pdfFile + "\n" + e.what());
            return 2;
        }
        if (err) {
            reportError("Error writing to file " + cl.pdfFile + "\n" + err.message());
            return 2;
        }
        return anyRowDiffers(ws.comparison) ? 1 : 0;
    } catch (const std::exception& e) {
        reportError(e.what());
        return 2;
    }
}

} // namespace quillfen
