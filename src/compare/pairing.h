// Pairing the two sides by match key into comparison rows, in byte order of the keys.
#pragma once

#include "compare/rows.h"

#include <cstdint>
#include <vector>

namespace quillfen {

// Threads for one side's sort when the process may use `usableCpus` CPUs.
unsigned defaultSortThreads(unsigned usableCpus);

// Threads for the pairing of both sides.
unsigned defaultPairThreads(unsigned usableCpus);

// The entries of one side in match-key order, names of one key in byte order; a large
// listing is sorted on up to `threads` threads, to the same order.
std::vector<std::uint32_t> sortByMatchKey(const SideListing& listing, unsigned threads = 1);

// Rows for two sorted sides. A key present once on each side makes one row. Where one
// side holds several names of one key (a case-sensitive file system), every name gets a
// row: exact partners share one, the rest pair in byte order, the surplus stands alone,
// and the group's rows follow the byte order of their left (else right) names. Large sides
// are paired in pieces on up to `threads` threads, to the same rows.
std::vector<ComparisonRow> pairSides(const SideListing& left,
                                     const std::vector<std::uint32_t>& leftOrder,
                                     const SideListing& right,
                                     const std::vector<std::uint32_t>& rightOrder,
                                     unsigned threads = 1);

// Where one side's listing changed by a splice: the old entries left out (ascending) and
// the old places before which new entries went in (ascending), as SideListing::splice
// takes them.
struct ListingEdits {
    std::vector<std::size_t> removed;
    std::vector<std::size_t> addedAt;
};

// The rows pairSides would make for the new sides, from the rows it made for the old ones
// (unfiltered, in its order): the rows of every key that an edit touches are paired again,
// without a content verdict, the others keep their pairs and verdicts with their entries
// renumbered. The new rows are unmarked. Many rows are written on up to `threads` threads.
std::vector<ComparisonRow> repairSides(const std::vector<ComparisonRow>& oldRows,
                                       const PerSide<const SideListing*>& oldSides,
                                       const PerSide<const SideListing*>& newSides,
                                       const PerSide<const ListingEdits*>& edits,
                                       unsigned threads = 1);

} // namespace quillfen
