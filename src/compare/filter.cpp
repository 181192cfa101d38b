/*
 * Decides which comparison rows stay under a chosen filter. parseDisplayFilter turns a text or
 * number into the filter, rowPassesFilter judges one row, and ApplyDisplayFilter runs that test
 * over all rows and compacts the list in place.
 */
#include "compare/filter.h"

#include "platform/ui_text.h"

#include <algorithm>

namespace quillfen {

// English in the settings, on the command line and in the CSV report; the window shows them
// in the user's language.
const std::array<const char*, kFilterCount> kFilterTexts = {
    QF_TR_NOOP("Compare", "All Files"),
    QF_TR_NOOP("Compare", "Matching File Names"),
    QF_TR_NOOP("Compare", "Different File Names"),
    QF_TR_NOOP("Compare", "Different Size"),
    QF_TR_NOOP("Compare", "Different Date/Time"),
    QF_TR_NOOP("Compare", "Left Side Newer"),
    QF_TR_NOOP("Compare", "Right Side Newer")};

// The enum value is the index, so the order of the texts must follow that of DisplayFilter.
std::string_view filterText(DisplayFilter f) {
    return kFilterTexts[std::size_t(f)];
}

std::optional<DisplayFilter> parseDisplayFilter(std::string_view text) {
    for (std::size_t i = 0; i < kFilterCount; ++i) {
        // The match is exact: "3" and "Different Size" both give DifferentSize, while "03" gives
        // nothing.
        if (text == kFilterTexts[i] || text == std::string_view(std::to_string(i)))
            return DisplayFilter(i);
    }
    return std::nullopt;
}

bool rowPassesFilter(const Comparison& c, std::size_t row, DisplayFilter f) {
    switch (f) {
    case DisplayFilter::AllFiles:
        return true;
    case DisplayFilter::MatchingNames:
        return sameMatchKey(c, row);
    case DisplayFilter::DifferentNames:
        return !sameMatchKey(c, row);
    case DisplayFilter::DifferentSize:
        // Size and dates are weighed only when both sides share a match key; rows without a
        // partner fail these filters.
        return sameMatchKey(c, row) && differentSizeRaw(c, row);
    case DisplayFilter::DifferentDateTime:
        return sameMatchKey(c, row) && differentDateKey(c, row);
    case DisplayFilter::LeftNewer:
        return sameMatchKey(c, row) && dateKeyGreater(c, row, Side::Left, Side::Right);
    case DisplayFilter::RightNewer:
        return sameMatchKey(c, row) && dateKeyGreater(c, row, Side::Right, Side::Left);
    }
    return true;
}

bool filterWeighsDates(DisplayFilter f) {
    return f == DisplayFilter::DifferentDateTime || f == DisplayFilter::LeftNewer ||
           f == DisplayFilter::RightNewer;
}

void ApplyDisplayFilter(Comparison& c, DisplayFilter f) {
    if (f == DisplayFilter::AllFiles)
        return;
    std::size_t kept = 0;
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        // kept never passes row, so each row is tested before anything can overwrite it.
        if (rowPassesFilter(c, row, f))
            c.rows[kept++] = c.rows[row];
    }
    c.rows.resize(kept);
    if (c.rows.empty())
        c.rows.emplace_back();
}

} // namespace quillfen
