#include "compare/listing.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <thread>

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

// A million entries copied on a few threads: the time goes into the kernel's first touch
// of the new pages, which threads share.
void copyEntries(FileEntry* to, const FileEntry* from, std::size_t n) {
    constexpr std::size_t kPerThread = std::size_t(1) << 17;
    const std::size_t parts = std::min<std::size_t>(8, n / kPerThread);
    std::vector<std::thread> threads;
    std::size_t done = 0;
    try {
        for (std::size_t p = 1; p < parts; ++p) {
            const std::size_t begin = n * p / parts, end = n * (p + 1) / parts;
            threads.emplace_back([=] {
                std::memcpy(static_cast<void*>(to + begin), from + begin,
                            (end - begin) * sizeof(FileEntry));
            });
            done = p;
        }
    } catch (const std::system_error&) {
        // fewer threads: the rest is copied here
    }
    const std::size_t mine = parts > 1 ? n * 1 / parts : n;
    std::memcpy(static_cast<void*>(to), from, mine * sizeof(FileEntry));
    if (done + 1 < parts) {
        const std::size_t begin = n * (done + 1) / parts;
        std::memcpy(static_cast<void*>(to + begin), from + begin, (n - begin) * sizeof(FileEntry));
    }
    for (std::thread& t : threads)
        t.join();
}

} // namespace

void SideListing::splice(const std::vector<std::size_t>& removed,
                         const std::vector<std::pair<std::size_t, FileFacts>>& added) {
    if (removed.empty() && added.empty())
        return;
    const std::size_t n = size();
    if (removed.size() > n)
        throw std::invalid_argument("more entries removed than listed");
    auto entries = std::make_shared<Entries>();
    entries->reserve(n - removed.size() + added.size());
    std::size_t from = 0; // the next old entry to take over
    std::size_t r = 0, a = 0;
    // Old entries go over in runs between the changes, each run in one copy.
    auto takeUpTo = [&](std::size_t to) {
        if (to > n || to < from)
            throw std::invalid_argument("listing change out of order");
        if (to > from)
            copyEntries(entries->extend(to - from), entries_->data() + from, to - from);
        from = to;
    };
    while (r < removed.size() || a < added.size()) {
        if (a < added.size() && (r == removed.size() || added[a].first <= removed[r])) {
            takeUpTo(added[a].first);
            const FileEntry e = entryWithName(added[a].second, spliced_, kSplicedName);
            entries->append(&e, 1);
            ++a;
        } else {
            takeUpTo(removed[r]);
            if (from == n)
                throw std::invalid_argument("listing change out of range");
            unusedNameBytes_ += (*entries_)[from].nameLength & ~kSplicedName;
            ++from;
            ++r;
        }
    }
    takeUpTo(n);
    entries_ = std::move(entries);
    // Kept front to back in one arena again once the names apart and the unused ones
    // outweigh the rest.
    const std::size_t shared = names_ ? names_->size() : 0;
    if (unusedNameBytes_ + spliced_.size() > 4096 &&
        (unusedNameBytes_ + spliced_.size()) * 4 > shared) {
        std::vector<std::uint32_t> order(size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<std::uint32_t>(i);
        reorder(std::move(order));
    }
}

void SideListing::reorder(std::vector<std::uint32_t> order) {
    if (order.size() != size())
        throw std::invalid_argument("listing order of the wrong size");
    if (order.empty())
        return;
    Entries& entries = ownEntries();
    // The names first, in their new order, into one arena of this listing's own; each
    // entry learns its new offset as its name is copied, which leaves the entries
    // themselves to permute in place.
    auto names = std::make_shared<Names>();
    names->reserve((names_ ? names_->size() : 0) + spliced_.size() - unusedNameBytes_);
    for (const std::uint32_t from : order) {
        if (from >= entries.size())
            throw std::invalid_argument("listing order out of range");
        FileEntry& e = entries[from];
        const std::string_view old = name(from);
        const std::uint32_t offset = static_cast<std::uint32_t>(names->size());
        names->append(old.data(), old.size());
        e.nameOffset = offset;
        e.nameLength = static_cast<std::uint16_t>(old.size());
    }
    names_ = std::move(names);
    spliced_.release();
    unusedNameBytes_ = 0;
    // Cycle by cycle; a finished place is marked by pointing order at itself.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        const FileEntry first = entries[start];
        std::size_t to = start;
        for (;;) {
            const std::size_t from = order[to];
            order[to] = static_cast<std::uint32_t>(to);
            if (from == start) {
                entries[to] = first;
                break;
            }
            if (order[from] == from)
                throw std::invalid_argument("listing order is no permutation");
            entries[to] = entries[from];
            to = from;
        }
    }
}

void SideListing::reserve(std::size_t files, std::size_t nameBytes) {
    ownEntries().reserve(files);
    ownNames().reserve(nameBytes);
}

} // namespace quillfen
