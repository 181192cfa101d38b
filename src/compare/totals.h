// The side totals: files shown and files marked on one side, with their bytes.
#pragma once

#include "compare/rows.h"

#include <cstdint>
#include <string>

namespace quillfen {

struct SideTotals {
    std::uint64_t fileCount = 0;
    std::uint64_t totalBytes = 0;
    std::uint64_t selCount = 0;
    std::uint64_t selBytes = 0;
};

// A large comparison is counted in pieces on up to `threads` threads.
SideTotals countSide(const Comparison& c, Side side, unsigned threads = 1);

// One file of `size` bytes was marked (or unmarked): the selected part of the totals
// follows it without a recount, so that a mark costs the same at any number of rows.
void followMark(SideTotals& t, std::uint64_t size, bool marked);

// " 12 files; 1,234,567 bytes;  Selected: 2 files; 4,096 bytes"
std::string totalsPanelText(const SideTotals& t, const std::string& groupSeparator);

} // namespace quillfen
