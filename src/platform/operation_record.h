// What a copy, move or delete did to each file, as Undo needs it: where each file is now,
// what it looked like right after, and where a file it replaced or deleted went.
#pragma once

#include "platform/directory_reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillfen {

// A file as a listing or an operation saw it: the one that may be replaced or taken back
// is that one and no other.
struct ListedFile {
    FileIdentity identity;
    std::uint64_t size = 0;
    std::int64_t mtimeSeconds = 0;
    std::uint32_t mtimeNanoseconds = 0;

    bool operator==(const ListedFile&) const = default;
};

// A file's change time (st_ctime): any write, rename, or change of its times or mode moves
// it, so an edit that puts the old size and modification time back is still seen.
struct ChangeTime {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;

    bool operator==(const ChangeTime&) const = default;
};

// What a file that was looked at must still be: its stamp and, where the engine read it,
// its change time.
struct KnownFile {
    ListedFile stamp;
    std::optional<ChangeTime> changed;
};

// Where a copy came from, and what it read there.
struct CopiedFrom {
    std::string path;
    KnownFile file;
};

// A file in a freedesktop.org trash.
struct TrashEntry {
    std::string file; // under the trash's files/
    std::string info; // its .trashinfo under info/
    ListedFile stamp; // the file as it went in (the entry itself, for a link)
};

enum class DoneKind {
    Created,  // a new file at `path`
    Replaced, // a new file at `path` in place of another
    Moved,    // the file from `from` now at `path` (in place of another, when `replaced`)
    Deleted,  // the file at `path` went to the trash
};

struct DoneFile {
    DoneKind kind = DoneKind::Created;
    std::string path;
    std::string from;
    ListedFile after; // the file left at `path`; not for Deleted
    bool replaced = false;
    // The replaced or deleted file; none for a replaced file that could not be kept.
    std::optional<TrashEntry> trashed;
    std::string notKept; // why a replaced file could not be kept in a trash
    // The change time of the file at `path`, read back by name once it was in place.
    std::optional<ChangeTime> afterChanged;
    // A copy's source as the copy read it: the copy is taken back only while the source
    // still holds that file.
    std::optional<CopiedFrom> source;

    KnownFile afterFile() const { return {after, afterChanged}; }
};

using OperationRecord = std::vector<DoneFile>;

} // namespace quillfen
