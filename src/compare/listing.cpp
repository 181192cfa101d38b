#include "compare/listing.h"

#include <limits>
#include <stdexcept>

namespace quillfen {

void SideListing::add(const FileFacts& facts) {
    if (facts.name.size() > std::numeric_limits<std::uint16_t>::max() ||
        names_.size() + facts.name.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("directory listing too large");
    FileEntry e;
    e.size = facts.size;
    e.device = facts.device;
    e.inode = facts.inode;
    e.nameOffset = static_cast<std::uint32_t>(names_.size());
    e.nameLength = static_cast<std::uint16_t>(facts.name.size());
    e.mode = static_cast<std::uint16_t>(facts.mode);
    e.dosTime = facts.dosTime;
    names_.append(facts.name.data(), facts.name.size());
    entries_.append(&e, 1);
}

void SideListing::append(const SideListing& other) {
    for (std::size_t i = 0; i < other.size(); ++i) {
        const FileEntry& e = other.entry(i);
        add({other.name(i), e.size, e.device, e.inode, e.mode, e.dosTime});
    }
}

void SideListing::clear() {
    entries_.release();
    names_.release();
}

void SideListing::reserve(std::size_t files, std::size_t nameBytes) {
    entries_.reserve(files);
    names_.reserve(nameBytes);
}

} // namespace quillfen
