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
    e.mtimeSeconds = facts.mtimeSeconds;
    e.nameOffset = static_cast<std::uint32_t>(names_.size());
    e.nameLength = static_cast<std::uint16_t>(facts.name.size());
    e.mode = static_cast<std::uint16_t>(facts.mode);
    e.dosTime = facts.dosTime;
    e.mtimeNanoseconds = facts.mtimeNanoseconds;
    e.link = facts.link;
    names_.append(facts.name.data(), facts.name.size());
    entries_.append(&e, 1);
}

void SideListing::clear() {
    entries_.release();
    names_.release();
}

void SideListing::reorder(std::vector<std::uint32_t> order) {
    if (order.size() != entries_.size())
        throw std::invalid_argument("listing order of the wrong size");
    // The names first, in their new order; each entry learns its new offset as its name
    // is copied, which leaves the entries themselves to permute in place.
    detail::PlainArray<char> names;
    names.reserve(names_.size());
    for (const std::uint32_t from : order) {
        if (from >= entries_.size())
            throw std::invalid_argument("listing order out of range");
        FileEntry& e = entries_[from];
        const std::uint32_t offset = static_cast<std::uint32_t>(names.size());
        names.append(names_.data() + e.nameOffset, e.nameLength);
        e.nameOffset = offset;
    }
    names_ = std::move(names);
    // Cycle by cycle; a finished place is marked by pointing order at itself.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        const FileEntry first = entries_[start];
        std::size_t to = start;
        for (;;) {
            const std::size_t from = order[to];
            order[to] = static_cast<std::uint32_t>(to);
            if (from == start) {
                entries_[to] = first;
                break;
            }
            if (order[from] == from)
                throw std::invalid_argument("listing order is no permutation");
            entries_[to] = entries_[from];
            to = from;
        }
    }
}

void SideListing::reserve(std::size_t files, std::size_t nameBytes) {
    entries_.reserve(files);
    names_.reserve(nameBytes);
}

} // namespace quillfen
