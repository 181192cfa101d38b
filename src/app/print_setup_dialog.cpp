#include "app/print_setup_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

#include <limits>

namespace quillfen {

bool QtPrintSetupDialog::execute(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    // Pages are counted from 1; the listing's length is known only once it is laid out on
    // the paper chosen here, so any range is offered and the print says when none is in it.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(1, std::numeric_limits<int>::max());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace quillfen
