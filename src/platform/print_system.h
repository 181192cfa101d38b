// The print system (CUPS), as far as Qt's printer does not speak for it: whether a queue
// prints in colour, and whether it took the job it was handed.
#pragma once

#include <optional>
#include <string>

namespace quillfen {

// True when the named print queue's default colour mode is colour. An empty name, an
// unknown queue or a print system that cannot be asked all answer false.
bool PrinterIsColor(const std::string& printerName);

// Why the print system refused the last job handed to it on this thread, or nothing when
// it took it. Qt's printer hands a finished document over without telling.
std::optional<std::string> lastPrintJobError();

} // namespace quillfen
