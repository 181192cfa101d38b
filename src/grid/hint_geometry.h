// Where a cell's hint stands on the screen: below the cell as the grids place it, and
// always whole on the screen, whichever grid and row it belongs to.
#pragma once

#include "grid/active_list.h"

namespace quillfen {

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

// The hint of hintWidth x hintHeight for `cell`, all in screen coordinates: at hintOrigin,
// moved left as far as its right edge needs to stay on the screen, and above the cell
// (kHintDrop over its top) when it would leave the screen below. A hint is never wider
// than the screen (it wraps), so neither move pushes it past the left or top edge.
Point hintPlace(const Box& cell, int hintWidth, int hintHeight, const Box& screen);

} // namespace quillfen
