// The main window's Print (Print1, cmdPrint): the print dialog, the colour decision and the
// listing's pages on the chosen printer, each page named in the status bar.
#include "app/guards.h"
#include "app/main_form.h"
#include "app/print_setup_dialog.h"
#include "platform/qt_print_surface.h"
#include "reports/print_layout.h"

#include <QPrinter>
#include <QStatusBar>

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
    const bool printInColor = !settings_.PrintMono && chosenPrinterIsColor(*printer_);
    const std::string now = printDateTimeText(services_.clock->nowSeconds(), ws.formats);
    const WaitCursor cursor;
    const std::unique_ptr<PrintSurface> surface = openPrintSurface(*printer_);
    printListingPages(ws, settings_, printInColor, now, *surface, [this](const std::string& s) {
        setStatusText(s);
        StatusBar1->repaint(); // the print holds the event loop
    });
}

} // namespace quillfen
