// dlgPrintSetup: the print dialog of the main window, behind a seam so tests can answer it.
// On OK the chosen printer, paper and orientation stay set on the printer it was given.
#pragma once

class QPrinter;
class QWidget;

namespace quillfen {

class PrintSetupDialog {
public:
    virtual ~PrintSetupDialog() = default;
    // Sets up `printer`; false when cancelled, which leaves it as it was.
    virtual bool execute(QWidget* parent, QPrinter& printer) = 0;
};

// Qt's print dialog with its default settings: printer, paper, copies and the pages to
// print ("Pages from" or a list of ranges).
class QtPrintSetupDialog final : public PrintSetupDialog {
public:
    bool execute(QWidget* parent, QPrinter& printer) override;
};

} // namespace quillfen
