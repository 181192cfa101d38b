// The comparison run: read both highlighted directories, pair, filter, count, record the
// histories.
#pragma once

#include "compare/workspace.h"
#include "platform/directory_reader.h"
#include "platform/prompter.h"

#include <functional>

namespace quillfen {

inline constexpr const char* kSameDirectoryText =
    "You cannot select the same directory on both sides";
inline constexpr const char* kReadingDirectoriesText = "Reading directories";

struct CompareHooks {
    std::function<void()> readingStarted;  // the hourglass, the status text, drawing off
    std::function<void()> readingFinished; // drawing back on, before any message
};

enum class CompareOutcome { Compared, SameDirectory };

// Throws UserError, changing nothing, when a highlighted directory cannot be opened.
// A directory that opens but cannot be read leaves its side empty and is reported
// through the prompter once the run is complete.
CompareOutcome CompareDirectories(Workspace& ws, DirectoryReader& reader, Prompter& prompter,
                                  const CompareHooks& hooks = {});

} // namespace quillfen
