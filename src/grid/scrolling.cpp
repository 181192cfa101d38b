#include "grid/scrolling.h"

#include <algorithm>

namespace quillfen {

ScrollRange scrollRangeAfterComparison(int dataRows, int fullyVisibleRows) {
    // The grid's rows (header included) less the rows it shows fully less one.
    const int maximum = (dataRows + 1) - std::max(fullyVisibleRows, 0) - 1;
    return {0, std::max(maximum, 0)};
}

int clampPosition(const ScrollRange& range, int position) {
    return std::clamp(position, range.minimum, std::max(range.minimum, range.maximum));
}

int thumbPositionForTopRow(const ScrollRange& range, int topRow) {
    return clampPosition(range, topRow);
}

} // namespace quillfen
