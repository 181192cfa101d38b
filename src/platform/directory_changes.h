// Telling when the compared directories change: an entry made, written, changed, moved or
// removed, the directory itself gone or back, or more changes than the system could queue.
// It tells no more than that: a refresh reads both directories whole.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <system_error>

namespace quillfen {

class DirectoryChanges {
public:
    static constexpr std::size_t kSlots = 2; // one for each side

    virtual ~DirectoryChanges() = default;
    // Becomes readable when a change is queued, for the caller's event loop; -1 when
    // nothing can be watched (then nothing refreshes by itself).
    virtual int readyDescriptor() const = 0;
    // Watches `directory` in `slot` in place of what it watched; an empty path leaves the
    // slot unwatched. A directory that is not there is awaited: its nearest ancestor that
    // is there is watched for the next name on the way to it, and that name appearing is a
    // change (the caller then watches again). The error says why the slot watches nothing.
    virtual std::error_code watch(std::size_t slot, const std::string& directory) = 0;
    // The directory itself is watched.
    virtual bool watching(std::size_t slot) const = 0;
    // The directory is not there, and its return is watched for.
    virtual bool awaiting(std::size_t slot) const = 0;
    // Takes every change queued so far; true when any may concern a watched directory.
    virtual bool takeChanges() = 0;
};

std::unique_ptr<DirectoryChanges> makeDirectoryChanges();

} // namespace quillfen
