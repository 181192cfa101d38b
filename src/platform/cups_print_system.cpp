/*
 * Asks CUPS whether a printer's default is color, and turns the last CUPS failure into text. CUPS
 * keeps that last error per thread and later calls overwrite it, so lastPrintJobError belongs
 * right after the failed job call, on the same thread.
 */
#include "platform/print_system.h"

#include <cups/cups.h>

#include <cstring>
#include <memory>

namespace quillfen {

namespace {

struct DestFree {
    void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
struct InfoFree {
    void operator()(cups_dinfo_t* i) const { cupsFreeDestInfo(i); }
};

} // namespace

bool PrinterIsColor(const std::string& printerName) {
    if (printerName.empty())
        return false;
    // "queue" or "queue/instance", as the print dialog names it.
    const std::unique_ptr<cups_dest_t, DestFree> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, printerName.c_str(), nullptr));
    if (!dest)
        return false;
    // The user's own default for the queue comes first, then the queue's.
    if (const char* mode = cupsGetOption("print-color-mode", dest->num_options, dest->options))
        return std::strcmp(mode, "color") == 0;
    const std::unique_ptr<cups_dinfo_t, InfoFree> info(
        cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info)
        return false;
    // The attribute and its string belong to info, which must stay alive until the comparison is
    // done.
    ipp_attribute_t* mode =
        cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "print-color-mode");
    const char* value = mode != nullptr ? ippGetString(mode, 0, nullptr) : nullptr;
    return value != nullptr && std::strcmp(value, "color") == 0;
}

std::optional<std::string> lastPrintJobError() {
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::nullopt;
    const char* why = cupsLastErrorString();
    return std::string(why != nullptr ? why : "the print system refused the job");
}

} // namespace quillfen
