// The main window's Print (Print1, cmdPrint): the print dialog, the colour decision and the
// listing's pages on the chosen printer, each page named in the status bar.
#include "app/guards.h"
#include "app/main_form.h"
#include "app/print_setup_dialog.h"
#include "platform/file_writer.h"
#include "platform/qt_print_surface.h"
#include "platform/user_error.h"
#include "reports/print_layout.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryFile>

namespace quillfen {

namespace {

// Puts the user's file name back on the printer, which keeps it for the next dialog.
class OutputFileRestorer {
public:
    OutputFileRestorer(QPrinter& printer, QString name)
        : printer_(printer), name_(std::move(name)) {}
    ~OutputFileRestorer() { printer_.setOutputFileName(name_); }
    OutputFileRestorer(const OutputFileRestorer&) = delete;
    OutputFileRestorer& operator=(const OutputFileRestorer&) = delete;

private:
    QPrinter& printer_;
    QString name_;
};

} // namespace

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
    const bool printInColor = !settings_.PrintMono && chosenPrinterIsColor(*printer_);
    const std::string now = printDateTimeText(services_.clock->nowSeconds(), ws.formats);
    const WaitCursor cursor;
    const auto print = [&] {
        const std::unique_ptr<PrintSurface> surface = openPrintSurface(*printer_);
        printListingPages(ws, settings_, printInColor, now, *surface, [this](const std::string& s) {
            setStatusText(s);
            StatusBar1->repaint(); // the print holds the event loop
        });
    };
    if (printer_->outputFormat() != QPrinter::PdfFormat || printer_->outputFileName().isEmpty()) {
        print();
        return;
    }

    // A PDF file is printed aside and written into place whole, as --pdf does: a print that
    // fails part way must not leave a cut file in place of the one the user had.
    const QString target = printer_->outputFileName();
    const std::string targetName = QFile::encodeName(target).toStdString();
    QTemporaryFile scratch(QDir::tempPath() + QStringLiteral("/quillfen-XXXXXX.pdf"));
    if (!scratch.open())
        throw UserError("Unable to make a temporary file\n" + scratch.errorString().toStdString());
    scratch.close();
    {
        const OutputFileRestorer restore(*printer_, target);
        printer_->setOutputFileName(scratch.fileName());
        try {
            print();
        } catch (const UserError& e) {
            throw UserError("Error writing to file " + targetName + "\n" + e.what());
        }
    }
    const std::error_code err = writeFileReplacingFrom(targetName, [&](const ByteSink& sink) {
        copyPrintedPages(QFile::encodeName(scratch.fileName()).toStdString(), sink);
    });
    if (err)
        throw UserError("Error writing to file " + targetName + "\n" + err.message());
}

} // namespace quillfen
