// The grids at work, driven as a user drives them: difference colours as painted, the
// marker, check-box clicks and Space, the context menu, the Selections menu, paired
// scrolling, the first-letter search, the name hint and the stored settings.
#include "app/comparison_model.h"
#include "app/file_grid.h"
#include "app/grid_painting.h"
#include "app/main_form.h"
#include "app/startup.h"
#include "support/temp_dir.h"
#include "window_rig.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sys/stat.h>

using namespace quillfen;
using quillfen::test::ScriptedPrompter;
using quillfen::test::TempDir;

namespace {

// Rows of the difference fixture, in the order the comparison gives them.
enum Row {
    rAncient,   // left before 1980 ("N/A"), right a real date: older by its true time
    rBothNA,    // "N/A" on both sides, the same true time
    rEqual,     // same size, same time
    rLeftOnly,  // blank on the right
    rNewer,     // left newer, date and time differ
    rOlder,     // left older
    rRightOnly, // blank on the left
    rSize,      // sizes differ, same time
    rTimeOnly,  // same date, left earlier in the day
    kRows
};

// The difference fixture: one file pair (or lone file) for each kind of row.
struct Differences {
    Differences() {
        using quillfen::test::localTime;
        const auto t = localTime(2020, 5, 1, 10, 0, 0);
        const auto early = localTime(1975, 1, 1, 0, 0, 0);
        const auto pair = [&](const char* name, std::size_t l, std::size_t r, std::int64_t tl,
                              std::int64_t tr) {
            if (l > 0)
                dir.file(std::string("left/") + name, std::string(l, 'l'), tl);
            if (r > 0)
                dir.file(std::string("right/") + name, std::string(r, 'r'), tr);
        };
        dir.dir("left");
        dir.dir("right");
        pair("ancient.bin", 1, 1, early, t);
        pair("both.na", 2, 2, early, early);
        pair("equal.txt", 3, 3, t, t);
        pair("leftonly.txt", 4, 0, t, t);
        pair("newer.doc", 5, 5, localTime(2021, 6, 2, 11, 0, 0), localTime(2020, 6, 1, 9, 0, 0));
        pair("older.doc", 6, 6, localTime(2019, 1, 1, 9, 0, 0), localTime(2022, 3, 4, 8, 0, 0));
        pair("rightonly.txt", 0, 9, t, t);
        pair("size.txt", 7, 70, t, t);
        pair("timeonly.log", 8, 8, t, localTime(2020, 5, 1, 15, 30, 10));
    }
    TempDir dir;
};

// One window as the start-up makes it, both lists on the fixture's two directories.
struct Rig : quillfen::test::WindowRig<> {
    explicit Rig(const TempDir& fixture, const std::string& left = "left",
                 const std::string& right = "right")
        : WindowRig(fixture) {
        openBoth(fixture / left, fixture / right);
    }
    int current(Side side) const { return grid(side)->currentIndex().row(); }
    QString panel(Side side) const { return w->statPanels[side]->text(); }
    void type(Side side, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(grid(side), Qt::Key(key), mods);
    }
};

QColor pixel(QWidget* widget, QPoint at) {
    return widget->grab().toImage().pixelColor(at);
}

bool hasColour(const QImage& image, const QRect& r, const QColor& colour) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// Text in `ink` on white: a pixel that is the ink, or the ink blended with white by its
// coverage (at least half), as anti-aliased glyphs are.
bool hasInk(const QImage& image, const QRect& r, const QColor& ink) {
    const int want[3] = {ink.red(), ink.green(), ink.blue()};
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            const int got[3] = {p.red(), p.green(), p.blue()};
            double lo = 1, hi = 0;
            bool blend = true;
            for (int c = 0; c < 3; ++c) {
                if (want[c] == 255) {
                    blend = blend && got[c] >= 250;
                    continue;
                }
                const double t = double(255 - got[c]) / (255 - want[c]);
                lo = std::min(lo, t);
                hi = std::max(hi, t);
            }
            if (blend && lo >= 0.5 && hi - lo < 0.08)
                return true;
        }
    return false;
}

void writeSettings(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

const QColor kGreen(0, 128, 0), kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255);
const QColor kSilver(192, 192, 192);

} // namespace

class GridWorkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void differenceColoursAndAlignment();
    void storedSettingsChangeColoursAndGridLines();
    void checkBoxClicksAndSpace();
    void focusMovesTheMarker();
    void contextMenuOpensOnlyForTheCurrentFile();
    void selectionCommandsByTheirShortcuts();
    void pairedScrollingAndTheThumb();
    void firstLetterSearch();
    void nameHint();

private:
    std::unique_ptr<quillfen::test::TestDesktop> desktop_;
    std::string settingsFile_;
};

void GridWorkTest::initTestCase() {
    // The settings live under the test's own configuration directory, set before any
    // QSettings is made.
    desktop_ = std::make_unique<quillfen::test::TestDesktop>();
    settingsFile_ = desktop_->home() / "config/Velmora.ini";
}

void GridWorkTest::differenceColoursAndAlignment() {
    Differences fixture;
    Rig rig(fixture.dir);
    QVERIFY(rig.compare());
    QCOMPARE(rig.grid(Side::Left)->model()->rowCount(), int(kRows));
    QVERIFY(rig.grid(Side::Left)->showGrid() && rig.grid(Side::Right)->showGrid());

    // The text colour of each coloured cell, left and right; every other cell has none.
    struct Case {
        Row row;
        Column col;
        std::optional<QColor> left, right;
    };
    const Case cases[] = {
        {rAncient, colDate, kBlue, kRed}, {rAncient, colTime, kBlue, kRed},
        {rNewer, colDate, kRed, kBlue},   {rNewer, colTime, kRed, kBlue},
        {rOlder, colDate, kBlue, kRed},   {rOlder, colTime, kBlue, kRed},
        {rSize, colSize, kGreen, kGreen}, {rTimeOnly, colTime, kBlue, kRed},
    };
    for (int r = 0; r < kRows; ++r)
        for (Column col : {colName, colSize, colDate, colTime, colAttr}) {
            PerSide<std::optional<QColor>> want;
            for (const Case& c : cases)
                if (c.row == r && c.col == col)
                    want[Side::Left] = c.left, want[Side::Right] = c.right;
            for (const Side side : kBothSides) {
                const QModelIndex i = rig.index(side, r, col);
                const QVariant fg = i.data(Qt::ForegroundRole);
                const QVariant bg = i.data(Qt::BackgroundRole);
                const QString where =
                    QString("row %1 col %2 side %3").arg(r).arg(col).arg(sideNumber(side));
                QVERIFY2(fg.isValid() == want[side].has_value(), qPrintable(where));
                if (want[side]) {
                    QVERIFY2(fg.value<QColor>() == *want[side], qPrintable(where));
                    QVERIFY2(bg.value<QColor>() == kWhite, qPrintable(where));
                } else {
                    QVERIFY2(!bg.isValid(), qPrintable(where));
                }
            }
        }
    for (const Side side : kBothSides) {
        QAbstractItemModel* m = rig.grid(side)->model();
        for (int r = 0; r < kRows; ++r)
            QCOMPARE(m->index(r, colCheck).data(Qt::BackgroundRole).value<QColor>(), kSilver);
        QCOMPARE(m->headerData(colCheck, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(),
                 kSilver);
        for (Column col : {colName, colSize, colDate, colTime, colAttr})
            QVERIFY(!m->headerData(col, Qt::Horizontal, Qt::BackgroundRole).isValid());
    }

    // Alignment: titles of Size, Date and Time centred; sizes and times right.
    QAbstractItemModel* m = rig.grid(Side::Left)->model();
    const auto align = [](const QVariant& v) { return int(v.toInt() & Qt::AlignHorizontal_Mask); };
    QCOMPARE(align(m->headerData(colName, Qt::Horizontal, Qt::TextAlignmentRole)),
             int(Qt::AlignLeft));
    for (Column col : {colSize, colDate, colTime})
        QCOMPARE(align(m->headerData(col, Qt::Horizontal, Qt::TextAlignmentRole)),
                 int(Qt::AlignHCenter));
    QCOMPARE(align(m->index(rSize, colSize).data(Qt::TextAlignmentRole)), int(Qt::AlignRight));
    QCOMPARE(align(m->index(rSize, colTime).data(Qt::TextAlignmentRole)), int(Qt::AlignRight));
    QCOMPARE(align(m->index(rSize, colDate).data(Qt::TextAlignmentRole)), int(Qt::AlignLeft));
    QCOMPARE(align(m->index(rSize, colName).data(Qt::TextAlignmentRole)), int(Qt::AlignLeft));

    // As painted, with the newer row current: its Date and Time keep their colours on white,
    // its other cells take the highlight, colCheck stays silver.
    rig.click(Side::Left, rNewer, colName);
    QCOMPARE(rig.current(Side::Left), int(rNewer));
    FileGrid* g = rig.grid(Side::Left);
    const QImage painted = g->viewport()->grab().toImage();
    const QColor highlight = g->palette().color(QPalette::Active, QPalette::Highlight);
    const auto corner = [&](Row r, Column c) {
        return painted.pixelColor(g->visualRect(rig.index(Side::Left, r, c)).topLeft() +
                                  QPoint(2, 2));
    };
    QCOMPARE(corner(rNewer, colDate), kWhite);
    QCOMPARE(corner(rNewer, colTime), kWhite);
    QCOMPARE(corner(rNewer, colName), highlight);
    QCOMPARE(corner(rNewer, colSize), highlight);
    QCOMPARE(corner(rNewer, colCheck), kSilver);
    QCOMPARE(corner(rEqual, colCheck), kSilver);
    // The date text is painted in red, the time of the older file in blue.
    const QRect date = g->visualRect(rig.index(Side::Left, rNewer, colDate));
    QVERIFY(hasInk(painted, date, kRed));
    QVERIFY(hasInk(painted, g->visualRect(rig.index(Side::Left, rOlder, colTime)), kBlue));
    QVERIFY(hasInk(painted, g->visualRect(rig.index(Side::Left, rSize, colSize)), kGreen));
    QVERIFY(!hasInk(painted, g->visualRect(rig.index(Side::Left, rEqual, colDate)), kRed));
    QVERIFY(!hasInk(painted, g->visualRect(rig.index(Side::Left, rEqual, colDate)), kBlue));
}

void GridWorkTest::storedSettingsChangeColoursAndGridLines() {
    // Yellow ground (0x0000FFFF) and navy text for sizes; a textual NewerColorF keeps its
    // default; no grid lines.
    writeSettings(settingsFile_, "[General]\nSizeColorF=8388608\nSizeColorB=65535\n"
                                 "NewerColorF=red\nShowGridLines=0\n");
    Differences fixture;
    Rig rig(fixture.dir);
    QVERIFY(rig.compare());
    QCOMPARE(rig.w->settings().SizeColorB, WinColor(0x0000FFFF));
    QVERIFY(!rig.grid(Side::Left)->showGrid() && !rig.grid(Side::Right)->showGrid());
    const QColor yellow(255, 255, 0), navy(0, 0, 128);
    QCOMPARE(rig.index(Side::Right, rSize, colSize).data(Qt::BackgroundRole).value<QColor>(),
             yellow);
    QCOMPARE(rig.index(Side::Right, rSize, colSize).data(Qt::ForegroundRole).value<QColor>(), navy);
    QCOMPARE(rig.index(Side::Left, rNewer, colDate).data(Qt::ForegroundRole).value<QColor>(), kRed);
    // Painted in the current row too.
    rig.click(Side::Right, rSize, colName);
    FileGrid* g = rig.grid(Side::Right);
    const QRect size = g->visualRect(rig.index(Side::Right, rSize, colSize));
    QCOMPARE(pixel(g->viewport(), size.topLeft() + QPoint(2, 2)), yellow);

    // Any non-zero value shows the lines again, once the settings are read again.
    writeSettings(settingsFile_, "[General]\nShowGridLines=7\n");
    rig.w->LoadSettings();
    QVERIFY(rig.grid(Side::Left)->showGrid() && rig.grid(Side::Right)->showGrid());
    QCOMPARE(rig.index(Side::Right, rSize, colSize).data(Qt::BackgroundRole).value<QColor>(),
             kWhite);
    std::remove(settingsFile_.c_str());
}

void GridWorkTest::checkBoxClicksAndSpace() {
    Differences fixture;
    Rig rig(fixture.dir);
    QVERIFY(rig.compare());
    const QString none = " 8 files; 36 bytes;  Selected: 0 files; 0 bytes";
    QCOMPARE(rig.panel(Side::Left), none);

    // A click on the box marks the file and makes its row current; a second click clears it.
    rig.clickBox(Side::Left, rSize);
    QVERIFY(rig.marked(Side::Left, rSize));
    QCOMPARE(rig.current(Side::Left), int(rSize));
    QCOMPARE(rig.panel(Side::Left), QString(" 8 files; 36 bytes;  Selected: 1 files; 7 bytes"));
    rig.clickBox(Side::Left, rSize);
    QVERIFY(!rig.marked(Side::Left, rSize));
    QCOMPARE(rig.panel(Side::Left), none);
    // Anywhere in the cell counts; a click on another cell of the row flips nothing.
    QTest::mouseClick(
        rig.grid(Side::Left)->viewport(), Qt::LeftButton, {},
        rig.grid(Side::Left)->visualRect(rig.index(Side::Left, rNewer, colCheck)).topRight());
    QVERIFY(rig.marked(Side::Left, rNewer));
    rig.click(Side::Left, rOlder, colName);
    QVERIFY(!rig.marked(Side::Left, rOlder));
    QCOMPARE(rig.current(Side::Left), int(rOlder));
    QCOMPARE(rig.panel(Side::Left), QString(" 8 files; 36 bytes;  Selected: 1 files; 5 bytes"));

    // A double click is two clicks, as the window system delivers it.
    const QPoint inWindow =
        rig.grid(Side::Left)->viewport()->mapTo(rig.w, rig.box(Side::Left, rEqual));
    QTest::mouseDClick(rig.w->windowHandle(), Qt::LeftButton, {}, inWindow);
    QTest::mouseRelease(rig.w->windowHandle(), Qt::LeftButton, {}, inWindow);
    QVERIFY(!rig.marked(Side::Left, rEqual));
    QCOMPARE(rig.current(Side::Left), int(rEqual));

    // A blank row never stays marked.
    rig.clickBox(Side::Left, rRightOnly);
    QVERIFY(!rig.marked(Side::Left, rRightOnly));
    QCOMPARE(rig.panel(Side::Left), QString(" 8 files; 36 bytes;  Selected: 1 files; 5 bytes"));

    // Space flips the current row's mark by the same rule.
    QCOMPARE(rig.current(Side::Left), int(rRightOnly));
    rig.type(Side::Left, Qt::Key_Space);
    QVERIFY(!rig.marked(Side::Left, rRightOnly));
    rig.type(Side::Left, Qt::Key_Up);
    QCOMPARE(rig.current(Side::Left), int(rOlder));
    rig.type(Side::Left, Qt::Key_Space);
    QVERIFY(rig.marked(Side::Left, rOlder));
    QCOMPARE(rig.current(Side::Left), int(rOlder));
    QCOMPARE(rig.panel(Side::Left), QString(" 8 files; 36 bytes;  Selected: 2 files; 11 bytes"));

    // The other side keeps its own marks and totals.
    rig.clickBox(Side::Right, rSize);
    QVERIFY(rig.marked(Side::Right, rSize) && !rig.marked(Side::Left, rSize));
    QCOMPARE(rig.panel(Side::Right), QString(" 8 files; 104 bytes;  Selected: 1 files; 70 bytes"));
    QCOMPARE(rig.panel(Side::Left), QString(" 8 files; 36 bytes;  Selected: 2 files; 11 bytes"));
}

void GridWorkTest::focusMovesTheMarker() {
    Differences fixture;
    Rig rig(fixture.dir);
    QVERIFY(rig.compare());
    // The marker: red on the colCheck title of the active list only.
    const auto markerPainted = [&](Side side) {
        QHeaderView* h = rig.grid(side)->horizontalHeader();
        const QImage title = h->grab().toImage();
        return hasColour(title, QRect(0, 0, h->sectionSize(colCheck), h->height()), kRed);
    };
    QCOMPARE(rig.w->workspace().activeSide, Side::Left);
    QVERIFY(markerPainted(Side::Left) && !markerPainted(Side::Right));
    QCOMPARE(rig.current(Side::Left), 0);
    QCOMPARE(rig.current(Side::Right), -1);

    rig.click(Side::Left, rNewer, colName);
    rig.click(Side::Right, rSize, colName);
    QCOMPARE(rig.w->workspace().activeSide, Side::Right);
    QCOMPARE(rig.w->workspace().otherSide(), Side::Left);
    QVERIFY(markerPainted(Side::Right) && !markerPainted(Side::Left));
    // No data row of the grid left behind is highlighted.
    QCOMPARE(rig.current(Side::Left), -1);
    QVERIFY(rig.grid(Side::Left)->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(rig.w->workspace().side(Side::Left).currentRow, -1);
    QCOMPARE(rig.current(Side::Right), int(rSize));

    // Tab brings the focus back; the left grid's current row stays on the header until the
    // user moves in it.
    rig.grid(Side::Left)->setFocus(Qt::TabFocusReason);
    QCOMPARE(rig.w->workspace().activeSide, Side::Left);
    QVERIFY(markerPainted(Side::Left) && !markerPainted(Side::Right));
    QCOMPARE(rig.current(Side::Right), -1);
    QCOMPARE(rig.current(Side::Left), -1);
    rig.type(Side::Left, Qt::Key_Down);
    QCOMPARE(rig.current(Side::Left), 0);
    QCOMPARE(rig.w->workspace().side(Side::Left).currentRow, 0);

    // A press on the title makes a grid the active list too, and refreshes its totals.
    QHeaderView* h = rig.grid(Side::Right)->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(colName) + 5, h->height() / 2));
    QCOMPARE(rig.w->workspace().activeSide, Side::Right);
    QCOMPARE(rig.current(Side::Left), -1);
}

