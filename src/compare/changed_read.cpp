#include "compare/changed_read.h"

#include "compare/rows.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace quillfen {

namespace {

// Reading this many names one by one costs about what reading the listing whole does.
bool fewEnough(std::size_t names, std::size_t listed) {
    return names <= (listed + 1024) / 8;
}

// The order of a listing: match key, then the name's bytes.
bool listedBefore(std::string_view a, std::string_view b) {
    if (const int c = compareMatchKeys(a, b); c != 0)
        return c < 0;
    return a < b;
}

// Where `name` stands or would stand in the listing.
std::size_t placeOf(const SideListing& l, std::string_view name) {
    std::size_t lo = 0, hi = l.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (listedBefore(l.name(mid), name))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

PerSide<std::optional<KeptListing>> keptListings(const Workspace& ws, const CompareRequest& request,
                                                 PerSide<ChangedNames> changes) {
    PerSide<std::optional<KeptListing>> kept;
    if (!ws.compared || ws.readAbandoned || request.fileSpec != ws.listedFileSpec ||
        request.exclusions != ws.listedExclusions || request.filter != ws.listedFilter ||
        request.tolerance != ws.comparison.tolerance)
        return kept;
    for (const Side s : kBothSides) {
        const SideState& side = ws.side(s);
        ChangedNames& changed = changes[s];
        if (changed.everything || side.unreadable || !side.listedIdentity ||
            request.directories[s] != side.listedDirectory)
            continue;
        std::vector<std::string>& names = changed.names;
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return listedBefore(a, b); });
        names.erase(std::unique(names.begin(), names.end()), names.end());
        const SideListing& listing = ws.comparison.side(s);
        if (!fewEnough(names.size(), listing.size()))
            continue;
        kept[s] = KeptListing{listing, *side.listedIdentity, side.excludedFiles, std::move(names)};
    }
    return kept;
}

std::optional<std::vector<ComparisonRow>>
keptRows(const Workspace& ws, const PerSide<std::optional<KeptListing>>& kept) {
    if (!kept.left() || !kept.right() || ws.listedFilter != DisplayFilter::AllFiles)
        return std::nullopt;
    return ws.comparison.rows;
}

ScanResult readSideAgain(DirectoryReader& reader, const std::string& directory,
                         const FileSpecMatcher& matcher, const CompareRequest& request,
                         KeptListing&& kept, std::optional<ListingEdits>& edits, SortTurns* turns) {
    edits.reset();
    // In listing order (keptListings sorted them), so that the changes go in front to back.
    std::vector<std::string> wanted;
    wanted.reserve(kept.names.size());
    for (std::string& name : kept.names) {
        if (!matcher.specified(name))
            continue; // neither listed nor counted, before or now
        if (matcher.excluded(name))
            return readSideWhole(reader, directory, matcher, request, turns);
        wanted.push_back(std::move(name));
    }
    struct Fresh {
        DirectoryEntry entry;
        std::string_view name; // in `wanted`
    };
    std::vector<Fresh> fresh;
    FileIdentity now;
    const bool read = reader.readNamed(
        directory, kept.identity, wanted,
        [&](const DirectoryEntry& e) {
            // As a whole read lists them: files, and links that lead nowhere.
            if (e.kind == EntryKind::RegularFile || e.kind == EntryKind::Dangling)
                fresh.push_back({e, e.name});
        },
        now);
    if (!read)
        return readSideWhole(reader, directory, matcher, request, turns);
    std::sort(fresh.begin(), fresh.end(),
              [](const Fresh& a, const Fresh& b) { return listedBefore(a.name, b.name); });

    const SideListing& old = kept.listing;
    std::vector<std::size_t> removed;
    for (const std::string& name : wanted)
        if (const std::size_t at = placeOf(old, name); at < old.size() && old.name(at) == name)
            removed.push_back(at);
    std::vector<std::pair<std::size_t, FileFacts>> added;
    added.reserve(fresh.size());
    DosTimeConverter toDos(request.timeZone); // as a whole read would date them
    for (const Fresh& f : fresh) {
        const DirectoryEntry& e = f.entry;
        added.emplace_back(placeOf(old, f.name),
                           FileFacts{f.name, e.size, e.device, e.inode, e.mode,
                                     toDos(e.mtimeSeconds), e.mtimeSeconds, e.mtimeNanoseconds,
                                     e.link});
    }
    // Both sides may splice at once, each with half the CPUs: a copy of a million entries
    // gains from more threads than a sort does.
    kept.listing.splice(removed, added, std::clamp(request.usableCpus / 2, 1u, 8u));
    edits.emplace();
    edits->removed = std::move(removed);
    for (const auto& a : added)
        edits->addedAt.push_back(a.first);

    ScanResult result;
    result.listing = std::move(kept.listing);
    result.directory = now;
    result.excludedFiles = kept.excludedFiles;
    return result;
}

} // namespace quillfen
