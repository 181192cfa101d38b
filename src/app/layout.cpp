/*
 * Turns plain sizes into rectangles without touching a widget: the client size gives two equal
 * halves around the scroll bar, and each half's width gives its column widths.
 */
#include "app/layout.h"

#include <algorithm>

namespace quillfen {

std::array<int, 6> gridColumnWidths(int gridWidth) {
    // Integer hundredths: the exact integer part, free of binary rounding.
    static constexpr std::array<int, 6> kShares{5, 31, 18, 16, 20, 10};
    std::array<int, 6> widths{};
    // Each share is truncated separately, so the sum can fall short of the grid: 384 gives 19,
    // 119, 69, 61, 76 and 38, together 382.
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = gridWidth > 0 ? gridWidth * kShares[i] / 100 : 0;
    return widths;
}

MainLayout FormResizeLayout(int clientWidth, int clientHeight) {
    constexpr int kDirTop = 64, kDirHeight = 100, kDriveTop = 166, kDriveHeight = 22;
    constexpr int kComboTop = 190, kComboHeight = 24, kUpWidth = 24, kUpHeight = 22;
    MainLayout l;
    const int statTop = clientHeight - kStatusBarHeight - kStatPanelHeight;
    const int gridHeight = statTop - kGridTop - 1;
    // For a client 792 wide, w is 396 - 12 = 384; the bar starts at 386 and the right half at 408,
    // ending at 792.
    const int w = clientWidth / 2 - (kScrollBarWidth / 2 + 1);
    const int scrollLeft = w + 2;
    const int rightLeft = scrollLeft + kScrollBarWidth;
    const int dir1Width = w - kUpWidth;
    // One pixel narrower, so the right button ends at the window's edge: 408 + 359 + 1 + 24 = 792.
    const int dir2Width = dir1Width - 1;

    l.grdFiles.left() = {0, kGridTop, w, gridHeight};
    l.grdFiles.right() = {rightLeft, kGridTop, w, gridHeight};
    l.scrollBar1 = {scrollLeft, kGridTop, kScrollBarWidth, gridHeight};
    l.cboDir.left() = {0, kComboTop, w, kComboHeight};
    l.cboDir.right() = {rightLeft, kComboTop, w, kComboHeight};
    l.dir.left() = {0, kDirTop, dir1Width, kDirHeight};
    l.dir.right() = {rightLeft, kDirTop, dir2Width, kDirHeight};
    l.drive.left() = {0, kDriveTop, dir1Width, kDriveHeight};
    l.drive.right() = {rightLeft, kDriveTop, dir2Width, kDriveHeight};
    l.btnUpLevel.left() = {dir1Width + 1, kDirTop, kUpWidth, kUpHeight};
    l.btnUpLevel.right() = {rightLeft + dir2Width + 1, kDirTop, kUpWidth, kUpHeight};
    l.pnlStat.left() = {1, statTop, w, kStatPanelHeight};
    l.pnlStat.right() = {rightLeft + 1, statTop, w, kStatPanelHeight};
    l.columnWidths.left() = gridColumnWidths(w);
    l.columnWidths.right() = gridColumnWidths(w);
    return l;
}

QPoint windowPosition(const QRect& screen, const QRect& workArea, const QSize& frame) {
    const int left = workArea.left() + (workArea.width() - frame.width()) / 2;
    const int top = screen.height() <= 600
                        ? workArea.top()
                        : workArea.top() + (workArea.height() - frame.height()) / 2;
    // A frame larger than the work area makes the centring offset negative; the clamp lets it
    // overflow right and down instead.
    return {std::max(workArea.left(), left), std::max(workArea.top(), top)};
}

} // namespace quillfen
