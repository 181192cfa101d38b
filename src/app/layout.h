// The main window's geometry: the design places of the fixed top strip and the
// arithmetic by which FormResize lays out the two halves for a client size.
#pragma once

#include "compare/side.h"

#include <QRect>

#include <array>

namespace quillfen {

inline constexpr int kDesignClientWidth = 792;
inline constexpr int kDesignClientHeight = 518; // below the menu bar, status bar included
inline constexpr int kScrollBarWidth = 22;
inline constexpr int kStatusBarHeight = 23;
inline constexpr int kStatPanelHeight = 23;
inline constexpr int kGridTop = 216;
inline constexpr int kRowHeight = 20;
inline constexpr int kDirLineHeight = 16;

// Places that FormResize never changes.
struct TopStrip {
    static constexpr int kButtonWidth = 70;
    static constexpr int kButtonHeight = 58;
    static constexpr int kButtonTop = 1;
    static QRect button(int i) { return {i * 71, kButtonTop, kButtonWidth, kButtonHeight}; }
    static constexpr QRect displayGroup{432, 3, 177, 49};
    static constexpr QRect cboDisplay{8, 20, 161, 21};
    static constexpr QRect filespecGroup{612, 3, 173, 49};
    static constexpr QRect cboFilespec{8, 19, 159, 21};
    static constexpr QRect separator{0, 59, 1024, 2};
};

// What FormResize computes.
struct MainLayout {
    PerSide<QRect> dir, btnUpLevel, drive, cboDir, grdFiles, pnlStat;
    QRect scrollBar1;
    PerSide<std::array<int, 6>> columnWidths{}; // colCheck .. colAttr
};

// clientHeight counts from below the menu bar down to the bottom edge, status bar included.
MainLayout FormResizeLayout(int clientWidth, int clientHeight);

// Column widths of a grid G pixels wide: 5, 31, 18, 16, 20 and 10 hundredths, truncated.
std::array<int, 6> gridColumnWidths(int gridWidth);

// Where the window's frame goes on a screen: centred in the work area (the screen less its
// panels), with its top at the work area's top when the screen is 600 pixels tall or
// less; never with the title bar or the left edge off the work area.
QPoint windowPosition(const QRect& screen, const QRect& workArea, const QSize& frame);

} // namespace quillfen
