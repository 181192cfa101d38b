// The files of one side as read from its directory, kept compact: the names live in one
// byte arena, each entry holds only what the cells and the file operations need.
#pragma once

#include "compare/dostime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

struct FileEntry {
    std::uint64_t size = 0;
    std::uint64_t device = 0; // identity of the file that was listed
    std::uint64_t inode = 0;
    std::uint32_t nameOffset = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t mode = 0; // st_mode bits of the file (of the target for a link)
    DosDateTime dosTime = kNoDosDate;
};

struct FileFacts {
    std::string_view name;
    std::uint64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t mode = 0;
    DosDateTime dosTime = kNoDosDate;
};

class SideListing {
public:
    void add(const FileFacts& facts);
    void append(const SideListing& other);
    void clear();
    void reserve(std::size_t files, std::size_t nameBytes);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const FileEntry& entry(std::size_t i) const { return entries_[i]; }
    std::string_view name(std::size_t i) const {
        const FileEntry& e = entries_[i];
        return {names_.data() + e.nameOffset, e.nameLength};
    }
    std::size_t nameBytes() const { return names_.size(); }

private:
    std::vector<FileEntry> entries_;
    std::string names_;
};

} // namespace quillfen
