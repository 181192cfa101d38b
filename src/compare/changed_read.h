// Refresh Automatically's read of only what changed: a side's shown listing kept, the
// names the watch saw change read again, and their entries put in place of the old ones.
// It gives the listing a whole read of the directory would; where the names cannot tell
// that, the side is read whole.
#pragma once

#include "compare/compare.h"
#include "compare/filespec.h"
#include "compare/listing.h"
#include "compare/pairing.h"
#include "compare/scan.h"
#include "compare/workspace.h"
#include "platform/directory_changes.h"
#include "platform/directory_reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillfen {

struct KeptListing {
    SideListing listing;   // the shown one, in match-key order
    FileIdentity identity; // of the directory it was read from
    std::uint64_t excludedFiles = 0;
    std::vector<std::string> names; // changed since it was read, each once
};

// Per side, the shown listing a refresh may read again by the changed names; none where it
// reads the side whole: the names do not tell all, the side could not be read last time,
// the last read was given up, too many names changed for reading them one by one to pay,
// or the request reads otherwise than the shown rows were read (file patterns,
// exclusions, filter, tolerance, directory).
PerSide<std::optional<KeptListing>> keptListings(const Workspace& ws, const CompareRequest& request,
                                                 PerSide<ChangedNames> changes);

// The shown rows, where the listings of both sides are kept and the rows are every pair
// of them (no display filter): the keys that did not change keep their pairs.
std::optional<std::vector<ComparisonRow>> keptRows(const Workspace& ws,
                                                   const PerSide<std::optional<KeptListing>>& kept);

// The side read again by its changed names; read whole where they cannot tell (the
// directory is not the listed one, an entry cannot be looked at, a changed name that the
// exclusions leave out, whose count cannot be told from the listing).
// `edits` says how the listing changed, where it was read by names. The dates are the
// request's local time, and the CPUs it may use are the request's; a whole read puts its
// listing in order in `turns`.
ScanResult readSideAgain(DirectoryReader& reader, const std::string& directory,
                         const FileSpecMatcher& matcher, const CompareRequest& request,
                         KeptListing&& kept, std::optional<ListingEdits>& edits,
                         SortTurns* turns = nullptr);

} // namespace quillfen
