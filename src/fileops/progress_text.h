// What the progress dialog of a running file operation shows.
#pragma once

#include "platform/file_operation.h"

#include <string>

namespace quillfen {

// The dialog is shown only for work that lasts longer than this.
inline constexpr int kProgressDelayMs = 500;

// "Copying /data/a.txt\n1,048,576 of 5,242,880 bytes; 3 of 10 files"; the verb by operation.
std::string progressText(FileOp operation, const ProgressSnapshot& s,
                         const std::string& groupSeparator);

} // namespace quillfen
