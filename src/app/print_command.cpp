// The main window's Print (Print1, cmdPrint): the print dialog, the colour decision and the
// listing's pages on the chosen printer, each page named in the status bar. The pages are
// drawn as PDF straight into the chosen file (replaced whole) or into a job on the chosen
// queue; the print is done only when the whole job was handed over and accepted.
#include "app/guards.h"
#include "app/main_form.h"
#include "app/print_setup_dialog.h"
#include "platform/file_writer.h"
#include "platform/print_system.h"
#include "platform/qt_print_surface.h"
#include "platform/ui_text.h"
#include "platform/user_error.h"
#include "reports/print_layout.h"

#include <QFile>
#include <QPageRanges>
#include <QPrinter>
#include <QStatusBar>

#include <functional>

namespace quillfen {

void TfrmMain::Print1Click() {
    PrintListing();
}

void TfrmMain::PrintListing() {
    // Made on first use: it asks the print system for its default printer. Kept, as the
    // dialog keeps its choice between prints.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!dlgPrintSetup->execute(this, *printer_))
        return;
    const bool printInColor = decidePrintInColor(settings_, printColorFacts(*printer_));
    const std::string now = printDateTimeText(services_.clock->nowSeconds(), ws.formats);
    const std::string title = printJobTitle(ws);
    // The pages the dialog chose; all when it chose none.
    std::function<bool(int)> wanted;
    if (printer_->printRange() == QPrinter::PageRange && !printer_->pageRanges().isEmpty())
        wanted = [ranges = printer_->pageRanges()](int page) { return ranges.contains(page); };
    const WaitCursor cursor;
    const auto print = [&](const ByteSink& sink) {
        const std::unique_ptr<PrintSurface> surface = openPdfSurface(*printer_, title, sink);
        printListingPages(
            ws, settings_, printInColor, now, *surface,
            [this](const std::string& s) {
                setStatusText(s);
                StatusBar1->repaint(); // the print holds the event loop
            },
            wanted);
    };

    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        // As --pdf writes: a print that fails part way leaves the file the user had.
        const std::string target = QFile::encodeName(printer_->outputFileName()).toStdString();
        std::error_code err;
        try {
            err = writeFileReplacingFrom(target, print);
        } catch (const UserError& e) {
            throw UserError(
                fillText(uiText("TfrmMain", "Error writing to file %1\n%2"), {target, e.what()}));
        }
        if (err)
            throw UserError(fillText(uiText("TfrmMain", "Error writing to file %1\n%2"),
                                     {target, err.message()}));
        return;
    }
    const std::unique_ptr<PrintJob> job =
        PrintJob::start(printer_->printerName().toStdString(), title, printJobOptions(*printer_));
    print([&](std::string_view piece) { job->write(piece); });
    job->finish(); // a job that is not finished is cancelled on the way out
}

} // namespace quillfen
