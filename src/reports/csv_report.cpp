#include "reports/csv_report.h"

#include "compare/local_time.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace quillfen {

namespace {

bool needsQuotes(std::string_view text) {
    for (const char ch : text)
        if (ch == ',' || ch == '"' || ch == '\r' || ch == '\n')
            return true;
    return false;
}

void appendField(std::string& out, std::string_view text) {
    if (needsQuotes(text))
        out += csvField(std::string(text));
    else
        out += text;
}

const char* contentsText(ContentVerdict v) {
    switch (v) {
    case ContentVerdict::Same:
        return "Same";
    case ContentVerdict::Different:
        return "Different";
    case ContentVerdict::Unchecked:
    case ContentVerdict::Unreadable:
        break;
    }
    return "";
}

// A side's five fields as their cells show them (name, raw size, date, time, attributes),
// appended without a text of their own for each: a large report has millions.
void appendFile(std::string& out, const Comparison& c, Side side, std::size_t row,
                const DisplayFormats& f) {
    const FileEntry* e = c.fileAt(side, row);
    if (e == nullptr) {
        out += ",,,,,";
        return;
    }
    const std::string_view name = c.nameAt(side, row);
    appendField(out, name);
    out += ',';
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, e->size).ptr;
    out.append(digits, end);
    out += ',';
    if (const auto fields = unpackDos(e->dosTime)) {
        appendCalendarDate(out, fields->year, fields->month, fields->day, f);
        out += ',';
        appendDosTime(out, *fields, f);
    } else {
        out += "N/A,N/A";
    }
    out += ',';
    appendField(out, attributeLetters(name, e->mode));
    out += ',';
}

void appendRow(std::string& out, const Comparison& c, std::size_t row, const DisplayFormats& f) {
    for (const Side side : kBothSides)
        appendFile(out, c, side, row, f);
    const RowMarks m = rowMarks(c, row);
    out += m.diffSize ? "Y," : ",";
    if (c.compareContents) {
        // Column N follows M, so M's comma is always written.
        out += m.leftNewer ? "Y," : ",";
        out += m.rightNewer ? "Y," : ",";
        out += contentsText(m.contents);
    } else {
        out += m.leftNewer ? "Y" : ",";
        if (m.rightNewer)
            out += 'Y';
    }
    out += "\r\n";
}

// The row lines, formatted chunk by chunk on worker threads and handed on in row order by
// the caller. A chunk is formatted only while it is at most `slots_` chunks ahead of the
// one handed on next, so that memory stays small however long the report.
class ChunkFormatter {
public:
    ChunkFormatter(const Comparison& c, const DisplayFormats& f, std::size_t rowsPerChunk,
                   unsigned workers)
        : c_(c), f_(f), rowsPerChunk_(rowsPerChunk),
          chunks_((c.rows.size() + rowsPerChunk - 1) / rowsPerChunk),
          slots_(std::size_t(workers) * 2 + 2) {
        // One chunk or none gets no thread. With 5000 rows in chunks of 2048, chunks_ is (5000 +
        // 2047) / 2048 = 3, so seven workers asked for become three.
        workers = unsigned(std::min<std::size_t>(workers, chunks_ > 1 ? chunks_ : 0));
        // Reserved first so that growing the vector cannot throw while threads run: the destructor
        // is not called for a half-built object, and destroying a std::thread that was not joined
        // ends the program.
        threads_.reserve(workers);
        for (unsigned i = 0; i < workers; ++i) {
            try {
                threads_.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                break; // fewer threads, or the caller alone
            }
        }
    }
    ~ChunkFormatter() {
        {
            // Set under the lock, or a worker that has just tested the condition and is about to
            // sleep could miss the wake-up, and the join would never end.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        free_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }
    ChunkFormatter(const ChunkFormatter&) = delete;
    ChunkFormatter& operator=(const ChunkFormatter&) = delete;

    // Serves one pass: next_ and handedOn_ are not set back. The view given to the sink holds only
    // during that call, as its text buffer is used again for a later chunk.
    void run(const std::function<void(std::string_view)>& sink) {
        if (threads_.empty()) {
            std::string text;
            for (std::size_t k = 0; k < chunks_; ++k) {
                format(k, text);
                sink(text);
            }
            return;
        }
        for (std::size_t k = 0; k < chunks_; ++k) {
            Slot& slot = slots_[k % slots_.size()];
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return slot.chunk == k; });
            }
            if (slot.error)
                std::rethrow_exception(slot.error);
            // Read without the lock: chunk k + slots_.size(), the next to use this slot, cannot be
            // taken before handedOn_ passes k below.
            sink(slot.text);
            {
                std::lock_guard lock(mutex_);
                ++handedOn_;
            }
            free_.notify_all();
        }
    }

