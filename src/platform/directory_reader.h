// Reading one directory level: each entry's name bytes and what the listing needs of it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quillfen {

enum class EntryKind { RegularFile, Directory, Special, Dangling };

struct DirectoryEntry {
    std::string_view name;
    EntryKind kind = EntryKind::RegularFile;
    std::uint64_t size = 0;
    std::int64_t mtimeSeconds = 0;
    std::uint32_t mtimeNanoseconds = 0;
    std::uint32_t mode = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool link = false; // a symbolic link (the facts are its target's, where it has one)
};

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // A directory's birth time, where the volume reports one: ext4 gives a directory
    // removed and made anew the same inode number.
    std::int64_t birthSeconds = 0;
    std::uint32_t birthNanoseconds = 0;
    bool hasBirth = false;
    // The inode's generation, where the volume keeps one (ext4 draws a new one for every
    // inode it makes: a directory made anew within one clock tick has the same birth time).
    std::uint32_t generation = 0;
    bool hasGeneration = false;
    bool operator==(const FileIdentity&) const = default;
};

class DirectoryReader {
public:
    virtual ~DirectoryReader() = default;

    // Calls `wanted` with each name (not "." or ".."); for the names it accepts, calls
    // `found` with the entry's facts. Links are followed, a dangling link reports its own
    // facts. Returns the error that stopped the reading, if any.
    virtual std::error_code list(const std::string& directory,
                                 const std::function<bool(std::string_view)>& wanted,
                                 const std::function<void(const DirectoryEntry&)>& found) = 0;

    // The identity of the directory a path names (links followed); fails when the path
    // names no directory.
    virtual std::error_code identify(const std::string& directory, FileIdentity& out) = 0;

    // As list(), and the identity of the directory that was read. A real reader takes it
    // from the descriptor it read through, so that a directory swapped meanwhile cannot
    // lend its identity to another's listing; `read` stays empty when it is not known.
    virtual std::error_code listIdentified(const std::string& directory,
                                           const std::function<bool(std::string_view)>& wanted,
                                           const std::function<void(const DirectoryEntry&)>& found,
                                           std::optional<FileIdentity>& read) {
        read.reset();
        FileIdentity id;
        if (!identify(directory, id))
            read = id;
        return list(directory, wanted, found);
    }

    // Looks at these entries of `directory` again, provided it is still the directory
    // `listed` (one made anew in its place is another listing's): `found` gets each name
    // that names an entry now, with the facts list() would give; a name gone gets nothing.
    // False when that cannot be told (another directory, an entry that cannot be looked at,
    // a reader that cannot read single names): the directory must be read whole. `now` is
    // the directory's identity as it was read. No default: a reader that wraps another and
    // forgot it would read every refresh whole without a word.
    virtual bool readNamed(const std::string& directory, const FileIdentity& listed,
                           const std::vector<std::string>& names,
                           const std::function<void(const DirectoryEntry&)>& found,
                           FileIdentity& now) = 0;
};

// The real file system.
DirectoryReader& systemDirectoryReader();

} // namespace quillfen
