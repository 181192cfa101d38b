/*
 * Builds two lines from a snapshot: the verb and current file, then the bytes with group
 * separators and the file counts without.
 */
#include "fileops/progress_text.h"

#include "compare/formats.h"

namespace quillfen {

std::string progressText(FileOp operation, const ProgressSnapshot& s,
                         const std::string& groupSeparator) {
    // An operation that is neither Move nor Delete reads as copying.
    const char* verb = operation == FileOp::Move     ? "Moving "
                       : operation == FileOp::Delete ? "Moving to the trash "
                                                     : "Copying ";
    return verb + s.currentFile + "\n" + formatGrouped(s.bytesDone, groupSeparator) + " of " +
           formatGrouped(s.bytesTotal, groupSeparator) + " bytes; " + std::to_string(s.filesDone) +
           " of " + std::to_string(s.filesTotal) + " files";
}

} // namespace quillfen
