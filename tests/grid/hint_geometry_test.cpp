/*
 * Runs hintPlace over a table of cells, hint sizes and screens, and compares the point it returns
 * with one worked out by hand.
 */
#include "grid/hint_geometry.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

// The points assume a gap of 6 between cell and hint: 300 + 20 + 6 = 326 below, 700 - 43 - 6 = 651
// above. With room on neither side, the hint ends at the screen's bottom edge: 768 - 60 = 708.
TEST(HintPlace, BelowTheCellUnlessThatLeavesTheScreen) {
    const Box screen{0, 0, 1024, 768};
    const Box secondScreen{1024, 0, 800, 600};
    const struct {
        const char* what;
        Box cell;
        int width, height;
        Box screen;
        Point at;
    } cases[] = {
        {"room below and to the right", {100, 300, 119, 20}, 400, 16, screen, {100, 326}},
        {"just fits on the right", {600, 300, 119, 20}, 424, 16, screen, {600, 326}},
        {"moved left to the screen's edge", {600, 300, 119, 20}, 425, 16, screen, {599, 326}},
        {"as wide as the screen", {600, 300, 119, 20}, 1024, 32, screen, {0, 326}},
        {"just fits below", {100, 700, 119, 20}, 400, 42, screen, {100, 726}},
        {"above the cell", {100, 700, 119, 20}, 400, 43, screen, {100, 651}},
        {"both moves", {900, 740, 119, 20}, 500, 30, screen, {524, 704}},
        {"no room above either", {0, 20, 100, 700}, 100, 60, screen, {0, 708}},
        {"on a second screen", {1700, 100, 119, 20}, 300, 16, secondScreen, {1524, 126}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hintPlace(c.cell, c.width, c.height, c.screen), c.at) << c.what;
}

} // namespace
} // namespace quillfen
