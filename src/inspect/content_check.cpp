#include "inspect/content_check.h"

#include "compare/paths.h"

namespace quillfen {

void BlockingWaiter::wait(CheckProgress& progress) {
    while (!progress.waitFinished(std::chrono::hours(1))) {
    }
}

ContentCheckResult checkContents(const std::string& leftPath, const std::string& rightPath,
                                 CheckProgress& progress, CheckWaiter& waiter) {
    ContentPipeline pipeline(leftPath, rightPath, progress);
    waiter.wait(progress);
    pipeline.join();
    return {pipeline.files(), pipeline.identical(), progress.cancelled()};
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

    const bool same = result.identical;
    prompter.message(kCrcResultCaption,
                     "Files " + shownName + " are " + (same ? "identical" : "different"),
                     MessageIcon::Information);
    return same ? ContentCheckOutcome::Identical : ContentCheckOutcome::Different;
}

} // namespace quillfen
