// The print surface on a Qt printer: a QPainter over a QPrinter already set up (printer or
// output file, paper, orientation), drawing "Arial" at 9 points with a one-unit black pen.
#pragma once

#include "platform/file_writer.h"
#include "platform/print_surface.h"

#include <memory>
#include <string>

class QPrinter;

namespace quillfen {

// Starts the document; throws UserError when the print system refuses it.
std::unique_ptr<PrintSurface> openPrintSurface(QPrinter& printer);

// Whether the printer prints in colour: the PDF writer does; a print queue answers for
// itself (PrinterIsColor).
bool chosenPrinterIsColor(const QPrinter& printer);

// How a printer is named in messages: its queue, or its output file.
std::string printerTarget(const QPrinter& printer);

// Whether a finished PDF file holds the whole document: its cross-reference table stands
// where its trailer says. Writes that failed on the way (a full disk) leave it elsewhere
// or leave no trailer at all.
bool pdfFileComplete(const std::string& path);

// Hands the pages printed into a file at `path` to `sink`, piece by piece, so that the
// report writer can put them into place whole; throws UserError when they cannot be read.
void copyPrintedPages(const std::string& path, const ByteSink& sink);

} // namespace quillfen
