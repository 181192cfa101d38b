#include "compare/listing.h"

#include "compare/parallel.h"

#include <limits>
#include <stdexcept>

namespace quillfen {

SideListing::Entries& SideListing::ownEntries() {
    if (!entries_)
        entries_ = std::make_shared<Entries>();
    else if (entries_.use_count() > 1)
        entries_ = std::make_shared<Entries>(*entries_);
    return *entries_;
}

SideListing::Names& SideListing::ownNames() {
    if (!names_)
        names_ = std::make_shared<Names>();
    else if (names_.use_count() > 1)
        names_ = std::make_shared<Names>(*names_);
    return *names_;
}

void SideListing::add(const FileFacts& facts) {
    const FileEntry e = entryWithName(facts, ownNames(), 0);
    ownEntries().append(&e, 1);
}

FileEntry SideListing::entryWithName(const FileFacts& facts, Names& arena, std::uint16_t flag) {
    if (facts.name.size() >= kSplicedName ||
        arena.size() + facts.name.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("directory listing too large");
    FileEntry e;
    e.size = facts.size;
    e.device = facts.device;
    e.inode = facts.inode;
    e.mtimeSeconds = facts.mtimeSeconds;
    e.nameOffset = static_cast<std::uint32_t>(arena.size());
    e.nameLength = static_cast<std::uint16_t>(facts.name.size() | flag);
    e.mode = static_cast<std::uint16_t>(facts.mode);
    e.dosTime = facts.dosTime;
    e.mtimeNanoseconds = facts.mtimeNanoseconds;
    e.link = facts.link;
    arena.append(facts.name.data(), facts.name.size());
    return e;
}

void SideListing::clear() {
    entries_.reset();
    names_.reset();
    spliced_.release();
    unusedNameBytes_ = 0;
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

// Entries copied in pieces: the time goes into the kernel's first touch of the new pages,
// which threads share.
void copyEntries(FileEntry* to, const FileEntry* from, std::size_t n, unsigned threads) {
    const std::size_t pieces = piecesFor(n, threads, 2 * kEntriesPerPiece);
    onThreads(pieces, [&](std::size_t p) {
        const std::size_t begin = n * p / pieces, end = n * (p + 1) / pieces;
        std::memcpy(static_cast<void*>(to + begin), from + begin,
                    (end - begin) * sizeof(FileEntry));
    });
}

} // namespace

void SideListing::splice(const std::vector<std::size_t>& removed,
                         const std::vector<std::pair<std::size_t, FileFacts>>& added,
                         unsigned threads) {
    if (removed.empty() && added.empty())
        return;
    const std::size_t n = size();
    if (removed.size() > n)
        throw std::invalid_argument("more entries removed than listed");
    // A new array even where this copy owns the old one: the entries of other copies stay
    // as they were, and a failure midway leaves this listing as it was.
    auto entries = std::make_shared<Entries>();
    entries->reserve(n - removed.size() + added.size());
    Names spliced = spliced_;
    std::size_t unused = unusedNameBytes_;
    std::size_t from = 0; // the next old entry to take over
    std::size_t r = 0, a = 0;
    // Old entries go over in runs between the changes, each run in one copy.
    auto takeUpTo = [&](std::size_t to) {
        if (to > n || to < from)
            throw std::invalid_argument("listing change out of order");
        if (to > from)
            copyEntries(entries->extend(to - from), entries_->data() + from, to - from, threads);
        from = to;
    };
    while (r < removed.size() || a < added.size()) {
        if (a < added.size() && (r == removed.size() || added[a].first <= removed[r])) {
            takeUpTo(added[a].first);
            const FileEntry e = entryWithName(added[a].second, spliced, kSplicedName);
            entries->append(&e, 1);
            ++a;
        } else {
            takeUpTo(removed[r]);
            if (from == n)
                throw std::invalid_argument("listing change out of range");
            unused += (*entries_)[from].nameLength & ~kSplicedName;
            ++from;
            ++r;
        }
    }
    takeUpTo(n);
    entries_ = std::move(entries);
    spliced_ = std::move(spliced);
    unusedNameBytes_ = unused;
    // Kept front to back in one arena again once the names apart and the unused ones
    // outweigh the rest.
    const std::size_t shared = names_ ? names_->size() : 0;
    if (unusedNameBytes_ + spliced_.size() > 4096 &&
        (unusedNameBytes_ + spliced_.size()) * 4 > shared) {
        std::vector<std::uint32_t> order(size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<std::uint32_t>(i);
        reorder(order, threads);
    }
}

void SideListing::reorder(const std::vector<std::uint32_t>& order, unsigned threads) {
    checkPermutation(order, size());
    const std::size_t n = order.size();
    if (n == 0)
        return;
    const std::size_t pieces = piecesFor(n, threads, kEntriesPerPiece);
    const auto bound = [&](std::size_t p) { return n * p / pieces; };
    // Gathered, not followed cycle by cycle: each read is independent of the one before,
    // so the processor overlaps their cache misses, where a cycle's chain of dependent
    // reads waits out every miss of a listing larger than the cache. The entries first,
    // then the names: only one of the two is ever held twice. Both go into arrays of this
    // listing's own, so that copies sharing the old ones keep them unchanged.
    const Entries& old = *entries_;
    auto entries = std::make_shared<Entries>();
    entries->resizeForOverwrite(n);
    FileEntry* const to = entries->data();
    std::vector<std::size_t> pieceBytes(pieces + 1, 0);
    onThreads(pieces, [&](std::size_t p) {
        constexpr std::size_t kAhead = 16;
        std::size_t bytes = 0;
        for (std::size_t i = bound(p), end = bound(p + 1); i < end; ++i) {
            if (i + kAhead < end)
                __builtin_prefetch(&old[order[i + kAhead]]);
            to[i] = old[order[i]];
            bytes += to[i].nameLength & ~kSplicedName;
        }
        pieceBytes[p + 1] = bytes;
    });
    entries_ = std::move(entries);
    for (std::size_t p = 0; p < pieces; ++p)
        pieceBytes[p + 1] += pieceBytes[p];
    auto names = std::make_shared<Names>();
    names->resizeForOverwrite(pieceBytes[pieces]);
    const char* const shared = names_ ? names_->data() : nullptr;
    const char* const spliced = spliced_.data();
    const auto source = [&](const FileEntry& e) {
        return ((e.nameLength & kSplicedName) != 0 ? spliced : shared) + e.nameOffset;
    };
    onThreads(pieces, [&](std::size_t p) {
        constexpr std::size_t kAhead = 8;
        std::size_t offset = pieceBytes[p];
        for (std::size_t i = bound(p), end = bound(p + 1); i < end; ++i) {
            if (i + kAhead < end)
                __builtin_prefetch(source(to[i + kAhead]));
            FileEntry& e = to[i];
            const std::size_t length = e.nameLength & ~kSplicedName;
            std::memcpy(names->data() + offset, source(e), length);
            e.nameOffset = static_cast<std::uint32_t>(offset);
            e.nameLength = static_cast<std::uint16_t>(length);
            offset += length;
        }
    });
    names_ = std::move(names);
    spliced_.release();
    unusedNameBytes_ = 0;
}

void SideListing::fillDosTimes(const TimeZone& zone, unsigned threads) {
    const std::size_t n = size();
    if (n == 0)
        return;
    FileEntry* const entries = ownEntries().data();
    const std::size_t pieces = piecesFor(n, threads, kEntriesPerPiece);
    onThreads(pieces, [&](std::size_t p) {
        DosTimeConverter toDos(zone);
        for (std::size_t i = n * p / pieces, end = n * (p + 1) / pieces; i < end; ++i)
            entries[i].dosTime = toDos(entries[i].mtimeSeconds);
    });
}

void SideListing::reserve(std::size_t files, std::size_t nameBytes) {
    ownEntries().reserve(files);
    ownNames().reserve(nameBytes);
}

} // namespace quillfen
