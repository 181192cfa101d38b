#include "compare/listing.h"

#include <limits>
#include <stdexcept>

namespace quillfen {

void SideListing::add(const FileFacts& facts) {
    const FileEntry e = entryWithName(facts);
    entries_.append(&e, 1);
}

FileEntry SideListing::entryWithName(const FileFacts& facts) {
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
    return e;
}

void SideListing::clear() {
    entries_.release();
    names_.release();
    unusedNameBytes_ = 0;
}

void SideListing::splice(const std::vector<std::size_t>& removed,
                         const std::vector<std::pair<std::size_t, FileFacts>>& added) {
    if (removed.empty() && added.empty())
        return;
    const std::size_t n = entries_.size();
    if (removed.size() > n)
        throw std::invalid_argument("more entries removed than listed");
    detail::PlainArray<FileEntry> entries;
    entries.reserve(n - removed.size() + added.size());
    std::size_t from = 0; // the next old entry to take over
    std::size_t r = 0, a = 0;
    // Old entries go over in runs between the changes, each run in one copy.
    auto takeUpTo = [&](std::size_t to) {
        if (to > n || to < from)
            throw std::invalid_argument("listing change out of order");
        entries.append(entries_.data() + from, to - from);
        from = to;
    };
    while (r < removed.size() || a < added.size()) {
        if (a < added.size() && (r == removed.size() || added[a].first <= removed[r])) {
            takeUpTo(added[a].first);
            const FileEntry e = entryWithName(added[a].second);
            entries.append(&e, 1);
            ++a;
        } else {
            takeUpTo(removed[r]);
            if (from == n)
                throw std::invalid_argument("listing change out of range");
            unusedNameBytes_ += entries_[from].nameLength;
            ++from;
            ++r;
        }
    }
    takeUpTo(n);
    entries_ = std::move(entries);
    // Kept front to back once the unused names outweigh the rest.
    if (unusedNameBytes_ > 4096 && unusedNameBytes_ * 2 > names_.size()) {
        std::vector<std::uint32_t> order(entries_.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<std::uint32_t>(i);
        reorder(std::move(order));
    }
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
    unusedNameBytes_ = 0;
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
