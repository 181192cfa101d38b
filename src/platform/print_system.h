// The print system (CUPS), as far as Qt's printer does not speak for it: what a queue says
// of colour, and a job that goes to a queue as it is printed and counts as printed only
// when the scheduler took the whole of it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillfen {

enum class ColorMode { Unset, Color, Monochrome };

// What decides whether the differences of a print can show in colour: every link from the
// drawing to the paper must keep colour.
struct PrintColorFacts {
    bool drawsGray = false;           // the printer itself turns colours gray (its Grayscale mode)
    bool deviceColor = false;         // the printer can print colour at all
    ColorMode job = ColorMode::Unset; // the job's own option, as the dialog set it
    ColorMode userDefault = ColorMode::Unset;  // the user's default for the queue (lpoptions)
    ColorMode queueDefault = ColorMode::Unset; // the queue's own default
};

// A queue's part of those facts ("queue" or "queue/instance"). An empty name, an unknown
// queue or a print system that cannot be asked answer a printer without colour.
PrintColorFacts queueColorFacts(const std::string& printerName);

// True when the named queue prints in colour by default: it can, and the user's default
// or else the queue's is colour.
bool PrinterIsColor(const std::string& printerName);

// The colour mode a job option asks for: print-color-mode, or a PPD's ColorModel or
// ColorMode choice; Unset for any other option.
ColorMode colorModeOption(std::string_view name, std::string_view value);

using PrintOptions = std::vector<std::pair<std::string, std::string>>;

// A job on a queue whose document is handed over piece by piece, with no file between.
class PrintJob {
public:
    // Creates the job with the user's defaults for the queue and then `options`; throws
    // UserError ("Error printing on QUEUE" and why) when the queue refuses it.
    static std::unique_ptr<PrintJob> start(const std::string& printerName, const std::string& title,
                                           const PrintOptions& options);
    virtual ~PrintJob() = default; // a job not finished is cancelled

    // Hands the next piece of the document over; after a failure it takes no more.
    virtual void write(std::string_view piece) = 0;
    // Ends the document. Throws UserError with the reason unless the scheduler took every
    // piece and accepted the job.
    virtual void finish() = 0;
};

} // namespace quillfen
