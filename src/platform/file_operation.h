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

enum class FileOp { Move, Copy, Delete };

// What the destination directory held under a file's target name when it was listed.
enum class ListedTarget {
    Unchecked, // not listed (a directory chosen later): a file found there is replaced
    Absent,    // no file: one that appeared since is never replaced
    Listed,    // this file: it is replaced only while it is still the same
};

struct SourceFile {
    std::string path; // full path, bytes
    // The file that was listed under this path (device, inode, size and modification
    // time): the engine acts only on that file.
    bool checkIdentity = false;
    ListedFile listed;
    bool listedLink = false; // the name was a symbolic link: a move or delete acts on it
    // Copy and move: the name in the destination directory, when it is not the source's
    // own (a partner of another letter case is replaced under its own name).
    std::string targetName;
    ListedTarget target = ListedTarget::Unchecked;
    ListedFile targetListed; // for ListedTarget::Listed
};

// What to do with the files a copy or move replaces.
enum class Replaced {
    Keep, // into their volume's trash first; a file the trash cannot take is not replaced
    Drop, // replaced plainly
    Skip, // not replaced: the source of such a file is skipped
};

struct FileOpRequest {
    std::vector<SourceFile> sources;
    std::string destination; // the directory for copy and move
    FileOp operation = FileOp::Copy;
    // Copy and move write into the destination directory only while it is this one
    // (nothing, when it could not be told: then nothing is written).
    bool checkDestination = false;
    std::optional<FileIdentity> destinationIdentity{};
    Replaced replaced = Replaced::Drop;
};

// What became of one source.
enum class Outcome {
    NotReached, // not attempted: cancelled before it
    Done,       // copied, moved or trashed as asked
    Refused,    // nothing written: `refusal` says why
    Failed,     // the system's `error` says why; whatever was there stays
    Skipped,    // it would replace a file, and the caller asked to skip those
};

enum class Refusal {
    None,
    FileChanged,        // not the file that was listed (or a file appeared under the name)
    CaseTwin,           // a name of another letter case holds the place, where case is ignored
    DirectoryChanged,   // the destination directory is not the one that was listed
    ChangedWhileCopied, // the source was written to while it was copied
    SameFile,           // the source and the destination are one file
    NotRegular,         // the source is no regular file now
    NoName,             // no plain name to write under
    NotKept,            // the file it would replace could not go to the trash: not replaced
    SourceKept,         // a move whose copy is in place, but whose source could not go
};

struct FileOutcome {
    Outcome outcome = Outcome::NotReached;
    Refusal refusal = Refusal::None;
    int error = 0;       // the system's error: for Failed, and the cause of NotKept and SourceKept
    std::string shown;   // the file the outcome names: the source, or the destination's file
    bool onFuse = false; // the error came from a FUSE volume, which may hide its cause
    std::string detail;  // the trash's own reason, where it is no system error
    std::optional<DoneFile> done; // what was done, as Undo needs it (also for SourceKept)
};

struct FileOpResult {
    bool ok = false; // every file done and nothing cancelled
    bool cancelled = false;
    std::vector<FileOutcome> files; // one for each source, in the sources' order
};

// The files that were refused or failed, each with its reason, in the sources' order.
struct FileFailure {
    std::string path;
    std::string reason; // as a sentence fragment
};
std::vector<FileFailure> failuresOf(const FileOpResult& result);

// The sentence that says why a file was not done ("The file has changed since it was
// listed", the system's reason, ...).
std::string reasonOf(const FileOutcome& f);

// What an operation did, in the sources' order, for Undo.
OperationRecord recordOf(const FileOpResult& result);

// What the window names an operation by while it runs.
constexpr Activity activityOf(FileOp operation) {
    switch (operation) {
    case FileOp::Move:
        return Activity::Move;
    case FileOp::Delete:
        return Activity::Trash;
    case FileOp::Copy:
        break;
    }
    return Activity::Copy;
}

class FileOperationEngine {
public:
    virtual ~FileOperationEngine() = default;
    // Copy or move each source into the destination directory, replacing a file of the
    // same name, or trash each source. An empty list does nothing and fails. `waiter` may
    // be null.
    virtual FileOpResult perform(const FileOpRequest& request, ProgressWaiter* waiter) = 0;
    // Why the files that this copy or move would replace cannot be kept in their volume's
    // trash; empty when they can, or when it replaces nothing.
    virtual std::string whyNotKept(const FileOpRequest& request) = 0;
};

// Copy with a temporary file renamed into place, move by rename or copy-then-remove,
// delete to the freedesktop.org trash. A replacement is made durable (its own flush)
// before its rename; the flushes of several files overlap, and only a bounded number of
// temporary files exists at any moment.
FileOperationEngine& systemFileOperations();

} // namespace quillfen