private:
    struct Slot {
        std::string text;
        std::size_t chunk = SIZE_MAX; // the chunk whose text is ready here
        std::exception_ptr error;
    };

    void format(std::size_t k, std::string& text) const {
        text.clear();
        const std::size_t from = k * rowsPerChunk_;
        const std::size_t to = std::min(from + rowsPerChunk_, c_.rows.size());
        for (std::size_t row = from; row < to; ++row)
            appendRow(text, c_, row, f_);
    }

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            // With two workers there are six slots: chunk 6 shares slot 0 with chunk 0 and is
            // taken only once handedOn_ is 1.
            free_.wait(lock, [&] {
                return stop_ || next_ == chunks_ || next_ < handedOn_ + slots_.size();
            });
            if (stop_ || next_ == chunks_)
                return;
            const std::size_t k = next_++;
            Slot& slot = slots_[k % slots_.size()];
            lock.unlock();
            // The slot is this thread's alone until it is marked ready.
            std::exception_ptr error;
            try {
                format(k, slot.text);
            } catch (...) {
                // An exception leaving a thread function would end the program, so it is stored
                // for run to throw again at this chunk's turn.
                error = std::current_exception();
            }
            lock.lock();
            slot.error = error;
            slot.chunk = k;
            ready_.notify_one();
            // Chunks are taken in order, so those before this one are already with some worker and
            // the caller still reaches this slot and its error.
            if (error)
                return;
        }
    }

    const Comparison& c_;
    const DisplayFormats& f_;
    const std::size_t rowsPerChunk_;
    const std::size_t chunks_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable ready_, free_;
    std::size_t next_ = 0;     // the next chunk a worker takes
    std::size_t handedOn_ = 0; // chunks the caller has handed to the sink
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

} // namespace

std::string csvField(const std::string& text) {
    if (!needsQuotes(text))
        return text;
    std::string quoted = "\"";
    for (const char ch : text) {
        if (ch == '"')
            quoted += '"';
        quoted += ch;
    }
    quoted += '"';
    return quoted;
}

std::string todayText(std::int64_t nowSeconds, const DisplayFormats& formats) {
    const LocalDateTime t = localDateTime(formats.timeZone, nowSeconds);
    return formatCalendarDate(int(t.year % 10000), t.month, t.day, formats);
}

bool anyRowDiffers(const Comparison& c) {
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        const bool l = c.hasFile(Side::Left, row), r = c.hasFile(Side::Right, row);
        if (!l && !r)
            continue; // the placeholder of an empty listing
        if (!l || !r || !sameMatchKey(c, row) || differentSizeRaw(c, row) ||
            differentDateKey(c, row) || differentContents(c, row))
            return true;
    }
    return false;
}

CsvFormatting defaultCsvFormatting(unsigned usableCpus) {
    // Beyond eight threads the writing of the pieces, not their formatting, is the limit.
    return {usableCpus > 1 ? std::min(usableCpus - 1, 7u) : 0u};
}

ReportHeading reportHeading(const Workspace& ws) {
    // Before the first comparison the rows are the one empty row: the typed text stands.
    ReportHeading h;
    h.fileSpec = ws.compared ? ws.listedFileSpec : ws.fileSpec;
    h.exclusions = ws.compared ? ws.listedExclusions : std::string();
    h.filter = std::string(filterText(ws.compared ? ws.listedFilter : ws.filter));
    // The menu's words for it.
    switch (ws.comparison.tolerance) {
    case TimeTolerance::Exact:
        break;
    case TimeTolerance::TwoSeconds:
        h.tolerance = "Within 2 Seconds";
        break;
    case TimeTolerance::HourShifts:
        h.tolerance = "Ignore Exact Hour Shifts";
        break;
    }
    return h;
}

void writeCsvReport(const Workspace& ws, const std::string& today,
                    const std::function<void(std::string_view)>& sink, const CsvFormatting& how) {
    static constexpr const char* kEol = "\r\n";
    const ReportHeading h = reportHeading(ws);
    std::string out;
    // The exclusions take the empty column B and the tolerance the empty column D, so that
    // a report without them is unchanged.
    const std::string excluded =
        h.exclusions.empty() ? std::string() : csvField("Exclude: " + h.exclusions);
    const std::string tolerance =
        h.tolerance.empty() ? std::string() : csvField("Time Tolerance: " + h.tolerance);
    out += csvField("File Specs: " + h.fileSpec) + "," + excluded + "," +
           csvField("Filter: " + h.filter) + "," + tolerance + "," + csvField(today) + kEol;
    // Compare Contents adds column N, "Contents", under the empty top of its heading.
    const bool contents = ws.comparison.compareContents;
    out += ",,,,,,,,,,Different,Left,Right";
    out += contents ? "," : "";
    out += kEol;
    out += csvField(ws.side(Side::Left).listedDirectory) + ",,,,," +
           csvField(ws.side(Side::Right).listedDirectory) + ",,,,,Size,Newer,Newer" +
           (contents ? ",Contents" : "") + kEol;
    out += kEol;
    sink(out);

    {
        ChunkFormatter rows(ws.comparison, ws.formats, std::max<std::size_t>(how.rowsPerChunk, 1),
                            how.workers);
        rows.run(sink);
    }

    out.clear();
    out += kEol;
    const SideTotals& l = ws.side(Side::Left).totals;
    const SideTotals& r = ws.side(Side::Right).totals;
    out += "Files:," + std::to_string(l.fileCount) + ",,,,Files:," + std::to_string(r.fileCount) +
           kEol;
    out += "Bytes:," + std::to_string(l.totalBytes) + ",,,,Bytes:," + std::to_string(r.totalBytes) +
           kEol;
    sink(out);
}

void writeCsvReport(const Workspace& ws, const std::string& today,
                    const std::function<void(std::string_view)>& sink) {
    writeCsvReport(ws, today, sink, defaultCsvFormatting(ws.formats.usableCpus));
}

} // namespace quillfen
