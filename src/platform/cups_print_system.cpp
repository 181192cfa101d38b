/*
 * Sends PDF documents to CUPS queues and works out whether a queue prints in colour by default.
 * PrintJob::start merges the options, creates the job and opens its document; the caller then
 * passes the bytes to write() and ends with finish(). A job destroyed before finish() succeeds is
 * cancelled. The colour question takes a separate path, where PrinterIsColor weighs the facts that
 * queueColorFacts gathers.
 */
#include "platform/print_system.h"

#include "platform/ui_text.h"
#include "platform/user_error.h"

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
using Dest = std::unique_ptr<cups_dest_t, DestFree>;

// "queue/instance", as the print dialog names it, apart.
std::pair<std::string, std::string> queueAndInstance(const std::string& printerName) {
    // Only the first slash splits: "office/draft" gives "office" and "draft", while "office" gives
    // an empty instance, which namedDest passes on as null.
    const std::size_t slash = printerName.find('/');
    if (slash == std::string::npos)
        return {printerName, {}};
    return {printerName.substr(0, slash), printerName.substr(slash + 1)};
}

Dest namedDest(const std::string& printerName) {
    const auto [queue, instance] = queueAndInstance(printerName);
    return Dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(),
                                 instance.empty() ? nullptr : instance.c_str()));
}

std::string lastError() {
    // CUPS keeps only the latest error, so this must be called right after the call that failed,
    // before another one replaces the text.
    const char* why = cupsLastErrorString();
    return why != nullptr && *why != '\0' ? why : "the print system refused the job";
}

// The user's default among the dest's options, the first that speaks of colour.
ColorMode optionsColorMode(int count, cups_option_t* options) {
    // Options that say nothing of colour yield Unset and are passed over, so their place in the
    // list does not matter.
    for (int i = 0; i < count; ++i)
        if (const ColorMode m = colorModeOption(options[i].name, options[i].value);
            m != ColorMode::Unset)
            return m;
    return ColorMode::Unset;
}

bool hasColor(ipp_attribute_t* attr) {
    for (int i = 0; attr != nullptr && i < ippGetCount(attr); ++i)
        if (const char* v = ippGetString(attr, i, nullptr);
            v != nullptr && std::strcmp(v, "color") == 0)
            return true;
    return false;
}

class CupsPrintJob final : public PrintJob {
public:
    CupsPrintJob(std::string queue, int id) : queue_(std::move(queue)), id_(id) {}
    ~CupsPrintJob() override {
        // Also reached when startDocument() or finish() throws, since finished_ is still false
        // then; a half-sent job is not left in the queue. The final 0 cancels the job without
        // purging it.
        if (!finished_)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, queue_.c_str(), id_, 0);
    }

    void startDocument(const std::string& title) {
        // The 1 marks this as the job's last document, so each job holds exactly one.
        // HTTP_STATUS_CONTINUE means that the server is ready for the data.
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue_.c_str(), id_, title.c_str(),
                              CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
            throw UserError(
                fillText(uiText("Platform", "Error printing on %1\n%2"), {queue_, lastError()}));
    }

    void write(std::string_view piece) override {
        // After the first failure the remaining pieces are dropped, so error_ keeps the original
        // reason. Nothing is thrown here; the caller learns of it in finish().
        if (!error_.empty() || piece.empty())
            return;
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, piece.data(), piece.size()) !=
            HTTP_STATUS_CONTINUE)
            error_ = lastError();
    }

    void finish() override {
        // Called even after a failed write, to end the request that startDocument() opened. Its
        // own status counts only when no write failed before it; codes up to
        // IPP_STATUS_OK_EVENTS_COMPLETE are successes.
        const ipp_status_t status = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue_.c_str());
        if (error_.empty() && status > IPP_STATUS_OK_EVENTS_COMPLETE)
            error_ = lastError();
        if (!error_.empty())
            throw UserError(
                fillText(uiText("Platform", "Error printing on %1\n%2"), {queue_, error_}));
        // Set only past the throw, so a job whose finish() failed is still cancelled by the
        // destructor.
        finished_ = true;
    }

