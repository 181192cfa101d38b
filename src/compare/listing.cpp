#include "compare/listing.h"

#include "compare/parallel.h"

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

namespace {

// Below this many entries a piece's thread costs more than it saves.
constexpr std::size_t kEntriesPerPiece = 65536;

void checkPermutation(const std::vector<std::uint32_t>& order, std::size_t size) {
    if (order.size() != size)
        throw std::invalid_argument("listing order of the wrong size");
    std::vector<bool> seen(size);
    for (const std::uint32_t from : order) {
        if (from >= size || seen[from])
            throw std::invalid_argument("listing order is no permutation");
        seen[from] = true;
    }
}

} // namespace

void SideListing::reorder(const std::vector<std::uint32_t>& order, unsigned threads) {
    checkPermutation(order, entries_.size());
    const std::size_t n = order.size();
    const std::size_t pieces = piecesFor(n, threads, kEntriesPerPiece);
    const auto bound = [&](std::size_t p) { return n * p / pieces; };
    // Gathered, not followed cycle by cycle: each read is independent of the one before,
    // so the processor overlaps their cache misses, where a cycle's chain of dependent
    // reads waits out every miss of a listing larger than the cache. The entries first,
    // then the names: only one of the two is ever held twice.
    detail::PlainArray<FileEntry> entries;
    entries.resizeForOverwrite(n);
    std::vector<std::size_t> pieceBytes(pieces + 1, 0);
    onThreads(pieces, [&](std::size_t p) {
        constexpr std::size_t kAhead = 16;
        std::size_t bytes = 0;
        for (std::size_t i = bound(p), end = bound(p + 1); i < end; ++i) {
            if (i + kAhead < end)
                __builtin_prefetch(&entries_[order[i + kAhead]]);
            entries[i] = entries_[order[i]];
            bytes += entries[i].nameLength;
        }
        pieceBytes[p + 1] = bytes;
    });
    entries_ = std::move(entries);
    for (std::size_t p = 0; p < pieces; ++p)
        pieceBytes[p + 1] += pieceBytes[p];
    detail::PlainArray<char> names;
    names.resizeForOverwrite(names_.size());
    onThreads(pieces, [&](std::size_t p) {
        constexpr std::size_t kAhead = 8;
        std::size_t offset = pieceBytes[p];
        for (std::size_t i = bound(p), end = bound(p + 1); i < end; ++i) {
            if (i + kAhead < end)
                __builtin_prefetch(names_.data() + entries_[i + kAhead].nameOffset);
            FileEntry& e = entries_[i];
            std::memcpy(names.data() + offset, names_.data() + e.nameOffset, e.nameLength);
            e.nameOffset = static_cast<std::uint32_t>(offset);
            offset += e.nameLength;
        }
    });
    names_ = std::move(names);
}

void SideListing::fillDosTimes(const TimeZone& zone, unsigned threads) {
    const std::size_t n = entries_.size();
    const std::size_t pieces = piecesFor(n, threads, kEntriesPerPiece);
    onThreads(pieces, [&](std::size_t p) {
        DosTimeConverter toDos(zone);
        for (std::size_t i = n * p / pieces, end = n * (p + 1) / pieces; i < end; ++i)
            entries_[i].dosTime = toDos(entries_[i].mtimeSeconds);
    });
}

void SideListing::reserve(std::size_t files, std::size_t nameBytes) {
    entries_.reserve(files);
    names_.reserve(nameBytes);
}

} // namespace quillfen
