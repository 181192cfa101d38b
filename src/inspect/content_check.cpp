#include "inspect/content_check.h"

#include "compare/paths.h"
#include "inspect/crc.h"

#include <exception>
#include <thread>

namespace quillfen {

bool CheckProgress::finished() const {
    std::lock_guard lock(mutex_);
    return readersLeft_ == 0;
}

bool CheckProgress::waitFinished(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return readersLeft_ == 0; });
}

void CheckProgress::cancel() {
    cancelled_.store(true);
    requestStop();
}

void CheckProgress::readerFinished() {
    {
        std::lock_guard lock(mutex_);
        --readersLeft_;
    }
    changed_.notify_all();
}

void BlockingWaiter::wait(CheckProgress& progress) {
    while (!progress.waitFinished(std::chrono::hours(1))) {
    }
}

namespace {

void readOne(const std::string& path, FileChecksum& out, CheckProgress& progress) {
    std::uint64_t reported = 0;
    try {
        out.error = GetFileCRC(path, out.crc, [&](std::uint64_t bytesRead) {
            progress.addDone(bytesRead - reported);
            reported = bytesRead;
            return !progress.stopRequested();
        });
    } catch (...) { // a thread must not end the program; no verdict instead
        out.error = std::make_error_code(std::errc::io_error);
    }
    if (out.error && out.error != std::errc::operation_canceled)
        progress.requestStop();
    progress.readerFinished();
}

// Both readers are joined on every path out, a throwing waiter included.
class ReaderPair {
public:
    ReaderPair(const std::string& left, const std::string& right, ContentCheckResult& result,
               CheckProgress& progress)
        : progress_(progress) {
        left_ =
            std::thread(readOne, std::cref(left), std::ref(result.files[0]), std::ref(progress));
        try {
            right_ = std::thread(readOne, std::cref(right), std::ref(result.files[1]),
                                 std::ref(progress));
        } catch (...) {
            progress.requestStop();
            left_.join();
            throw;
        }
    }
    ~ReaderPair() {
        if (left_.joinable() || right_.joinable())
            progress_.requestStop();
        join();
    }
    void join() {
        if (left_.joinable())
            left_.join();
        if (right_.joinable())
            right_.join();
    }

private:
    CheckProgress& progress_;
    std::thread left_;
    std::thread right_;
};

} // namespace

ContentCheckResult checkContents(const std::string& leftPath, const std::string& rightPath,
                                 CheckProgress& progress, CheckWaiter& waiter) {
    ContentCheckResult result;
    {
        ReaderPair readers(leftPath, rightPath, result, progress);
        waiter.wait(progress);
        readers.join();
    }
    result.cancelled = progress.cancelled();
    return result;
}

ContentCheckOutcome CRCCheck1Click(const Workspace& ws, Prompter& prompter, CheckWaiter& waiter) {
    const Comparison& c = ws.comparison;
    const int current = ws.side(ws.activeSide).currentRow;
    if (current < 0 || static_cast<std::size_t>(current) >= c.rows.size())
        return ContentCheckOutcome::NothingToCheck;
    const auto row = static_cast<std::size_t>(current);

    std::array<std::string, 2> paths;
    std::uint64_t total = 0;
    for (int s : {kLeft, kRight}) {
        paths[std::size_t(s - 1)] = joinPath(ws.side(s).listedDirectory, c.nameAt(s, row));
        if (const FileEntry* e = c.fileAt(s, row))
            total += e->size;
    }
    const std::string shownName = cellText(c, kLeft, row, colName, ws.formats);

    CheckProgress progress(shownName, total);
    const ContentCheckResult result = checkContents(paths[0], paths[1], progress, waiter);
    if (result.cancelled)
        return ContentCheckOutcome::Cancelled;

    bool unreadable = false;
    for (std::size_t i = 0; i < 2; ++i) {
        const std::error_code& e = result.files[i].error;
        if (e && e != std::errc::operation_canceled) {
            prompter.message("Error", kUnableToReadFileText + paths[i], MessageIcon::Warning);
            unreadable = true;
        }
    }
    if (unreadable)
        return ContentCheckOutcome::Unreadable;

    const bool same = result.files[0].crc == result.files[1].crc;
    prompter.message(kCrcResultCaption,
                     "Files " + shownName + " are " + (same ? "identical" : "different"),
                     MessageIcon::Information);
    return same ? ContentCheckOutcome::Identical : ContentCheckOutcome::Different;
}

} // namespace quillfen
