/*
 * Runs Qt's modal print dialog directly on the caller's printer and reports whether the user
 * accepted it.
 */
#include "app/print_setup_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace quillfen {

bool QtPrintSetupDialog::execute(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace quillfen
