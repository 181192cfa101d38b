// The content check of the current row: both files read at once and their bytes compared
// as their checksums are folded. The window supplies the waiting (cursor, progress, Cancel).
#pragma once

#include "compare/workspace.h"
#include "inspect/content_pipeline.h"
#include "platform/prompter.h"
#include "platform/ui_text.h"

#include <array>
#include <string>

namespace quillfen {

struct ContentCheckResult {
    std::array<FileChecksum, 2> files; // left, right
    bool identical = false;            // both read in full and their bytes equal
    bool cancelled = false;
};

// Reads both files at the same time on threads of their own, joined before returning.
// A file that fails stops the other read: there will be no verdict.
ContentCheckResult checkContents(FileReader& reader, const std::string& leftPath,
                                 const std::string& rightPath, Progress& progress,
                                 ProgressWaiter& waiter);

inline constexpr const char* kCrcResultCaption = QF_TR_NOOP("Inspect", "CRC Result");
inline constexpr const char* kUnableToReadFileText =
    QF_TR_NOOP("Inspect", "Unable to read file %1");

enum class ContentCheckOutcome { NothingToCheck, Identical, Different, Unreadable, Cancelled };

// Compares the two files of the active list's current row (nothing while the header is
// current) in the directories the listing was read from, and shows the verdict, or one
// "Unable to read file " message for each file that could not be read.
ContentCheckOutcome checkCurrentContents(const Workspace& ws, FileReader& reader,
                                         Prompter& prompter, ProgressWaiter& waiter);

} // namespace quillfen
