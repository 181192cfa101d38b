// Pairing the two sides by match key into comparison rows, in byte order of the keys.
#pragma once

#include "compare/rows.h"

#include <cstdint>
#include <vector>

namespace quillfen {

// Threads for one side's sort on this machine.
unsigned defaultSortThreads();

// The entries of one side in match-key order, names of one key in byte order; a large
// listing is sorted on up to `threads` threads, to the same order.
std::vector<std::uint32_t> sortByMatchKey(const SideListing& listing,
                                          unsigned threads = defaultSortThreads());

// Rows for two sorted sides. A key present once on each side makes one row. Where one
// side holds several names of one key (a case-sensitive file system), every name gets a
// row: exact partners share one, the rest pair in byte order, the surplus stands alone,
// and the group's rows follow the byte order of their left (else right) names. Large sides
// are paired in pieces on up to `threads` threads, to the same rows.
std::vector<ComparisonRow> pairSides(const SideListing& left,
                                     const std::vector<std::uint32_t>& leftOrder,
                                     const SideListing& right,
                                     const std::vector<std::uint32_t>& rightOrder,
                                     unsigned threads = 2 * defaultSortThreads());

} // namespace quillfen
