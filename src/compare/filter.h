// The display filter: which comparison rows a fresh comparison keeps.
#pragma once

#include "compare/rows.h"

#include <array>
#include <optional>
#include <string_view>

namespace quillfen {

enum class DisplayFilter {
    AllFiles = 0,
    MatchingNames,
    DifferentNames,
    DifferentSize,
    DifferentDateTime,
    LeftNewer,
    RightNewer,
};

inline constexpr std::size_t kFilterCount = 7;
extern const std::array<const char*, kFilterCount> kFilterTexts;

std::string_view filterText(DisplayFilter f);
// From its text or its number "0" to "6".
std::optional<DisplayFilter> parseDisplayFilter(std::string_view text);

bool rowPassesFilter(const Comparison& c, std::size_t row, DisplayFilter f);

// The filters that keep a row for its dates: a pair found to hold the same bytes leaves them.
bool filterWeighsDates(DisplayFilter f);

// Removes the rows that fail, keeping the order; leaves one blank row when none is left.
void ApplyDisplayFilter(Comparison& c, DisplayFilter f);

} // namespace quillfen
