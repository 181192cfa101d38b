// The print surface on Qt's PDF writer: the document drawn as PDF, "Arial" at 9 points with
// a one-unit black pen, on the paper, orientation and resolution of a QPrinter that the
// print dialog set up, and handed to a sink as it is written: the replacement of a PDF
// file, standard output, or a job on a print queue. No temporary file stands between.
#pragma once

#include "platform/file_writer.h"
#include "platform/print_surface.h"
#include "platform/print_system.h"

#include <memory>
#include <string>

class QPrinter;

namespace quillfen {

// Starts the document on the geometry of `setup`; its bytes go to `sink`, which must stay
// valid until the surface is finished or gone. Throws UserError when it cannot start.
std::unique_ptr<PrintSurface> openPdfSurface(const QPrinter& setup, const std::string& title,
                                             const ByteSink& sink);

// What the chosen printer does with colour: the PDF writer keeps it (but for the dialog's
// Grayscale); a queue answers for itself and for the user's defaults, and the job's own
// options (the dialog's colour mode and its printer options) come first.
PrintColorFacts printColorFacts(const QPrinter& printer);

// The options Qt would hand a queue for this printer: paper, copies, sides, orientation,
// colour mode and the dialog's printer options.
PrintOptions printJobOptions(const QPrinter& printer);

// How a printer is named in messages: its queue, or its output file.
std::string printerTarget(const QPrinter& printer);

} // namespace quillfen
