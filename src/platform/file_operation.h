// The file operation engine: copy, move or trash a list of files into one directory,
// reporting each file that failed. The work runs on a worker thread while the caller's
// thread waits for it (a progress dialog in the window), so the call stays synchronous.
#pragma once

#include "platform/directory_reader.h"
#include "platform/operation_record.h"
#include "platform/progress.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillfen {

enum class FileOp { Move, Copy, Delete, Rename };

// What the destination directory held under a file's target name when it was listed.
enum class ListedTarget {
    Unchecked, // not listed (a directory chosen later): a file found there is replaced
    Absent,    // no file: one that appeared since is never replaced
    Listed,    // this file: it is replaced only while it is still the same
};

struct SourceFile {
    std::string path; // full path, bytes
    // The file that was listed under this path: the engine acts only on that file.
    bool checkIdentity = false;
    FileIdentity listed;
    std::uint64_t listedSize = 0; // for the progress total only
    // Copy and move: the name in the destination directory, when it is not the source's
    // own (a partner of another letter case is replaced under its own name).
    std::string targetName;
    ListedTarget target = ListedTarget::Unchecked;
    ListedFile targetListed; // for ListedTarget::Listed
};

struct FileOpRequest {
    std::vector<SourceFile> sources;
    std::string destination; // the directory for copy and move, the new path for rename
    FileOp operation = FileOp::Copy;
    // Copy and move write into the destination directory only while it is this one
    // (nothing, when it could not be told: then nothing is written).
    bool checkDestination = false;
    std::optional<FileIdentity> destinationIdentity{};
    // A file that a copy or move replaces goes to its volume's trash first, where there is
    // one; elsewhere it is replaced as it would be without.
    bool keepReplaced = false;
};

struct FileFailure {
    std::string path;
    std::string reason; // the system's reason, as a sentence fragment
};

struct FileOpResult {
    bool ok = false; // every file processed and nothing cancelled
    bool cancelled = false;
    std::vector<FileFailure> failures;
    OperationRecord done; // what was done to each file that was done, in the sources' order
};

// What the window names an operation by while it runs.
constexpr Activity activityOf(FileOp operation) {
    switch (operation) {
    case FileOp::Move:
        return Activity::Move;
    case FileOp::Delete:
        return Activity::Trash;
    case FileOp::Rename:
        return Activity::Rename;
    case FileOp::Copy:
        break;
    }
    return Activity::Copy;
}

class FileOperationEngine {
public:
    virtual ~FileOperationEngine() = default;
    // Copy or move each source into the destination directory, replacing a file of the
    // same name; trash each source; or rename the one source to the destination path
    // without replacing anything. An empty list does nothing and fails. `waiter` may be null.
    virtual FileOpResult perform(const FileOpRequest& request, ProgressWaiter* waiter) = 0;
};

// Copy with a temporary file renamed into place, move by rename or copy-then-remove,
// delete to the freedesktop.org trash. A replacement is made durable (its own flush)
// before its rename; the flushes of several files overlap, and only a bounded number of
// temporary files exists at any moment.
FileOperationEngine& systemFileOperations();

} // namespace quillfen