private:
    std::string queue_;
    int id_;
    std::string error_;
    bool finished_ = false;
};

} // namespace

ColorMode colorModeOption(std::string_view name, std::string_view value) {
    // Values are matched exactly here, and one outside both groups, such as "auto", gives Unset,
    // which lets the caller look further.
    if (name == "print-color-mode")
        return value == "color" ? ColorMode::Color
               : value == "monochrome" || value == "process-monochrome" ||
                       value == "auto-monochrome" || value == "bi-level"
                   ? ColorMode::Monochrome
                   : ColorMode::Unset;
    if (name == "ColorModel" || name == "ColorMode") {
        // PPD choices: Gray, Grayscale, KGray, Mono, Monochrome, Black... against RGB, CMYK,
        // Color, ...
        static constexpr std::string_view kGray[] = {"gray",       "grayscale", "kgray", "mono",
                                                     "monochrome", "black",     "bw",    "grey"};
        std::string lower(value);
        // Folds ASCII letters only, independent of the locale: "KGray" becomes "kgray" and
        // matches, while "RGB" matches no grey name and so counts as Color.
        for (char& c : lower)
            c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        for (const std::string_view g : kGray)
            if (lower == g)
                return ColorMode::Monochrome;
        return value.empty() ? ColorMode::Unset : ColorMode::Color;
    }
    return ColorMode::Unset;
}

PrintColorFacts queueColorFacts(const std::string& printerName) {
    PrintColorFacts facts;
    if (printerName.empty())
        return facts;
    const Dest dest = namedDest(printerName);
    if (!dest)
        return facts;
    // Taken from the dest alone, so the user's default is still reported when the queue's details
    // cannot be fetched below.
    facts.userDefault = optionsColorMode(dest->num_options, dest->options);
    const std::unique_ptr<cups_dinfo_t, InfoFree> info(
        cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info)
        return facts;
    facts.deviceColor = hasColor(
        cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "print-color-mode"));
    // The attribute belongs to info and is not freed here; it may be used only while info lives. A
    // null one leaves queueDefault as it was.
    ipp_attribute_t* mode =
        cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "print-color-mode");
    if (const char* value = mode != nullptr ? ippGetString(mode, 0, nullptr) : nullptr)
        facts.queueDefault = colorModeOption("print-color-mode", value);
    return facts;
}

bool PrinterIsColor(const std::string& printerName) {
    const PrintColorFacts f = queueColorFacts(printerName);
    // The user's choice overrides the queue's: on a colour device with user default Monochrome and
    // queue default Color the answer is false. It is also false when both are Unset.
    const ColorMode chosen = f.userDefault != ColorMode::Unset ? f.userDefault : f.queueDefault;
    return f.deviceColor && chosen == ColorMode::Color;
}

std::unique_ptr<PrintJob> PrintJob::start(const std::string& printerName, const std::string& title,
                                          const PrintOptions& options) {
    // The job goes to the bare queue; the instance matters only through the options that namedDest
    // brings along.
    const std::string queue = queueAndInstance(printerName).first;
    const Dest dest = namedDest(printerName);
    if (!dest)
        throw UserError(
            fillText(uiText("Platform", "Error printing on %1\n%2"), {printerName, lastError()}));
    // As lp does: the user's defaults for the queue (and its instance), then the job's own.
    int count = 0;
    cups_option_t* all = nullptr;
    for (int i = 0; i < dest->num_options; ++i)
        count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &all);
    // cupsAddOption replaces a value already stored under the same name, so adding the job's
    // options last lets them win: a saved sides=one-sided gives way to the job's
    // sides=two-sided-long-edge.
    for (const auto& [name, value] : options)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &all);
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), title.c_str(), count, all);
    // Freed before the id is checked, so the failure path releases the options too.
    cupsFreeOptions(count, all);
    if (id <= 0)
        throw UserError(
            fillText(uiText("Platform", "Error printing on %1\n%2"), {printerName, lastError()}));
    // The job is owned before its document is started, so a throw from startDocument() destroys it
    // and cancels the job just created.
    auto job = std::make_unique<CupsPrintJob>(queue, id);
    job->startDocument(title);
    return job;
}

} // namespace quillfen