void GridWorkTest::contextMenuOpensOnlyForTheCurrentFile() {
    Differences fixture;
    Rig rig(fixture.dir);
    QVERIFY(rig.compare());
    QMenu* menu = rig.w->mnuPopup;
    QAction* check = rig.w->menuItem("CRCCheck1");
    // Closing the menu gives the activation back to the window, as the desktop does.
    const auto close = [&] {
        menu->hide();
        if (!quillfen::test::postedEventsDelivered()) // the platform's activation of what is left
            return false;
        rig.w->activateWindow();
        QApplication::setActiveWindow(rig.w);
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == rig.w; });
    };

    // A right click on another row opens the menu for the current row, which stays.
    rig.click(Side::Left, rEqual, colName);
    rig.click(Side::Left, rSize, colName, Qt::RightButton);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(rig.current(Side::Left), int(rEqual));
    QVERIFY(check->isEnabled()); // one name, one size on both sides
    QVERIFY(close());

    rig.click(Side::Left, rSize, colName);
    rig.click(Side::Left, rEqual, colName, Qt::RightButton);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!check->isEnabled()); // the sizes differ
    QCOMPARE(rig.current(Side::Left), int(rSize));
    QVERIFY(close());

    rig.click(Side::Left, rLeftOnly, colName);
    rig.click(Side::Left, rLeftOnly, colName, Qt::RightButton);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!check->isEnabled()); // the other side is blank
    QVERIFY(close());

    // A blank current row opens nothing.
    const QSignalSpy opened(menu, &QMenu::aboutToShow);
    rig.click(Side::Left, rRightOnly, colName);
    rig.click(Side::Left, rSize, colName, Qt::RightButton);
    QVERIFY(quillfen::test::postedEventsDelivered());
    QVERIFY(!menu->isVisible());
    QCOMPARE(opened.count(), 0);
    QCOMPARE(rig.current(Side::Left), int(rRightOnly));

    // Nor does a right click that makes the other grid active: its current row is the header.
    rig.click(Side::Right, rSize, colName, Qt::RightButton);
    QVERIFY(quillfen::test::postedEventsDelivered());
    QVERIFY(!menu->isVisible());
    QCOMPARE(opened.count(), 0);
    QCOMPARE(rig.w->workspace().activeSide, Side::Right);
    QCOMPARE(rig.current(Side::Right), -1);
}

