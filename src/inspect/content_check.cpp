/*
 * Compares the two files of one row through a ContentPipeline while the caller's waiter waits,
 * then turns the result into one outcome with its messages. The result is examined in a fixed
 * order, first cancelled, then unreadable, then the verdict, because an interrupted or failed read
 * says nothing about whether the files are equal.
 */
#include "inspect/content_check.h"

#include "compare/paths.h"

namespace quillfen {

ContentCheckResult checkContents(FileReader& reader, const std::string& leftPath,
                                 const std::string& rightPath, Progress& progress,
                                 ProgressWaiter& waiter) {
    ContentPipeline pipeline(reader, leftPath, rightPath, progress);
    waiter.wait(progress);
    // The results are collected after the join, when the reading threads can no longer change
    // them, even if the waiter came back early.
    pipeline.join();
    return {pipeline.files(), pipeline.identical(), progress.cancelRequested()};
}

ContentCheckOutcome checkCurrentContents(const Workspace& ws, FileReader& reader,
                                         Prompter& prompter, ProgressWaiter& waiter) {
    const Comparison& c = ws.comparison;
    const int current = ws.side(ws.activeSide).currentRow;
    if (current < 0 || static_cast<std::size_t>(current) >= c.rows.size())
        return ContentCheckOutcome::NothingToCheck;
    const auto row = static_cast<std::size_t>(current);

    PerSide<std::string> paths;
    std::uint64_t total = 0;
    for (const Side s : kBothSides) {
        paths[s] = joinPath(ws.side(s).listedDirectory, c.nameAt(s, row));
        // The progress total covers both files: sizes of 300 and 200 bytes give 500. A blank side
        // adds nothing.
        if (const FileEntry* e = c.fileAt(s, row))
            total += e->size;
    }
    const std::string shownName = cellText(c, Side::Left, row, colName, ws.formats);

    Progress progress(Activity::CheckContents, total, 0, shownName);
    const ContentCheckResult result =
        checkContents(reader, paths.left(), paths.right(), progress, waiter);
    // A cancelled check ends without any message, even if a file had also failed.
    if (result.cancelled)
        return ContentCheckOutcome::Cancelled;

    bool unreadable = false;
    const PerSide<const FileChecksum*> checked{&result.files[0], &result.files[1]};
    for (const Side s : kBothSides) {
        const std::error_code& e = checked[s]->error;
        // A file that fails stops the other read. The operation_canceled left on that other file
        // must not be shown as a second unreadable file.
        if (e && e != std::errc::operation_canceled) {
            prompter.message("Error",
                             fillText(uiText("Inspect", kUnableToReadFileText), {paths[s]}),
                             MessageIcon::Warning);
            unreadable = true;
        }
    }
    if (unreadable)
        return ContentCheckOutcome::Unreadable;

    const bool same = result.identical;
    prompter.message(uiText("Inspect", kCrcResultCaption),
                     fillText(same ? uiText("Inspect", "Files %1 are identical")
                                   : uiText("Inspect", "Files %1 are different"),
                              {shownName}),
                     MessageIcon::Information);
    return same ? ContentCheckOutcome::Identical : ContentCheckOutcome::Different;
}

} // namespace quillfen
