// The file operation engine: copy, move or trash a list of files into one directory,
// reporting each file that failed. The work runs on a worker thread while the caller's
// thread watches it (a progress dialog in the window), so the call stays synchronous.
#pragma once

#include "platform/directory_reader.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quillfen {

enum class FileOp { Move, Copy, Delete, Rename };

// A file as a listing saw it: the one that may be replaced is that one and no other.
struct ListedFile {
    FileIdentity identity;
    std::uint64_t size = 0;
    std::int64_t mtimeSeconds = 0;
    std::uint32_t mtimeNanoseconds = 0;
};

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
};

struct FileFailure {
    std::string path;
    std::string reason; // the system's reason, as a sentence fragment
};

struct FileOpResult {
    bool ok = false; // every file processed and nothing cancelled
    bool cancelled = false;
    std::vector<FileFailure> failures;
};

struct ProgressSnapshot {
    std::string currentFile;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
    std::size_t filesDone = 0;
    std::size_t filesTotal = 0;
};

// What the watcher sees of a running operation; every member is safe from any thread.
class RunningOperation {
public:
    RunningOperation(FileOp operation, std::uint64_t bytesTotal, std::size_t filesTotal);

    FileOp operation() const { return operation_; }
    ProgressSnapshot snapshot() const;
    void cancel() { cancelRequested_ = true; }
    bool cancelRequested() const { return cancelRequested_; }
    bool finished() const;
    // True once finished; false when the timeout passed first.
    bool waitFinished(std::chrono::milliseconds timeout) const;
    void waitFinished() const;

    // The engine's side.
    void startFile(const std::string& path);
    void addBytes(std::uint64_t n) { bytesDone_ += n; }
    void fileDone() { ++filesDone_; }
    void finish();

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::string currentFile_;
    std::atomic<std::uint64_t> bytesDone_{0};
    std::atomic<std::size_t> filesDone_{0};
    const FileOp operation_;
    const std::uint64_t bytesTotal_;
    const std::size_t filesTotal_;
    std::atomic<bool> cancelRequested_{false};
    bool finished_ = false;
};

// The window shows progress and offers Cancel; tests drive cancellation without Qt.
class OperationProgress {
public:
    virtual ~OperationProgress() = default;
    // Runs on the caller's thread while the work runs on a worker thread; returns once
    // op.finished() (the engine waits for the end in any case). A window runs a local
    // event loop here and shows a progress dialog after about half a second.
    virtual void watch(RunningOperation& op) = 0;
};

class FileOperationEngine {
public:
    virtual ~FileOperationEngine() = default;
    // Copy or move each source into the destination directory, replacing a file of the
    // same name; trash each source; or rename the one source to the destination path
    // without replacing anything. An empty list does nothing and fails. `progress` may be null.
    virtual FileOpResult perform(const FileOpRequest& request, OperationProgress* progress) = 0;
};

// Copy with a temporary file renamed into place, move by rename or copy-then-remove,
// delete to the freedesktop.org trash. A replacement is made durable (its own flush)
// before its rename; the flushes of several files overlap, and only a bounded number of
// temporary files exists at any moment.
FileOperationEngine& systemFileOperations();

} // namespace quillfen