void GridWorkTest::selectionCommandsByTheirShortcuts() {
    Differences fixture;
    Rig rig(fixture.dir);
    QVERIFY(rig.compare());
    const auto marks = [&](Side side) {
        QString m;
        for (int r = 0; r < kRows; ++r)
            m += rig.marked(side, r) ? 'x' : '.';
        return m;
    };
    //                                   ABELNORST
    rig.click(Side::Left, rNewer, colName);
    rig.type(Side::Left, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(marks(Side::Left), QString("xxxxxx.xx"));
    QCOMPARE(rig.panel(Side::Left), QString(" 8 files; 36 bytes;  Selected: 8 files; 36 bytes"));
    // Ctrl+A searched nothing: the current row stays off the files beginning with A.
    QCOMPARE(rig.current(Side::Left), int(rNewer));
    rig.clickBox(Side::Left, rEqual);
    rig.type(Side::Left, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(marks(Side::Left), QString("..x......"));
    rig.type(Side::Left, Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(marks(Side::Left), QString("........."));
    QCOMPARE(rig.panel(Side::Left), QString(" 8 files; 36 bytes;  Selected: 0 files; 0 bytes"));

    // The commands without a key, from the menu, on whichever grid is active.
    rig.w->menuItem("SelectNewer1")->trigger();
    QCOMPARE(marks(Side::Left), QString("....x...."));
    rig.click(Side::Right, rEqual, colName);
    rig.w->menuItem("SelectOlder1")->trigger();
    QCOMPARE(marks(Side::Right), QString("....x...."));
    QCOMPARE(rig.panel(Side::Right), QString(" 8 files; 104 bytes;  Selected: 1 files; 5 bytes"));
    QCOMPARE(marks(Side::Left), QString("....x...."));
    rig.w->menuItem("SelectNewer1")->trigger(); // the right copy of 2020 beside 1975
    QCOMPARE(marks(Side::Right), QString("x....x..x"));
    rig.w->menuItem("SelectDifferent1")->trigger();
    QCOMPARE(marks(Side::Right), QString("......x.."));
    rig.w->menuItem("SelectDifferentDateTime1")->trigger();
    QCOMPARE(marks(Side::Right), QString("x...xx..x"));
    rig.w->menuItem("SelectDifferentSize1")->trigger();
    QCOMPARE(marks(Side::Right), QString(".......x."));
    rig.w->menuItem("SelectMatching1")->trigger();
    QCOMPARE(marks(Side::Right), QString("xxx.xx.xx"));
    QCOMPARE(rig.panel(Side::Right), QString(" 8 files; 104 bytes;  Selected: 7 files; 95 bytes"));
}

void GridWorkTest::pairedScrollingAndTheThumb() {
    TempDir fixture;
    fixture.dir("left");
    fixture.dir("right");
    for (int i = 0; i < 150; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%03d", i);
        fixture.file(std::string("left/") + name, "x");
        fixture.file(std::string("right/") + name, "x");
    }
    fixture.file("left/zeta", "z");
    Rig rig(fixture);
    QVERIFY(rig.compare());
    FileGrid* g1 = rig.grid(Side::Left);
    FileGrid* g2 = rig.grid(Side::Right);
    QScrollBar* bar = rig.w->ScrollBar1;
    const int fit = g1->fullyVisibleRows();
    QCOMPARE(bar->maximum(), 151 - fit);
    QCOMPARE(bar->pageStep(), 5);

    // The scroll bar moves both grids.
    bar->setValue(40);
    QCOMPARE(g1->topRow(), 40);
    QCOMPARE(g2->topRow(), 40);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(bar->value(), 45);
    QCOMPARE(g2->topRow(), 45);

    // Page Down in the right grid scrolls the left one with it; on release the thumb
    // stands for the top row.
    rig.click(Side::Right, 46, colName);
    rig.type(Side::Right, Qt::Key_PageDown);
    QVERIFY(g2->topRow() > 45);
    QCOMPARE(g1->topRow(), g2->topRow());
    QCOMPARE(bar->value(), g2->topRow());

    // The wheel over the left grid scrolls both.
    const int before = g1->topRow();
    const QPoint at = g1->viewport()->rect().center();
    QWheelEvent wheel(at, g1->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g1->viewport(), &wheel);
    QVERIFY(g1->topRow() > before);
    QCOMPARE(g2->topRow(), g1->topRow());

    // A letter that leads to the last row scrolls both grids there and brings the thumb.
    rig.click(Side::Left, g1->topRow(), colName);
    rig.type(Side::Left, Qt::Key_Z);
    QCOMPARE(rig.current(Side::Left), 150);
    QCOMPARE(g1->topRow(), 151 - fit);
    QCOMPARE(g2->topRow(), 151 - fit);
    QCOMPARE(bar->value(), 151 - fit);
}

void GridWorkTest::firstLetterSearch() {
    TempDir fixture;
    fixture.dir("left");
    fixture.dir("right");
    for (const char* name : {"(b).txt", "apple", "avocado", "blueberry", "cherry", "citrus"})
        fixture.file(std::string("left/") + name, "l");
    for (const char* name : {"apple", "avocado", "berry", "blueberry", "cherry"})
        fixture.file(std::string("right/") + name, "r");
    Rig rig(fixture);
    QVERIFY(rig.compare());
    enum { rParen, rApple, rAvocado, rBerry, rBlueberry, rCherry, rCitrus };
    rig.click(Side::Left, rApple, colName);
    struct Step {
        Side side;
        int key;
        Qt::KeyboardModifiers mods;
        int current; // after the release
    };
    const Step steps[] = {
        {Side::Left, Qt::Key_A, {}, rAvocado},    // after the current row
        {Side::Left, Qt::Key_A, {}, rAvocado},    // the last match stays: no wrap
        {Side::Left, Qt::Key_B, {}, rBlueberry},  // the left's blank row is passed over
        {Side::Left, Qt::Key_A, {}, rApple},      // before the current initial: from the top
        {Side::Left, Qt::Key_Z, {}, rApple},      // no match: the row stays
        {Side::Left, Qt::Key_Down, {}, rAvocado}, // an arrow only moves: no search for "("
        {Side::Left, Qt::Key_Up, {}, rApple},     //
        {Side::Left, Qt::Key_C, Qt::ShiftModifier, rCherry},   // the shift state is not looked at
        {Side::Left, Qt::Key_C, {}, rCitrus},                  //
        {Side::Left, Qt::Key_A, Qt::ControlModifier, rCitrus}, // a shortcut searches nothing
        {Side::Left, Qt::Key_B, Qt::AltModifier, rCitrus},     //
        {Side::Left, Qt::Key_F6, {}, rCitrus},                 // no character, no search
        {Side::Left, Qt::Key_ParenLeft, {}, rParen},           // a typed "(" does
        {Side::Right, Qt::Key_B, {}, rBerry},                  // each grid searches its own names
    };
    int n = 0;
    for (const Step& s : steps) {
        if (s.side == Side::Right && rig.w->workspace().activeSide != Side::Right)
            rig.click(Side::Right, rApple, colName);
        rig.type(s.side, s.key, s.mods);
        QVERIFY2(rig.current(s.side) == s.current,
                 qPrintable(QString("step %1: row %2").arg(n).arg(rig.current(s.side))));
        QCOMPARE(rig.w->workspace().side(s.side).currentRow, s.current);
        ++n;
    }
}

void GridWorkTest::nameHint() {
    TempDir fixture;
    fixture.dir("left");
    fixture.dir("right");
    const std::string longName = "a name far too long for its column to show.txt";
    const std::string markup = "<b>bold<i> and more than its column fits.txt";
    fixture.file("left/" + longName, "1");
    fixture.file("left/b.txt", "2");
    fixture.file("right/" + markup, "3");
    Rig rig(fixture);
    QVERIFY(rig.compare());
    const auto hover = [&](Side side, int row, Column col) {
        FileGrid* g = rig.grid(side);
        const QPoint at = rig.centre(side, row, col);
        QHelpEvent e(QEvent::ToolTip, at, g->viewport()->mapToGlobal(at));
        QApplication::sendEvent(g->viewport(), &e);
        return g->hint();
    };
    // Rows: "<b>bold..." (right only), "a name far...", "b.txt".
    GridHint* hint = hover(Side::Left, 1, colName);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QString::fromStdString(longName));
    FileGrid* g = rig.grid(Side::Left);
    const QRect cell = g->visualRect(rig.index(Side::Left, 1, colName));
    QCOMPARE(hint->pos(), g->viewport()->mapToGlobal(QPoint(cell.left(), cell.bottom() + 1 + 6)));
    QCOMPARE(hint->palette().color(QPalette::Window), QColor(255, 255, 0));

    // A name that fits gives none; nor does another column.
    QVERIFY(!hover(Side::Left, 2, colName)->isVisible());
    QVERIFY(!hover(Side::Left, 1, colSize)->isVisible());

    // A name is shown as the characters it is made of.
    hint = hover(Side::Right, 0, colName);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->textFormat(), Qt::PlainText);
    QCOMPARE(hint->text(), QString::fromStdString(markup));
    // Widening the column past the name takes the hint away.
    rig.grid(Side::Right)->setColumnWidth(colName, 400);
    QVERIFY(!hover(Side::Right, 0, colName)->isVisible());
}

QTEST_MAIN(GridWorkTest)
#include "grid_work_test.moc"
