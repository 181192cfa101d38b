// quillfen --pdf: the printed listing written to a PDF file without a window, the same
// pages Print sends to a printer, through the same Qt printer.
#include "app/command_line.h"
#include "compare/workspace.h"
#include "platform/clock.h"
#include "platform/file_writer.h"
#include "platform/qt_print_surface.h"
#include "platform/settings_store.h"
#include "platform/user_error.h"
#include "prefs/settings.h"
#include "reports/csv_report.h"
#include "reports/print_layout.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryFile>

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
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
               ? QPageSize(QPageSize::Letter)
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
        const Settings settings = LoadSettings(userSettingsStore());
        const bool printInColor = !cl.mono && !settings.PrintMono;
        const std::string now = printDateTimeText(systemClock().nowSeconds(), ws.formats);

        // Printed aside first, so that a failure leaves no partial file under the name.
        QTemporaryFile scratch(QDir::tempPath() + QStringLiteral("/quillfen-XXXXXX.pdf"));
        if (!scratch.open())
            throw UserError("Unable to make a temporary file\n" +
                            scratch.errorString().toStdString());
        scratch.close();
        try {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(scratch.fileName());
            printer.setPageSize(localePageSize());
            printer.setDocName(QStringLiteral("Quillfen"));
            const std::unique_ptr<PrintSurface> surface = openPrintSurface(printer);
            printListingPages(ws, settings, printInColor, now, *surface, [](const std::string&) {});
        } catch (const UserError& e) {
            reportError("Error writing to file " + cl.pdfFile + "\n" + e.what());
            return 2;
        }
        const std::string printed = QFile::encodeName(scratch.fileName()).toStdString();
        const ByteProducer copy = [&](const ByteSink& sink) { copyPrintedPages(printed, sink); };
        const std::error_code err = cl.pdfFile == "-" ? writeStandardOutputFrom(copy)
                                                      : writeFileReplacingFrom(cl.pdfFile, copy);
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
