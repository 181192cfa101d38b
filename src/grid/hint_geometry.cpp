/*
 * Starts from hintOrigin and corrects each axis separately against the screen's edges.
 */
#include "grid/hint_geometry.h"

#include <algorithm>

namespace quillfen {

Point hintPlace(const Box& cell, int hintWidth, int hintHeight, const Box& screen) {
    Point at = hintOrigin(cell.left, cell.top + cell.height);
    const int right = screen.left + screen.width;
    const int bottom = screen.top + screen.height;
    at.x = std::max(screen.left, std::min(at.x, right - hintWidth));
    if (at.y + hintHeight > bottom) {
        const int above = cell.top - kHintDrop - hintHeight;
        // With no room above either, the hint rests on the screen's bottom edge and may cover its
        // cell.
        at.y = above >= screen.top ? above : std::max(screen.top, bottom - hintHeight);
    }
    return at;
}

} // namespace quillfen
