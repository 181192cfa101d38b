// The main window driven as a user drives it: key presses and clicks on the real TfrmMain,
// over directories made for each test, with the prompter and the save dialog scripted.
#include "app/about_box.h"
#include "app/command_line.h"
#include "app/comparison_model.h"
#include "app/directory_list.h"
#include "app/file_grid.h"
#include "app/layout.h"
#include "app/main_form.h"
#include "app/menu_table.h"
#include "app/qt_prompter.h"
#include "app/save_dialog.h"
#include "app/startup.h"
#include "app/volume_selector.h"
#include "compare/paths.h"
#include "platform/prefetch_reader.h"
#include "reports/csv_report.h"
#include "support/temp_dir.h"
#include "support/whole_reads.h"
#include "window_rig.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace quillfen;
using quillfen::test::FixtureVolumes;
using quillfen::test::ScriptedPrompter;
using quillfen::test::TempDir;
using quillfen::test::UsLocale;

namespace {

// Stands still so that a date put into a report can be worked out again afterwards:
// exportWritesTheCommandLinesBytes makes its own FixedClock, formats the same second through
// todayText and expects that text at the end of the report's first line. A running clock would
// make that comparison fail when the day changed in between.
class FixedClock final : public Clock {
public:
    std::int64_t nowSeconds() override { return 898214400; } // 19 June 1998, 00:00 UTC
};

// Plays the user at the save dialog. Queued answers are handed out from the front, one for each
// call, and a queued nullopt stands for Cancel.
class ScriptedSaveDialog final : public SaveDialog {
public:
    std::optional<std::string> execute(QWidget*) override {
        // Counted before the queue is looked at, so a dialog that finds no answer still counts as
        // shown. The cancel test needs this count to tell "asked and cancelled" from "never
        // asked".
        ++shown;
        // This test has to come first, because front() on an empty vector is undefined. An
        // unscripted dialog therefore acts as cancelled.
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    // Answers are used up as they are given. Assigning a new list, as the export tests do before
    // triggering the menu item, also drops what was left of the old one.
    std::vector<std::optional<std::string>> answers;
    int shown = 0;
};

// A removable medium among the test's volumes that cannot be read.
constexpr const char* kUnreadableVolume = "/media/usb";

// The real directory reading, except that one directory cannot be read.
class FailingReader final : public quillfen::test::WholeReadsOnly {
public:
    std::error_code list(const std::string& directory,
                         const std::function<bool(std::string_view)>& wanted,
                         const std::function<void(const DirectoryEntry&)>& found) override {
        // The match is on the exact string, so another spelling of the same directory, such as a
        // link to it, goes to the real reading. `found` isn't called before the error is returned,
        // which makes the failing side an empty one and not a partly filled one.
        if (directory == failing)
            return std::make_error_code(std::errc::permission_denied);
        return systemDirectoryReader().list(directory, wanted, found);
    }
    // Identity is passed on for the failing directory as well. It can still be told apart from the
    // directory on the other side, and the failure shows up at the listing alone.
    std::error_code identify(const std::string& directory, FileIdentity& out) override {
        return systemDirectoryReader().identify(directory, out);
    }
    std::string failing;
};

// Subdirectories as the system reads them, but for one directory that cannot be opened.
class FailingSubdirectories final : public SubdirectoryReader {
public:
    std::unique_ptr<OpenedSubdirectories> open(const std::string& directory,
                                               std::error_code& err) override {
        // The failure is told in both ways the interface has, the error code and the null pointer,
        // so a caller that looks at either of them notices it.
        if (directory == failing) {
            err = std::make_error_code(std::errc::permission_denied);
            return nullptr;
        }
        return systemSubdirectoryReader().open(directory, err);
    }
    std::string failing;
};

// Records, with each message, whether the window was drawn and the cursor normal then.
class WitnessPrompter final : public Prompter {
public:
    void message(const std::string& caption, const std::string& text, MessageIcon icon) override {
        messages.push_back({caption, text, icon});
        // Sampled while the message is being shown, because afterwards the window would look
        // restored in either case. Entry n belongs to messages[n]. With no window set the entry is
        // false, so a test that forgets to set it fails instead of passing by accident.
        restoredWhenShown.push_back(window != nullptr && window->updatesEnabled() &&
                                    QApplication::overrideCursor() == nullptr);
    }
    // No is the answer that lets nothing go ahead, so a question a test did not expect leaves its
    // files as they were.
    Answer ask(const std::string&, const std::string&) override { return Answer::No; }
    // Borrowed, not owned. It can be set only after the window is made, since the window takes the
    // prompter through its services; a test with two windows points it at the second one in turn.
    QWidget* window = nullptr;
    std::vector<quillfen::test::ShownMessage> messages;
    std::vector<bool> restoredWhenShown;
};

// The real reading, counting each directory's listings.
class WatchingReader final : public quillfen::test::WholeReadsOnly {
public:
    std::error_code list(const std::string& directory,
                         const std::function<bool(std::string_view)>& wanted,
                         const std::function<void(const DirectoryEntry&)>& found) override {
        {
            // The lock covers the counting and nothing more. It is released before the real
            // listing starts, so the two threads of a comparison still read their directories side
            // by side as they would without this class.
            const std::lock_guard<std::mutex> lock(mutex_);
            ++listed_[directory];
        }
        return systemDirectoryReader().list(directory, wanted, found);
    }
    std::error_code identify(const std::string& directory, FileIdentity& out) override {
        return systemDirectoryReader().identify(directory, out);
    }
    // Takes the lock too, as a comparison may be counting on another thread. The [] lookup adds a
    // zero for a directory that was not listed yet, which gives 0 as the answer and is why this
    // method can't be const.
    int listed(const std::string& directory) {
        const std::lock_guard<std::mutex> lock(mutex_);
        return listed_[directory];
    }

private:
    // Guards listed_, which is written from the threads that list directories and read from the
    // test's thread.
    std::mutex mutex_;
    std::map<std::string, int> listed_;
};

// The real subdirectory reading, counting how often each directory is opened for it.
class CountingSubdirectories final : public SubdirectoryReader {
public:
    std::unique_ptr<OpenedSubdirectories> open(const std::string& directory,
                                               std::error_code& err) override {
        // Counted before the real open, so an attempt that fails is counted like one that
        // succeeds.
        ++opened[directory];
        return systemSubdirectoryReader().open(directory, err);
    }
    std::map<std::string, int> opened;
};

// Binary mode keeps the bytes as they are on disk, including the "\r\n" the export test splits on.
// A file that can't be opened gives an empty string and no error; the help test depends on that
// while it polls for a file the browser has not written yet.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The main window's own seams beyond the rig's, made before the window.
struct SaveAndClock {
    // These sit in a base listed before WindowRig because bases are constructed in order: both
    // objects exist when their addresses go to the window, and they are destroyed after it. As
    // members of Rig they would be constructed after the window and gone before it.
    ScriptedSaveDialog save;
    FixedClock clock;
};

// One window with its seams, as the start-up makes it.
struct Rig : SaveAndClock, quillfen::test::WindowRig<> {
    explicit Rig(const TempDir& fixture, bool systemLocale = false)
        : WindowRig(fixture, seams(save, clock, systemLocale)) {}
    // With systemLocale, the command line's formats, for comparing with it.
    static quillfen::test::RigSeams seams(SaveDialog& save, Clock& clock, bool systemLocale) {
        // Static because it runs while the WindowRig base is still being initialised, when there
        // is no Rig object to use yet. It stores the addresses of the save dialog and the clock,
        // so both must outlive the window.
        quillfen::test::RigSeams s;
        s.services.saveDialog = &save;
        s.services.clock = &clock;
        s.unreadableVolumes = {kUnreadableVolume};
        s.systemLocale = systemLocale;
        return s;
    }
    // Both lists opened, then F5 once the window is active; false when it never became so.
    bool openAndCompare(const std::string& left, const std::string& right) {
        // True means that F5 was pressed in an active window, not that the comparison succeeded;
        // the caller checks the grids or the messages for that. The directories are opened first
        // because F5 compares what the two lists show at that moment.
        openBoth(left, right);
        if (!active())
            return false;
        press(Qt::Key_F5);
        return true;
    }
};

} // namespace

// Qt Test calls the private slots in the order of declaration, initTestCase before the tests. The
// tests make their own directories and windows and share just desktop_. One trace stays in that
// desktop: the browser registered by helpFileMissingAndOpened is still there for the tests after
// it.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void layoutArithmetic();
    void windowPlacement();
    void menuTable();
    void compareFillsGridsAndTotals();
    void sameDirectoryRefusalChangesNothing();
    void filterChangeRereadsBothDirectories();
    void historiesAfterElevenComparisons();
    void scrollBarCoversTheRowsShown();
    void upOneLevelAndBackspace();
    void unreadableVolumeIsReportedAndSelectorReset();
    void exportWritesTheCommandLinesBytes();
    void exportFailureAndCancel();
    void uncaughtErrorIsShownAndWindowRestored();
    void namesAreNeverMarkup();
    void aboutBox();
    void helpFileMissingAndOpened();
    void millionRowsOpenAtOnce();
    void unreadableDirectoryIsReportedAfterTheRun();
    void startingDirectoriesShowAlike();
    void prefetchServesTheFirstListingOnly();
    void prefetchServesBothSidesAskingAtOnce();
    void prefetchServesEveryEntryAsRead();
    void compareAgainKeepsTheRowsAndClearsTheMarks();
    void startingWithTwoDirectoriesReadsEachOnce();
    void programComparesItsTwoArguments();

private:
    // A pointer, so that the desktop is made in initTestCase and not together with the test
    // object, and then lasts until the whole run is over.
    std::unique_ptr<quillfen::test::TestDesktop> desktop_;
};

void MainWindowTest::initTestCase() {
    // A desktop of the test's own, before anything asks GIO for applications.
    desktop_ = std::make_unique<quillfen::test::TestDesktop>();
}

void MainWindowTest::layoutArithmetic() {
    // At 792 pixels half the width is 396. A grid is that half less 12, so 384; the right grid
    // begins at 396 + 12 = 408 and ends at 408 + 384 = 792. The 24 pixels between the grids hold
    // the shared scroll bar, which takes 22 of them from 386 on.
    const MainLayout l = FormResizeLayout(792, kDesignClientHeight);
    QCOMPARE(l.grdFiles.left(), QRect(0, 216, 384, 255));
    QCOMPARE(l.scrollBar1, QRect(386, 216, 22, 255));        // 386 to 408
    QCOMPARE(l.grdFiles.right(), QRect(408, 216, 384, 255)); // 408 to 792
    QCOMPARE(l.dir.left().width(), 360);
    QCOMPARE(l.dir.right().width(), 359);
    QCOMPARE(l.drive.left().width(), 360);
    QCOMPARE(l.drive.right(), QRect(408, 166, 359, 22));
    // The button that goes up one level stands one pixel beyond its list. The right list is a
    // pixel narrower than the left one, so the two sums differ: 360 + 1 = 361 and 408 + 359 + 1 =
    // 768.
    QCOMPARE(l.btnUpLevel.left().left(), 361);
    QCOMPARE(l.btnUpLevel.right().left(), 408 + 359 + 1);
    QCOMPARE(l.pnlStat.left(), QRect(1, 472, 384, 23));
    QCOMPARE(l.pnlStat.right(), QRect(409, 472, 384, 23));
    QCOMPARE(l.cboDir.right(), QRect(408, 190, 384, 24));
    // In the order of the shown columns: check box, name, size, date, time, attributes. They add
    // up to 382, two less than the grid's width of 384.
    const std::array<int, 6> widths{19, 119, 69, 61, 76, 38};
    QVERIFY(l.columnWidths.left() == widths && l.columnWidths.right() == widths);

    // One more pixel leaves the rightmost column empty.
    const MainLayout odd = FormResizeLayout(793, kDesignClientHeight);
    // Halving is integer division: 793 / 2 is 396, the same as for 792. Both right-hand rectangles
    // are therefore equal to those of the narrower window.
    QCOMPARE(odd.grdFiles.right(), l.grdFiles.right());
    QCOMPARE(odd.pnlStat.right(), l.pnlStat.right());

    // The real window follows it, dragged column widths included.
    TempDir fixture;
    Rig rig(fixture);
    // The width is changed before the resize so that the check on columnWidth(colName) below means
    // something: it passes only if resizing puts the computed width back over the dragged one.
    rig.w->grdFiles1->setColumnWidth(colName, 200);
    rig.w->resize(1001, rig.w->height() + 40);
    // Waits, since the new geometry may reach the window only through the event loop. The expected
    // width is the same sum as above: 1001 / 2 is 500, less 12 is 488.
    QTRY_COMPARE(rig.w->grdFiles1->width(), 1001 / 2 - 12);
    // FormResizeLayout takes a height that includes the status bar, while the central widget ends
    // above it. Without adding kStatusBarHeight back, the expected rectangles would be too short.
    const MainLayout big = FormResizeLayout(rig.w->centralWidget()->width(),
                                            rig.w->centralWidget()->height() + kStatusBarHeight);
    QCOMPARE(rig.w->grdFiles2->geometry(), big.grdFiles.right());
    QCOMPARE(rig.w->ScrollBar1->geometry(), big.scrollBar1);
    QCOMPARE(rig.w->pnlStat1->geometry(), big.pnlStat.left());
    QCOMPARE(rig.w->Dir2->geometry(), big.dir.right());
    QCOMPARE(rig.w->btnUpLevel2->geometry(), big.btnUpLevel.right());
    QCOMPARE(rig.w->grdFiles1->columnWidth(colName), big.columnWidths.left()[colName]);
    QCOMPARE(rig.w->cmdPrint->geometry(), QRect(355, 1, 70, 58)); // the top strip stays
}

void MainWindowTest::windowPlacement() {
    const QSize frame(800, 567);
    // The frame is centred, rounding down: (1024 - 800) / 2 = 112 and (768 - 567) / 2 = 100. On a
    // screen 600 high it goes to the top instead, although centring would give 16; at 601 it is
    // centred again, at 17. With a panel the work area counts: 24 + (744 - 567) / 2 = 112. In the
    // last case centring would give -80 and 7, and both are raised to the work area's corner, 0
    // and 40.
    const struct {
        QRect screen, workArea;
        QPoint frameAt;
    } cases[] = {
        {{0, 0, 1024, 768}, {0, 0, 1024, 768}, {112, 100}},
        {{0, 0, 800, 600}, {0, 0, 800, 600}, {0, 0}},
        {{0, 0, 1024, 600}, {0, 0, 1024, 600}, {112, 0}},
        {{0, 0, 1024, 601}, {0, 0, 1024, 601}, {112, 17}},
        // A panel along the top: the title bar goes below it.
        {{0, 0, 1024, 600}, {0, 24, 1024, 576}, {112, 24}},
        {{0, 0, 1024, 768}, {0, 24, 1024, 744}, {112, 112}},
        // A second screen to the right of the first.
        {{1024, 0, 1024, 768}, {1024, 0, 1024, 768}, {1136, 100}},
        // A work area smaller than the window keeps its top left corner on the screen.
        {{0, 0, 640, 610}, {0, 40, 640, 500}, {0, 40}},
    };
    for (const auto& c : cases)
        QCOMPARE(windowPosition(c.screen, c.workArea, frame), c.frameAt);
}

void MainWindowTest::menuTable() {
    struct Item {
        const char* menu;
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    // As the user sees them: every caption with its access letter, every key.
    static const Item kItems[] = {
        {"&File", "Compare1", "&Compare", "F5"},
        {"&File", "Print1", "&Print", "Ctrl+P"},
        {"&File", "ExporttoCSVFile1", "&Export to CSV File", ""},
        {"&File", "Preferences1", "Pre&ferences", ""},
        {"&File", "Exit1", "E&xit", ""},
        {"&Actions", "Copy1", "&Copy", "Ctrl+F8"},
        {"&Actions", "Move1", "&Move", "Ctrl+F7"},
        {"&Actions", "Delete1", "&Delete", "Ctrl+Del"},
        {"&Actions", "CopyAnywhere1", "Co&py Anywhere", ""},
        {"&Actions", "MoveAnywhere1", "Mo&ve Anywhere", ""},
        {"&Actions", "Synchronize1", "&Synchronize", ""},
        {"&Actions", "SwapSides1", "S&wap Sides", "Ctrl+W"},
        {"&Actions", "Undo1", "&Undo Last Operation", "Ctrl+Z"},
        {"&Selections", "SelectAll1", "Select &All", "Ctrl+A"},
        {"&Selections", "UnselectAll1", "&Unselect All", "Ctrl+U"},
        {"&Selections", "ReverseSelection1", "&Reverse Selection", "Ctrl+R"},
        {"&Selections", "SelectMatching1", "Select &Matching File Names", ""},
        {"&Selections", "SelectDifferent1", "Select &Different File Names", ""},
        {"&Selections", "SelectDifferentSize1", "Select Different &Size", ""},
        {"&Selections", "SelectDifferentDateTime1", "Select Different &Date/Time", ""},
        {"&Selections", "SelectNewer1", "Select &Newer", ""},
        {"&Selections", "SelectOlder1", "Select &Older", ""},
        {"&Options", "heading", "Time Tolerance", ""}, // the three choices below it
        {"&Options", "ToleranceExact1", "&Exact", ""},
        {"&Options", "ToleranceTwoSeconds1", "Within &2 Seconds", ""},
        {"&Options", "ToleranceHours1", "Ignore Exact &Hour Shifts", ""},
        {"&Options", "CompareContents1", "Compare &Contents", ""},
        {"&Options", "Exclusions1", "E&xclusions...", ""},
        {"&Options", "RefreshAutomatically1", "&Refresh Automatically", ""},
        {"&Options", "KeepReplaced1", "&Keep Replaced Files in Trash", ""},
        {"&Help", "Contents1", "&Contents", "F1"},
        {"&Help", "About1", "&About", ""},
        {"popup", "Open2", "&Open", "Ctrl+O"},
        {"popup", "Copy2", "&Copy", "F8"},
        {"popup", "Move2", "&Move", "F7"},
        {"popup", "Delete2", "&Delete", "Del"},
        {"popup", "Rename2", "&Rename", "F2"},
        {"popup", "VersionInfo1", "&Version Info", "Ctrl+I"},
        {"popup", "CRCCheck1", "Chec&k Content", "Ctrl+K"},
        {"popup", "CompareFiles1", "Compare &Files", "Ctrl+D"},
    };
    TempDir fixture;
    Rig rig(fixture);
    QStringList seen;
    // Adds a line to `seen` for each command and for each separator that carries a text, which is
    // a heading. Plain separators have nothing to compare as text, so they are counted and
    // returned. Because the lines are appended in menu order, the comparison with the table checks
    // the order of the items as well.
    const auto collect = [&](const QString& menu, QMenu* m) {
        int separators = 0;
        for (QAction* a : m->actions()) {
            if (a->isSeparator() && !a->text().isEmpty())
                seen << menu + "|heading|" + a->text() + "|";
            else if (a->isSeparator())
                ++separators;
            else
                seen << menu + "|" + a->objectName() + "|" + a->text() + "|" +
                            a->shortcut().toString(QKeySequence::PortableText);
        }
        return separators;
    };
    QStringList menus;
    std::vector<int> separators;
    for (QAction* top : rig.w->menuBar()->actions()) {
        menus << top->text();
        separators.push_back(collect(top->text(), top->menu()));
    }
    // The popup menu hangs on no menu bar entry, so it is collected by itself. It comes last to
    // match the end of the table and the sixth separator count below.
    separators.push_back(collect("popup", rig.w->mnuPopup));
    QStringList expected;
    for (const Item& i : kItems)
        expected << QString("%1|%2|%3|%4").arg(i.menu, i.name, i.caption, i.shortcut);
    QCOMPARE(seen, expected);
    QCOMPARE(menus, QStringList({"&File", "&Actions", "&Selections", "&Options", "&Help"}));
    QCOMPARE(separators, std::vector<int>({2, 4, 1, 3, 1, 1}));

    // The commands that exist are enabled (the others come with their operations); the
    // toolbar mirrors its menu twins.
    QStringList enabled;
    // The null test is for a row like "heading", whose name belongs to no command.
    for (const Item& i : kItems)
        if (const QAction* a = rig.w->menuItem(i.name); a != nullptr && a->isEnabled())
            enabled << i.name;
    // Asks that these names are among the enabled ones, not that they are the only ones, so a
    // further command becoming enabled does not break the test. Undo1 is checked separately,
    // because it has to be disabled while there is nothing to undo.
    for (const char* name :
         {"Compare1", "Print1", "ExporttoCSVFile1", "Exit1", "Contents1", "About1", "SelectAll1",
          "UnselectAll1", "ReverseSelection1", "SelectMatching1", "SelectDifferent1",
          "SelectDifferentSize1", "SelectDifferentDateTime1", "SelectNewer1", "SelectOlder1"})
        QVERIFY2(enabled.contains(name), name);
    QVERIFY2(!enabled.contains("Undo1"), "nothing to undo yet");
    QVERIFY(rig.w->menuItem("KeepReplaced1")->isChecked());
    const std::pair<QToolButton*, const char*> buttons[] = {
        {rig.w->cmdCompare, "Compare"}, {rig.w->cmdCopy, "Copy"},   {rig.w->cmdMove, "Move"},
        {rig.w->cmdDelete, "Delete"},   {rig.w->cmdSynch, "Synch"}, {rig.w->cmdPrint, "Print"}};
    // Buttons are 70 wide and placed every 71 pixels, which leaves one pixel between neighbours.
    // Print, at index 5, starts at 5 * 71 = 355, the position layoutArithmetic finds unchanged
    // after a resize.
    int index = 0;
    for (const auto& [button, caption] : buttons) {
        QCOMPARE(button->text(), QString(caption));
        QCOMPARE(button->geometry(), QRect(index++ * 71, 1, 70, 58));
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(!button->icon().isNull());
    }
    QVERIFY(rig.w->cmdCompare->isEnabled());
    QVERIFY(rig.w->cmdCopy->isEnabled() && rig.w->cmdPrint->isEnabled());
    QCOMPARE(rig.w->btnUpLevel1->toolTip(), QString("Up One Level"));
    QCOMPARE(rig.w->btnUpLevel2->toolTip(), QString("Up One Level"));
    QCOMPARE(rig.w->grpDisplay->title(), QString("  Display Filter  "));
    QCOMPARE(rig.w->grpFilespec->title(), QString("  File Specifications  "));
    QCOMPARE(rig.w->windowTitle(), QString("Quillfen"));
}

void MainWindowTest::compareFillsGridsAndTotals() {
    TempDir fixture;
    const std::string left = fixture.dir("left"), right = fixture.dir("right");
    const auto t = quillfen::test::localTime(1998, 12, 31, 21, 5, 8);
    const auto t2 = quillfen::test::localTime(2001, 2, 3, 4, 5, 6);
    // The files are chosen for the totals and the pairing. Left: 1234 + 2 + 0 + 2 = 1238 bytes in
    // four files; right: 3 + 1 = 4 bytes in two. B.TXT and b.txt differ in case alone and have to
    // share a row. The mode 0444 and the leading dot produce the "r" and "h" attributes.
    fixture.file("left/a.txt", std::string(1234, 'a'), t);
    fixture.file("left/B.TXT", "bb", t);
    fixture.file("left/c.txt", "", t2, 0444);
    fixture.file("left/.hid", "hh", t);
    fixture.file("right/b.txt", "bbb", t2);
    fixture.file("right/d.txt", "d", t);
    Rig rig(fixture);
    rig.open(Side::Left, left);
    rig.open(Side::Right, right);
    QVERIFY(rig.active());
    // Before the first comparison: one blank row, no check boxes.
    QCOMPARE(rig.rows(), 1);
    QVERIFY(
        !rig.w->grids[Side::Left]->model()->index(0, colCheck).data(Qt::CheckStateRole).isValid());

    rig.press(Qt::Key_F5);

    // Five rows for six files, because B.TXT and b.txt are one pair. A name found on one side only
    // has a blank cell opposite, which keeps the two grids the same length and a pair on one row.
    QCOMPARE(rig.names(Side::Left), QStringList({".hid", "a.txt", "B.TXT", "c.txt", ""}));
    QCOMPARE(rig.names(Side::Right), QStringList({"", "", "b.txt", "", "d.txt"}));
    const QStringList aRow{rig.cell(Side::Left, 1, colSize), rig.cell(Side::Left, 1, colDate),
                           rig.cell(Side::Left, 1, colTime), rig.cell(Side::Left, 1, colAttr)};
    QCOMPARE(aRow, QStringList({"1,234", "12/31/98", "9:05:08pm", ""}));
    QCOMPARE(rig.cell(Side::Left, 0, colAttr), QString("h"));
    QCOMPARE(rig.cell(Side::Left, 3, colAttr), QString("r"));
    QCOMPARE(rig.cell(Side::Left, 3, colTime), QString("4:05:06am"));
    // The date key is the time written from year down to second in fixed-width digits, here
    // 2001-02-03 04:05:06. Keys compared as text therefore sort in order of time, which the shown
    // form "12/31/98" would not.
    QCOMPARE(rig.cell(Side::Right, 2, colDateKey), QString("20010203040506"));
    // Blank cells have an unchecked box too, not just those with a file: on the right, rows 0, 1
    // and 3 are blank. Before the first comparison the same role gave no valid value.
    for (int r = 0; r < rig.rows(); ++r)
        QCOMPARE(rig.w->grids[Side::Right]->model()->index(r, colCheck).data(Qt::CheckStateRole),
                 QVariant(Qt::Unchecked));
    QCOMPARE(rig.w->pnlStat1->text(),
             QString(" 4 files; 1,238 bytes;  Selected: 0 files; 0 bytes"));
    QCOMPARE(rig.w->pnlStat2->text(), QString(" 2 files; 4 bytes;  Selected: 0 files; 0 bytes"));
    QCOMPARE(rig.w->cboDir1->currentText(), QString::fromStdString(left));
    QCOMPARE(rig.w->cboDir2->currentText(), QString::fromStdString(right));
    QCOMPARE(rig.w->cboFilespec->currentText(), QString("*.*"));
    QCOMPARE(rig.w->StatusText->text(), QString());
    QCOMPARE(QApplication::focusWidget(), rig.w->grdFiles1);
    QCOMPARE(rig.w->ScrollBar1->maximum(), 0); // five rows fit
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(rig.w->updatesEnabled());

    // The view: the six shown columns (the machine-readable ones stay in the listing),
    // 20-pixel rows.
    FileGrid* g = rig.w->grdFiles1;
    QCOMPARE(g->model()->columnCount(), 6);
    QCOMPARE(g->rowHeight(2), 20);
    QCOMPARE(g->model()->headerData(colName, Qt::Horizontal).toString(), QString("File Name"));
    QCOMPARE(g->model()->headerData(colAttr, Qt::Horizontal).toString(), QString("Attr"));
    QCOMPARE(g->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(g->showGrid());

    // The Compare button does the same, and the lists show the compared directories.
    rig.open(Side::Left, fixture.path());
    // The left list now shows the fixture's top directory, which holds subdirectories but no
    // files, so the left grid is blank in both rows. A click returns before the comparison has
    // ended, hence the wait with compared().
    QTest::mouseClick(rig.w->cmdCompare, Qt::LeftButton);
    QVERIFY(rig.compared());
    QCOMPARE(rig.names(Side::Left), QStringList({"", ""}));
    QCOMPARE(rig.names(Side::Right), QStringList({"b.txt", "d.txt"}));
    QCOMPARE(rig.w->cboDir1->count(), 2);
    QCOMPARE(rig.w->cboDir1->currentText(), QString::fromStdString(fixture.path()));
}

void MainWindowTest::sameDirectoryRefusalChangesNothing() {
    TempDir fixture;
    const std::string left = fixture.dir("left"), right = fixture.dir("right");
    fixture.file("left/a.txt", "a");
    fixture.file("right/b.txt", "b");
    Rig rig(fixture);
    QVERIFY(rig.openAndCompare(left, right));
    QCOMPARE(rig.rows(), 2);

    // By another name for the same directory: a link.
    const std::string alias = fixture.link("alias", left);
    // The two paths differ as text, so comparing strings would let this pair through. The refusal
    // has to come from recognising the directory itself behind both names.
    rig.open(Side::Right, alias);
    // A text of the test's own in the status line: if the refused comparison wrote or cleared the
    // status, it would be gone at the end.
    rig.w->setStatusText("kept");
    rig.press(Qt::Key_F5);
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    QCOMPARE(rig.prompter.messages[0].caption, std::string("Error"));
    QCOMPARE(rig.prompter.messages[0].text,
             std::string("You cannot select the same directory on both sides"));
    QVERIFY(rig.prompter.messages[0].icon == MessageIcon::Warning);
    QCOMPARE(rig.names(Side::Right), QStringList({"", "b.txt"}));
    // The refused directory must not enter the history. The box still holds just the one entry of
    // the earlier comparison, although the list beside it shows the alias by now.
    QCOMPARE(rig.w->cboDir2->count(), 1);
    QCOMPARE(rig.w->cboDir2->currentText(), QString::fromStdString(right));
    QCOMPARE(rig.w->StatusText->text(), QString("kept"));
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void MainWindowTest::filterChangeRereadsBothDirectories() {
    TempDir fixture;
    const std::string left = fixture.dir("left"), right = fixture.dir("right");
    fixture.file("left/a.txt", "aaaa");
    fixture.file("left/b.txt", "bb");
    fixture.file("left/c.txt", "c");
    fixture.file("right/b.txt", "bb");
    fixture.file("right/c.txt", "c");
    Rig rig(fixture);
    QVERIFY(rig.openAndCompare(left, right));
    QCOMPARE(rig.names(Side::Left), QStringList({"a.txt", "b.txt", "c.txt"}));

    // Changed on disk after the comparison: only a new run can see it.
    fixture.file("right/a.txt", "a");
    fixture.file("right/c.txt", "cc");
    for (int i = 0; i < 3; ++i) {      // down to "Different Size", one run per step
        rig.w->cboDisplay->setFocus(); // each run hands the focus to grdFiles1
        rig.press(Qt::Key_Down);
    }
    QCOMPARE(rig.w->cboDisplay->currentText(), QString("Different Size"));
    QCOMPARE(rig.names(Side::Left), QStringList({"a.txt", "c.txt"}));
    QCOMPARE(rig.names(Side::Right), QStringList({"a.txt", "c.txt"}));
    QCOMPARE(rig.w->pnlStat2->text(), QString(" 2 files; 3 bytes;  Selected: 0 files; 0 bytes"));
    QCOMPARE(QApplication::focusWidget(), rig.w->grdFiles1);

    // A filter that keeps nothing leaves one blank row on both sides.
    rig.w->cboDisplay->setCurrentIndex(2); // "Different File Names"
    QVERIFY(rig.compared());
    rig.w->cboDisplay->setCurrentIndex(6); // "Right Side Newer"
    QVERIFY(rig.compared());
    QCOMPARE(rig.names(Side::Left), QStringList({""}));
    QCOMPARE(rig.names(Side::Right), QStringList({""}));
    QVERIFY(rig.prompter.messages.empty());
}

void MainWindowTest::historiesAfterElevenComparisons() {
    TempDir fixture;
    const std::string right = fixture.dir("right");
    std::vector<std::string> dirs;
    // One directory more than a history keeps. After the loop d0 has dropped out and ten entries
    // remain, d10 on top and d1 at the bottom.
    for (int i = 0; i < 11; ++i)
        dirs.push_back(fixture.dir("d" + std::to_string(i)));
    Rig rig(fixture);
    rig.open(Side::Right, right);
    QVERIFY(rig.active());
    rig.w->cboFilespec->setEditText("*.txt");
    for (const std::string& d : dirs) {
        rig.open(Side::Left, d);
        rig.press(Qt::Key_F5);
    }
    const auto items = [](QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    };
    QStringList expected;
    for (int i = 10; i >= 1; --i)
        expected << QString::fromStdString(dirs[std::size_t(i)]);
    QCOMPARE(items(rig.w->cboDir1), expected);
    QCOMPARE(items(rig.w->cboDir2), QStringList({QString::fromStdString(right)}));
    QCOMPARE(items(rig.w->cboFilespec), QStringList({"*.txt"}));

    // Again a directory of the full list: the oldest goes before the duplicate does, so
    // nine entries are left, that one on top.
    rig.open(Side::Left, dirs[5]);
    // The list was d10 down to d1. Making room first drops d1, then the old d5 is removed, which
    // leaves eight, and d5 goes on top: d5, d10, d9, d8, d7, d6, d4, d3, d2. That is why the count
    // is 9 and the last entry, at index 8, is d2.
    rig.press(Qt::Key_F5);
    QCOMPARE(rig.w->cboDir1->count(), 9);
    QCOMPARE(rig.w->cboDir1->itemText(0), QString::fromStdString(dirs[5]));
    QCOMPARE(rig.w->cboDir1->itemText(1), QString::fromStdString(dirs[10]));
    QCOMPARE(rig.w->cboDir1->itemText(8), QString::fromStdString(dirs[2]));

    // Choosing a recent entry opens it in the list and nothing else.
    rig.w->cboDir1->setFocus();
    // From the top entry d5 the key moves to d10. The choice opens the directory in the list but
    // does not reorder the history; the order changes with a comparison.
    rig.press(Qt::Key_Down);
    QCOMPARE(rig.w->Dir1->directory(), dirs[10]);
    QCOMPARE(rig.w->workspace().side(Side::Left).highlighted, dirs[10]);
    QCOMPARE(rig.w->cboDir1->count(), 9);

    // Empty file patterns are compared as "*.*".
    rig.w->cboFilespec->setEditText("");
    rig.press(Qt::Key_F5);
    QCOMPARE(rig.w->cboFilespec->currentText(), QString("*.*"));
    QCOMPARE(rig.w->cboFilespec->count(), 2);
}

void MainWindowTest::scrollBarCoversTheRowsShown() {
    TempDir fixture;
    const std::string left = fixture.dir("left"), right = fixture.dir("right");
    for (int i = 0; i < 500; ++i) {
        // Starting at 1000 gives every name the same length, so the order of the names is the
        // order of the numbers and row n holds file n.
        const std::string name = "f" + std::to_string(1000 + i);
        fixture.file("left/" + name, "x");
        // The right file is a byte longer where i leaves 7 on division by 200, that is for 7, 207
        // and 407. These are the rows f1007, f1207 and f1407 that the size filter leaves at the
        // end.
        fixture.file("right/" + name, i % 200 == 7 ? "yy" : "x");
    }
    Rig rig(fixture);
    QVERIFY(rig.openAndCompare(left, right));
    FileGrid* g1 = rig.w->grdFiles1;
    const int fit = g1->fullyVisibleRows();
    // Rows are 20 pixels high and the integer division drops a row that is partly cut off. With
    // the bar's maximum at 500 - fit, the last row can be brought fully into view and no empty
    // space follows it.
    QCOMPARE(fit, g1->viewport()->height() / 20);
    QCOMPARE(rig.w->ScrollBar1->maximum(), 500 - fit);
    QCOMPARE(rig.w->ScrollBar1->pageStep(), 5);
    QCOMPARE(rig.w->ScrollBar1->value(), 0);

    // The shared scroll bar moves both grids; a grid scrolled by its keys moves the bar.
    rig.w->ScrollBar1->setValue(123);
    QCOMPARE(g1->topRow(), 123);
    QCOMPARE(rig.w->grdFiles2->topRow(), 123);
    g1->setFocus();
    // Goes to the last row, so the grid scrolls itself and the bar has to follow. The other grid
    // must then follow the bar, or the pairs would no longer stand side by side.
    rig.press(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(rig.w->ScrollBar1->value(), 500 - fit);
    QCOMPARE(rig.w->grdFiles2->topRow(), 500 - fit);

    // A filter that leaves three rows of five hundred: nothing left to scroll.
    rig.w->cboDisplay->setCurrentIndex(3); // "Different Size"
    QVERIFY(rig.compared());
    QCOMPARE(rig.names(Side::Left), QStringList({"f1007", "f1207", "f1407"}));
    // Before the filter the grid's top row was 500 - fit, far beyond the three rows left. The
    // range has to shrink and the position return to 0, or the grid would point past its end.
    QCOMPARE(rig.w->ScrollBar1->maximum(), 0);
    QCOMPARE(g1->topRow(), 0);
}

void MainWindowTest::upOneLevelAndBackspace() {
    TempDir fixture;
    const std::string a = fixture.dir("a");
    const std::string b = fixture.dir("a/b");
    fixture.dir("a/b/c");
    fixture.dir("a/.hidden");
    fixture.dir("a/Zed");
    Rig rig(fixture);
    rig.open(Side::Left, b);
    QVERIFY(rig.active());

    QTest::mouseClick(rig.w->btnUpLevel1, Qt::LeftButton);
    QCOMPARE(rig.w->Dir1->directory(), a);
    QVERIFY(rig.listed());
    // The chain down to "a", then its subdirectories, hidden ones last.
    QStringList lines;
    // The list starts with the chain of parents, whose length depends on where the temporary
    // directory lies. Only the last four lines are compared for that reason: "a" and its three
    // subdirectories, sorted without regard to case and with the hidden one at the end.
    for (int i = 0; i < rig.w->Dir1->count(); ++i)
        lines << rig.w->Dir1->lineText(i);
    QCOMPARE(lines.mid(lines.size() - 4), QStringList({"a", "b", "Zed", ".hidden"}));
    QCOMPARE(rig.w->Dir1->lineText(rig.w->Dir1->currentLine()), QString("a"));

    // Highlighting a subdirectory opens nothing; Backspace goes to its parent, "a" itself.
    rig.w->Dir1->setFocus();
    rig.press(Qt::Key_Down);
    QCOMPARE(rig.w->Dir1->highlighted(), b);
    QCOMPARE(rig.w->Dir1->directory(), a);
    QCOMPARE(rig.w->workspace().side(Side::Left).highlighted, b);
    // Backspace starts from the highlighted line, not from the open directory. The highlight is on
    // a/b, so its parent "a" is opened, which was open already, and the highlight returns to it.
    // Counted from the open directory, the list would have moved above "a".
    rig.press(Qt::Key_Backspace);
    QCOMPARE(rig.w->Dir1->directory(), a);
    QCOMPARE(rig.w->Dir1->highlighted(), a);

    // Enter opens the highlighted line; a double click does too.
    rig.press(Qt::Key_Down);
    rig.press(Qt::Key_Return);
    QCOMPARE(rig.w->Dir1->directory(), b);
    rig.press(Qt::Key_Backspace);
    QCOMPARE(rig.w->Dir1->directory(), a);
    QVERIFY(rig.listed());
    const int zed = rig.w->Dir1->lineOf(a + "/Zed");
    QCOMPARE(rig.w->Dir1->lineText(zed), QString("Zed"));
    // Taken once and used for both clicks. That works because the single click merely highlights:
    // the list is not read again and its lines stay where they are until the double click.
    const QRect line = rig.w->Dir1->lineRect(zed);
    QTest::mouseClick(rig.w->Dir1->viewport(), Qt::LeftButton, {}, line.center());
    QCOMPARE(rig.w->Dir1->directory(), a); // a click only highlights
    QCOMPARE(rig.w->Dir1->highlighted(), a + "/Zed");
    QTest::mouseDClick(rig.w->Dir1->viewport(), Qt::LeftButton, {}, line.center());
    QCOMPARE(rig.w->Dir1->directory(), a + "/Zed");
    rig.open(Side::Left, a);

    // A list read again shows what changed on disk, even when nothing changed for long.
    const timespec old[2] = {{946684800, 0}, {946684800, 0}};
    QVERIFY(::utimensat(AT_FDCWD, a.c_str(), old, 0) == 0);
    rig.open(Side::Left, a);
    fixture.dir("a/new");
    rig.open(Side::Left, a);
    QCOMPARE(rig.w->Dir1->count(), lines.size() + 1);

    // The root stays the root, on either side.
    rig.open(Side::Right, "/");
    // The root has no parent to go to, so the button has to leave both the directory and its line
    // "/" as they are, without a message.
    QTest::mouseClick(rig.w->btnUpLevel2, Qt::LeftButton);
    QCOMPARE(rig.w->Dir2->directory(), std::string("/"));
    QCOMPARE(rig.w->Dir2->lineText(0), QString("/"));
    QVERIFY(rig.prompter.messages.empty());
}

void MainWindowTest::unreadableVolumeIsReportedAndSelectorReset() {
    TempDir fixture;
    const std::string a = fixture.dir("a");
    Rig rig(fixture);
    rig.open(Side::Left, a);
    QVERIFY(rig.active());
    QCOMPARE(rig.w->Drive1->currentMountPoint(), fixture.path());

    rig.w->Drive1->setFocus();
    // The key selects the volume before it is known that it can't be read. The message must
    // therefore be followed by a step back: the selector returns to the fixture's volume and the
    // list keeps directory "a".
    rig.press(Qt::Key_Down); // the medium that cannot be read
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    QCOMPARE(rig.prompter.messages[0].caption, std::string("Error"));
    QCOMPARE(rig.prompter.messages[0].text, std::string("Error reading drive /media/usb"));
    QVERIFY(rig.prompter.messages[0].icon == MessageIcon::Stop);
    QCOMPARE(rig.w->Drive1->currentMountPoint(), fixture.path());
    QCOMPARE(rig.w->Dir1->directory(), a);

    // A volume that reads opens its mount point; the other side is untouched.
    rig.w->Drive1->setCurrentIndex(2);
    rig.press(Qt::Key_Up);
    rig.press(Qt::Key_Up);
    QCOMPARE(rig.w->Drive1->currentMountPoint(), std::string("/"));
    QCOMPARE(rig.w->Dir1->directory(), std::string("/"));
    QCOMPARE(rig.w->Dir2->directory(), fixture.path());
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
}

void MainWindowTest::exportWritesTheCommandLinesBytes() {
    TempDir fixture;
    const std::string left = fixture.dir("left"), right = fixture.dir("right");
    const auto t = quillfen::test::localTime(1998, 6, 1, 9, 0, 0);
    fixture.file("left/Data.dat", std::string(4096, 'd'), t);
    // 86400 seconds make the right copy exactly a day newer at equal size; the Report files differ
    // in both time and size. The rows of the report thus cover more than one outcome, besides a
    // file that exists on the left alone.
    fixture.file("right/Data.dat", std::string(4096, 'd'), t + 86400);
    fixture.file("left/Notes.txt", std::string(512, 'n'), t);
    fixture.file("left/Report, final.doc", std::string(20480, 'r'), t + 10 * 86400);
    fixture.file("right/Report, final.doc", std::string(18944, 'r'), t);
    // The second argument gives the window the system's formats. runCsvCommand uses those too, and
    // with other formats the rows of the two files could differ in dates and numbers.
    Rig rig(fixture, true);
    QVERIFY(rig.openAndCompare(left, right));

    const std::string out = fixture / "report.csv";
    rig.save.answers = {out};
    rig.w->menuItem("ExporttoCSVFile1")->trigger();
    QCOMPARE(rig.w->StatusText->text(), QString::fromStdString("Export to " + out + " completed"));
    rig.w->setStatusText("Export to " + std::string(3000, 'x') + " completed");
    // Lets pending layout work finish, so that the size hint read next takes the long text into
    // account.
    QApplication::processEvents();
    QVERIFY(rig.w->minimumSizeHint().width() < 800); // a long name never widens the window

    // The command line on the same directories writes the same rows and totals.
    CommandLine cl;
    cl.mode = CommandLine::Mode::Csv;
    cl.csvFile = fixture / "cli.csv";
    cl.directories = {left, right};
    // This call returns 1, not 0, when the report has been written; the file it made is read on
    // the next line.
    QCOMPARE(runCsvCommand(cl), 1);
    const std::string mine = readFile(out), theirs = readFile(cl.csvFile);
    // The first line ends with a date and is compared apart from the rest: the window takes the
    // date from FixedClock, the command line from today. From the first "\r\n" onward the two
    // files have to agree byte for byte.
    const std::size_t eol = mine.find("\r\n");
    const std::string today =
        todayText(FixedClock().nowSeconds(), deriveDisplayFormats(systemLocaleSource().formats()));
    QCOMPARE(mine.substr(0, eol), "File Specs: *.*,,Filter: All Files,," + today);
    // The command line dates its report today and formats by the system locale.
    QCOMPARE(mine.substr(eol), theirs.substr(theirs.find("\r\n")));
    // A name that contains a comma has to be in quotes, or it would be read as two fields and
    // shift the columns after it.
    QVERIFY(mine.find("\"Report, final.doc\",20480,") != std::string::npos);
}

void MainWindowTest::exportFailureAndCancel() {
    TempDir fixture;
    const std::string left = fixture.dir("left"), right = fixture.dir("right");
    fixture.file("left/a.txt", "a");
    const std::string plain = fixture.file("plain", "keep");
    Rig rig(fixture);
    QVERIFY(rig.openAndCompare(left, right));

    rig.w->setStatusText("before");
    // The dialog is shown and cancelled. The count of 1 proves that the command got as far as
    // asking, so the unchanged status text is due to the cancelling.
    rig.save.answers = {std::nullopt};
    rig.w->menuItem("ExporttoCSVFile1")->trigger();
    QCOMPARE(rig.save.shown, 1);
    QCOMPARE(rig.w->StatusText->text(), QString("before")); // cancelled: nothing happens

    // The path treats a regular file as a directory, so creating the report fails whatever rights
    // the test runs with. Taking away permissions instead would not stop a run as root.
    rig.save.answers = {plain + "/under-a-file.csv"};
    rig.w->menuItem("ExporttoCSVFile1")->trigger();
    QCOMPARE(rig.w->StatusText->text(), QString("Error exporting to file"));
    QCOMPARE(readFile(plain), std::string("keep"));
    // A failed export is told in the status line alone; no message box may appear as well.
    QVERIFY(rig.prompter.messages.empty());
}

void MainWindowTest::uncaughtErrorIsShownAndWindowRestored() {
    TempDir fixture;
    const std::string left = fixture.dir("left"), right = fixture.dir("right");
    const std::string gone = fixture.dir("gone");
    fixture.file("left/a.txt", "a");
    Rig rig(fixture);
    QVERIFY(rig.openAndCompare(left, right));
    QCOMPARE(rig.rows(), 1);

    rig.open(Side::Left, gone);
    // Removed after the list has opened it, so the window still names the directory when F5 asks
    // for it, and the error arises inside the comparison.
    QVERIFY(::rmdir(gone.c_str()) == 0);
    rig.press(Qt::Key_F5);
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    QCOMPARE(rig.prompter.messages[0].caption, std::string("Error"));
    // rfind with position 0 matches at the beginning only, which makes it a "starts with". The
    // system's own wording of the reason follows this text and is left out of the check.
    QVERIFY(rig.prompter.messages[0].text.rfind("Unable to open directory " + gone, 0) == 0);
    QVERIFY(rig.prompter.messages[0].icon == MessageIcon::Stop);
    // An error that leaves the comparison early must still give back the normal cursor and turn
    // drawing on again. Otherwise the window would stay frozen behind the message. The grids keep
    // the rows of the last comparison that succeeded.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(rig.w->updatesEnabled());
    QCOMPARE(rig.names(Side::Left), QStringList({"a.txt"}));

    // The same for a recent directory that no longer exists; the list stays where it is.
    rig.open(Side::Left, right);
    rig.w->cboDir1->setCurrentIndex(0);
    QVERIFY(::rmdir(right.c_str()) == 0);
    rig.w->cboDir2->setFocus();
    // The box has a single entry, so no key could choose another one, and setCurrentIndex does not
    // send `activated`. Invoking the signal by name acts as a user's choice of entry 0.
    QMetaObject::invokeMethod(rig.w->cboDir2, "activated", Q_ARG(int, 0));
    QCOMPARE(rig.prompter.messages.size(), std::size_t(2));
    QVERIFY(rig.prompter.messages[1].text.rfind("Unable to open directory " + right, 0) == 0);
    QCOMPARE(rig.w->Dir2->directory(), right);
}

void MainWindowTest::namesAreNeverMarkup() {
    TempDir fixture;
    const std::string left = fixture.dir("left"), right = fixture.dir("right");
    fixture.file("left/<b>bold&amp;.txt", "x");
    fixture.file("left/bad\xff\xfename.txt", "y");
    fixture.dir("left/<i>sub");
    // The literal is split because a hexadecimal escape takes every hex digit that follows:
    // written in one piece, the "d" of "dir" would become part of the escape.
    fixture.dir("left/Z\xff"
                "dir");
    Rig rig(fixture);
    QVERIFY(rig.openAndCompare(left, right));
    QCOMPARE(rig.cell(Side::Left, 0, colName), QString("<b>bold&amp;.txt"));
    // The bytes ff and fe can't occur in UTF-8, and each is shown as one U+FFFD. This holds for
    // what is displayed; the directory test below shows that the bytes themselves are kept.
    QCOMPARE(rig.cell(Side::Left, 1, colName), QString("bad\uFFFD\uFFFDname.txt"));
    QVERIFY(rig.listed());
    QCOMPARE(rig.w->Dir1->lineText(rig.w->Dir1->count() - 2), QString("<i>sub"));
    // A directory whose name is not UTF-8 opens by its true bytes.
    QCOMPARE(rig.w->Dir1->lineText(rig.w->Dir1->count() - 1), QString("Z\uFFFDdir"));
    rig.w->Dir1->setFocus();
    rig.press(Qt::Key_End);
    rig.press(Qt::Key_Return);
    QCOMPARE(rig.w->Dir1->directory(), left + "/Z\xff"
                                              "dir");
    QCOMPARE(rig.w->workspace().side(Side::Left).openDirectory, left + "/Z\xff"
                                                                       "dir");
    QCOMPARE(rig.w->StatusText->textFormat(), Qt::PlainText);
    QCOMPARE(rig.w->pnlStat1->textFormat(), Qt::PlainText);

    // The window's own message boxes show such a name as it is.
    QString shownText;
    // The starting values differ from the expected ones on purpose. If the timer's function did
    // not run or stopped early, the comparisons after the message would fail.
    Qt::TextFormat format = Qt::RichText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    // The message box runs its own event loop and returns only when it is closed. The timer is set
    // beforehand and fires inside that loop, where it copies what the box shows and then accepts
    // it so that the test can go on.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        shownText = box->text();
        format = box->textFormat();
        icon = box->icon();
        caption = box->windowTitle();
        box->accept();
    });
    QtPrompter(rig.w).message("Error", "Unable to read <b>bold</b>.txt", MessageIcon::Stop);
    QCOMPARE(shownText, QString("Unable to read <b>bold</b>.txt"));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(caption, QString("Error"));
}

void MainWindowTest::aboutBox() {
    TempDir fixture;
    Rig rig(fixture);
    QVERIFY(rig.active());
    // A failing QVERIFY or QCOMPARE inside the timer's function leaves that function alone, not
    // the test. The flag is set after the last of them, so it also shows whether they were reached
    // at all.
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<TfrmAbout*>(QApplication::activeModalWidget());
        QVERIFY(about != nullptr);
        QCOMPARE(about->windowTitle(), QString("About"));
        // Equal minimum and maximum sizes mean that the user can't resize the box.
        QCOMPARE(about->minimumSize(), about->maximumSize());
        QCOMPARE(about->palette().color(QPalette::Window), QColor(255, 255, 0));
        QCOMPARE(about->lblProduct->text(), QString("Quillfen"));
        QVERIFY(about->lblProduct->font().bold());
        QVERIFY(about->lblProduct->font().pixelSize() > about->lblVersion->font().pixelSize());
        QCOMPARE(about->lblProduct->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QCOMPARE(about->lblVersion->text(), QString("Version 1.1"));
        QVERIFY(about->lblVersion->font().bold());
        QVERIFY(about->cmdOK->isDefault());
        checked = true;
        QTest::keyClick(about, Qt::Key_Return); // the default button closes it
    });
    rig.w->menuItem("About1")->trigger();
    QVERIFY(checked);
    QVERIFY(!rig.forms.frmAbout->isVisible());

    rig.w->menuItem("Exit1")->trigger();
    QVERIFY(!rig.w->isVisible());
}

void MainWindowTest::helpFileMissingAndOpened() {
    TempDir fixture;
    Rig rig(fixture);
    QVERIFY(rig.active());
    rig.press(Qt::Key_F1);
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    QCOMPARE(rig.prompter.messages[0].text,
             "Unable to find the help file " + (fixture / "missing-help.html"));

    // A browser of the test's own, registered for HTML in the test's desktop.
    const std::string marker = fixture / "opened";
    // The script writes its first argument to the marker file, which lets the test see what the
    // browser was asked to open. Mode 0755 is needed because the desktop entry runs the script
    // directly.
    const std::string script = fixture.file(
        "browser.sh", "#!/bin/sh\nprintf '%s' \"$1\" > '" + marker + "'\n", 946684800, 0755);
    const std::string data = std::getenv("XDG_DATA_HOME");
    ::mkdir((data + "/applications").c_str(), 0755);
    // The stream is a temporary, so it is closed at the end of the statement and the entry is
    // complete on disk before F1 looks for an application. The same goes for mimeapps.list below.
    std::ofstream(data + "/applications/quillfen-test-browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test Browser\nExec=" << script
        << " %u\nMimeType=text/html;\n";
    std::ofstream(std::string(std::getenv("XDG_CONFIG_HOME")) + "/mimeapps.list")
        << "[Default Applications]\ntext/html=quillfen-test-browser.desktop\n";

    // A second window, since the first one was made with the path of a help file that is missing.
    // It shares the rig's prompter, so a message count that is still one shows that this F1
    // reported nothing.
    MainServices s;
    s.prompter = &rig.prompter;
    s.volumes = &rig.volumes;
    s.startDirectory = fixture.path();
    s.helpFile = fixture.file("help.html", "<html><body>help</body></html>");
    TfrmMain w(s);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F1);
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    // GIO hands a local file to the application as a path or as a file:// URI.
    QTRY_VERIFY_WITH_TIMEOUT(readFile(marker).find(s.helpFile) != std::string::npos, 10000);
}

void MainWindowTest::millionRowsOpenAtOnce() {
    // A comparison of a million rows: the view asks only for the rows it shows.
    TempDir fixture;
    Rig rig(fixture);
    Workspace& ws = rig.w->workspace();
    constexpr std::size_t kRows = 1'000'000;
    QElapsedTimer timer;
    timer.start();
    // The rows are shared by both sides, so both models have to announce the rebuild before the
    // data changes and end it after the last change. A view asking in between would meet rows that
    // are half filled.
    rig.w->models[Side::Left]->beginRebuild();
    rig.w->models[Side::Right]->beginRebuild();
    SideListing& l = ws.comparison.side(Side::Left);
    // Room for the entries and for their names. A name is "f" and eight digits, nine characters,
    // so twelve for each row is enough and the million additions need not move the storage.
    l.reserve(kRows, kRows * 12);
    ws.comparison.rows.assign(kRows, ComparisonRow{});
    for (std::size_t i = 0; i < kRows; ++i) {
        const std::string name = "f" + std::to_string(10'000'000 + i);
        l.add({name, i, 1, i + 1, 0100644, kNoDosDate});
        // A pair is two positions, left and right, in the listings of the sides. Here row i shows
        // left entry i and nothing on the right, so the right grid has a million blank rows to
        // scroll along.
        ws.comparison.rows[i].entry = {std::int32_t(i), kBlank};
    }
    ws.compared = true;
    rig.w->models[Side::Left]->endRebuild();
    rig.w->models[Side::Right]->endRebuild();
    // Set by hand because no comparison has run that would have done it. The maximum follows the
    // usual rule, the number of rows less those that fit.
    rig.w->ScrollBar1->setRange(0, int(kRows) - rig.w->grdFiles1->fullyVisibleRows());
    rig.w->ScrollBar1->setValue(900'000);
    QCOMPARE(rig.w->grdFiles1->topRow(), 900'000);
    QCOMPARE(rig.w->grdFiles2->topRow(), 900'000);
    rig.w->grdFiles1->viewport()->repaint();
    QCOMPARE(rig.cell(Side::Left, 900'000, colName), QString("f10900000"));
    // The point near the top left corner has to fall in the row the bar was moved to. Its name is
    // checked above: 10,000,000 + 900,000 gives "f10900000".
    QCOMPARE(rig.w->grdFiles1->indexAt(QPoint(5, 5)).row(), 900'000);
    // The time is printed and not checked, so a slow machine does not make the test fail.
    qInfo() << "a million rows built, reset, scrolled and drawn in" << timer.elapsed() << "ms";
}

void MainWindowTest::unreadableDirectoryIsReportedAfterTheRun() {
    TempDir fixture;
    const std::string left = fixture.dir("left"), right = fixture.dir("right");
    fixture.file("left/a.txt", "a");
    fixture.file("right/a.txt", "a");
    fixture.file("right/b.txt", "b");
    FailingReader reader;
    reader.failing = left;
    WitnessPrompter prompter;
    FixtureVolumes volumes(fixture.path(), {kUnreadableVolume});
    UsLocale locale;
    MainServices s;
    s.prompter = &prompter;
    s.reader = &reader;
    s.volumes = &volumes;
    s.locale = &locale;
    s.startDirectory = fixture.path();
    TfrmMain w(s);
    prompter.window = &w;
    w.openSideDirectory(Side::Left, left);
    w.openSideDirectory(Side::Right, right);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F5);
    QVERIFY(quillfen::test::comparisonEnded(w));

    // The run completes, that side is empty, and then the message says why.
    QCOMPARE(prompter.messages.size(), std::size_t(1));
    QCOMPARE(prompter.messages[0].caption, std::string("Error"));
    QCOMPARE(prompter.messages[0].text,
             "Unable to read directory " + left + "\n" +
                 std::make_error_code(std::errc::permission_denied).message());
    QVERIFY(prompter.messages[0].icon == MessageIcon::Warning);
    // The message has to come after the window draws again and the cursor is normal.
    // WitnessPrompter looked at both while the message was being shown, which can't be checked
    // from here any more.
    QVERIFY(prompter.restoredWhenShown[0]);
    const auto name = [&](Side side, int row) {
        return w.grids[side]->model()->index(row, colName).data().toString();
    };
    // The two rows come from the right side alone. The unreadable side counts as empty, with blank
    // cells and zero totals, yet its directory still enters the recent ones.
    QCOMPARE(w.grids[Side::Left]->model()->rowCount(), 2);
    QCOMPARE(name(Side::Left, 0) + name(Side::Left, 1), QString());
    QCOMPARE(name(Side::Right, 0) + "," + name(Side::Right, 1), QString("a.txt,b.txt"));
    QCOMPARE(w.pnlStat1->text(), QString(" 0 files; 0 bytes;  Selected: 0 files; 0 bytes"));
    QCOMPARE(w.cboDir1->currentText(), QString::fromStdString(left));
}

// `quillfen UNREADABLE RIGHT`: the side that could not be opened shows the same directory
// in its list, its recent-directory box and for F5; `quillfen DIR` opens DIR on the left.
void MainWindowTest::startingDirectoriesShowAlike() {
    TempDir fixture;
    const std::string left = fixture.dir("left"), right = fixture.dir("right");
    fixture.dir("right/sub");
    fixture.file("right/a.txt", "a");
    FailingReader reader;
    reader.failing = left;
    FailingSubdirectories subdirectories;
    subdirectories.failing = left;
    WitnessPrompter prompter;
    FixtureVolumes volumes(fixture.path(), {});
    UsLocale locale;
    MainServices s;
    s.prompter = &prompter;
    s.reader = &reader;
    s.subdirectories = &subdirectories;
    s.volumes = &volumes;
    s.locale = &locale;
    s.startDirectory = fixture.path();
    {
        TfrmMain w(s);
        prompter.window = &w;
        w.show();
        // Compares without any key being pressed. The left directory fails to be read, but it can
        // be identified, so the comparison still completes and reports one message.
        w.compareAtStart({left, right});
        QVERIFY(quillfen::test::comparisonEnded(w));
        QCOMPARE(prompter.messages.size(), std::size_t(1));
        QVERIFY(prompter.messages[0].text.starts_with("Unable to read directory " + left));
        QCOMPARE(w.Dir1->directory(), left);
        QCOMPARE(w.Dir1->lineText(w.Dir1->currentLine()), QString("left"));
        QCOMPARE(w.cboDir1->currentText(), QString::fromStdString(left));
        QCOMPARE(w.workspace().side(Side::Left).highlighted, left);
        QCOMPARE(w.Dir2->directory(), right);
        // The subdirectories may arrive after the comparison has ended, so the line is awaited
        // instead of being expected at once.
        QTRY_VERIFY(w.Dir2->lineOf(right + "/sub") >= 0);
        // F5 reads what all three name, and says so again.
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(quillfen::test::comparisonEnded(w));
        QCOMPARE(prompter.messages.size(), std::size_t(2));
        QVERIFY(prompter.messages[1].text.starts_with("Unable to read directory " + left));
        QCOMPARE(w.Dir1->directory(), left);
    }
    prompter.messages.clear();
    // A fresh window on the same services, after the first has been destroyed at the end of its
    // block. The messages were cleared so that the check for none concerns this window only.
    TfrmMain one(s);
    prompter.window = &one;
    one.show();
    one.openAtStart(right);
    QCOMPARE(one.Dir1->directory(), right);
    QCOMPARE(one.workspace().side(Side::Left).highlighted, right);
    // With a single directory nothing is compared: it is opened on the left and the window waits
    // for the user.
    QVERIFY(!one.workspace().compared);
    QVERIFY(prompter.messages.empty());
}

void MainWindowTest::prefetchServesTheFirstListingOnly() {
    TempDir fixture;
    const std::string dir = fixture.dir("d");
    fixture.file("d/a.txt", "aa");
    fixture.file("d/b.log", "b");
    const std::string missing = fixture / "missing";
    PrefetchingReader reader(systemDirectoryReader(), {dir, missing});
    // Lists one directory through the prefetching reader as "name:size" and passes the error out.
    // Sorting is needed because a directory is read in no particular order. The ".txt" filter also
    // shows that `wanted` is applied to prefetched entries: b.log is left out.
    const auto listNames = [&](const std::string& d, std::error_code& err) {
        QStringList names;
        err = reader.list(
            d, [](std::string_view n) { return n.ends_with(".txt"); },
            [&](const DirectoryEntry& e) {
                names << QString::fromUtf8(e.name.data(), qsizetype(e.name.size())) + ":" +
                             QString::number(e.size);
            });
        names.sort();
        return names;
    };
    std::error_code err;
    QCOMPARE(listNames(dir, err), QStringList({"a.txt:2"}));
    QVERIFY(!err);
    // Once served, the directory is read as it is now.
    fixture.file("d/c.txt", "ccc");
    // c.txt was written after the first listing had used up the prefetched one. Its appearance
    // here proves that the second listing went to the disk.
    QCOMPARE(listNames(dir, err), QStringList({"a.txt:2", "c.txt:3"}));
    // The prefetch for a missing directory gives no entries, and its error has to reach the caller
    // instead of looking like an empty directory.
    QVERIFY(listNames(missing, err).isEmpty());
    QVERIFY(err == std::errc::no_such_file_or_directory);
}

namespace {

// Entries made up in memory, enough of them (and long-named enough) to fill several of
// the prefetching reader's blocks: entry i's facts all follow from i.
class ManyEntries final : public quillfen::test::WholeReadsOnly {
public:
    static constexpr int kCount = 60000;
    // The name for i ends in the decimal digits of i, so its last character is the last digit; the
    // test's filter on '3' depends on this. For i = 3 it is the byte 83 hex, then "ddd", then "3".
    // The first byte is 80 hex or higher throughout.
    static std::string nameOf(int i) {
        // Lengths 1 to 255, bytes that are no text, so that block ends fall anywhere.
        std::string name(std::size_t(i % 255 + 1), char('a' + i % 26));
        name[0] = char(0x80 + i % 128);
        return name + std::to_string(i);
    }
    std::error_code list(const std::string&, const std::function<bool(std::string_view)>& wanted,
                         const std::function<void(const DirectoryEntry&)>& found) override {
        for (int i = 0; i < kCount; ++i) {
            const std::string name = nameOf(i);
            if (!wanted(name))
                continue;
            DirectoryEntry e;
            e.name = name;
            e.kind = EntryKind(i % 4);
            // From i = 1 on the size needs more than 32 bits: 1 gives 8589934599. Storing it in a
            // narrower field would lose the upper part and leave 7 for every entry.
            e.size = std::uint64_t(i) << 33 | 7;
            // Times before 1970, which have to keep their sign: entry 2 has -2000006.
            e.mtimeSeconds = -std::int64_t(i) * 1000003;
            // Unsigned arithmetic that does not wrap here: the largest product is 59999 * 16661 =
            // 999643339, which is also below the billion that nanoseconds must stay under.
            e.mtimeNanoseconds = std::uint32_t(i) * 16661u % 1000000000u;
            e.mode = 0100000u | std::uint32_t(i % 0777);
            // All upper bits are set, so a device number that was cut short or treated as signed
            // and narrowed would not come back equal. The inode below wraps around at 64 bits,
            // which is well defined for unsigned numbers, and fills high and low bits alike.
            e.device = ~std::uint64_t(i);
            e.inode = std::uint64_t(i) * 0x9E3779B97F4A7C15ULL;
            found(e);
        }
        return std::make_error_code(std::errc::permission_denied); // stopped at the end
    }
    std::error_code identify(const std::string&, FileIdentity&) override { return {}; }
};

} // namespace

void MainWindowTest::prefetchServesEveryEntryAsRead() {
    ManyEntries inner;
    PrefetchingReader reader(inner, {"/many"});
    // The number of the entry expected next. It moves on with each delivered entry and is not read
    // from it, so an entry missing, repeated or out of order makes the comparison fail.
    int i = 0;
    // Collects the result of 54,000 entries, those of the 60,000 whose number does not end in 3,
    // and is checked once at the end.
    bool same = true;
    const std::error_code err = reader.list(
        "/many", [](std::string_view n) { return n.back() != '3'; },
        [&](const DirectoryEntry& e) {
            // Steps over the names the filter refuses, as the reader should not deliver them. The
            // last entry, 59999, is not one of these, so after it i is exactly kCount.
            while (ManyEntries::nameOf(i).back() == '3')
                ++i;
            same = same && e.name == ManyEntries::nameOf(i) && e.kind == EntryKind(i % 4) &&
                   e.size == (std::uint64_t(i) << 33 | 7) &&
                   e.mtimeSeconds == -std::int64_t(i) * 1000003 &&
                   e.mtimeNanoseconds == std::uint32_t(i) * 16661u % 1000000000u &&
                   e.mode == (0100000u | std::uint32_t(i % 0777)) &&
                   e.device == ~std::uint64_t(i) &&
                   e.inode == std::uint64_t(i) * 0x9E3779B97F4A7C15ULL;
            ++i;
        });
    QVERIFY(same);
    QCOMPARE(i, ManyEntries::kCount);             // none missing at the end either
    QVERIFY(err == std::errc::permission_denied); // the reading's own error, kept
}

void MainWindowTest::compareAgainKeepsTheRowsAndClearsTheMarks() {
    TempDir fixture;
    const std::string left = fixture.dir("left"), right = fixture.dir("right");
    fixture.file("left/a.txt", "a");
    fixture.file("left/b.txt", "bb");
    fixture.file("right/b.txt", "b");
    fixture.file("right/c.txt", "c");
    Rig rig(fixture);
    QVERIFY(rig.openAndCompare(left, right));
    const QStringList leftNames = rig.names(Side::Left), rightNames = rig.names(Side::Right);
    QCOMPARE(leftNames, QStringList({"a.txt", "b.txt", ""}));
    // Several rounds, so that marks are set on rows that come from a repeated comparison too and
    // not just from the first one.
    for (int round = 0; round < 3; ++round) {
        // Row 0 on the left is a.txt, row 1 on the right is b.txt: one file without a partner and
        // one side of a pair. The marks are checked before comparing again, since otherwise their
        // absence afterwards would prove nothing.
        rig.clickBox(Side::Left, 0);
        rig.clickBox(Side::Right, 1);
        QVERIFY(rig.marked(Side::Left, 0) && rig.marked(Side::Right, 1));
        QVERIFY(rig.compare());
        QCOMPARE(rig.names(Side::Left), leftNames);
        QCOMPARE(rig.names(Side::Right), rightNames);
        QCOMPARE(rig.cell(Side::Left, 1, colSize), QString("2"));
        for (int row = 0; row < rig.rows(); ++row)
            QVERIFY(!rig.marked(Side::Left, row) && !rig.marked(Side::Right, row));
    }
}

void MainWindowTest::prefetchServesBothSidesAskingAtOnce() {
    // A comparison lists its two sides from two threads; the same directory on both sides
    // is served once from the prefetch and once afresh, never twice from it.
    TempDir fixture;
    const std::string left = fixture.dir("left"), right = fixture.dir("right");
    fixture.file("left/a.txt", "a");
    fixture.file("right/b.txt", "bb");
    // First two different directories, then the same one for both threads. In the second case the
    // two calls compete for a single prefetched listing, and both still have to see the complete
    // directory.
    for (const auto& [first, second] : {std::pair(left, right), std::pair(left, left)}) {
        // A new reader for each pair, because a prefetched directory is used up by its first
        // listing.
        PrefetchingReader reader(systemDirectoryReader(), {left, right});
        const auto names = [&](const std::string& d) {
            std::string listed;
            const std::error_code err = reader.list(
                d, [](std::string_view) { return true; },
                [&](const DirectoryEntry& e) { listed += std::string(e.name) + ";"; });
            return err ? "error" : listed;
        };
        std::string fromOther;
        // The thread writes fromOther and the test reads it only after join(), so the two never
        // touch it at the same time. The calling thread lists its own directory meanwhile.
        std::thread other([&] { fromOther = names(second); });
        const std::string fromThis = names(first);
        other.join();
        QCOMPARE(fromThis, first == left ? std::string("a.txt;") : std::string("b.txt;"));
        QCOMPARE(fromOther, second == left ? std::string("a.txt;") : std::string("b.txt;"));
    }
}

void MainWindowTest::startingWithTwoDirectoriesReadsEachOnce() {
    TempDir fixture;
    const std::string left = fixture.dir("left"), right = fixture.dir("right");
    fixture.dir("left/sub");
    fixture.dir("right/other");
    fixture.file("left/a.txt", "a");
    WatchingReader reader;
    CountingSubdirectories subdirectories;
    quillfen::test::RigSeams seams;
    seams.services.reader = &reader;
    seams.services.subdirectories = &subdirectories;
    quillfen::test::WindowRig<> rig(fixture, seams);
    // Waits for the lists of the start directory to be filled, so that the reads counted
    // afterwards belong to compareAtStart.
    QVERIFY(rig.listed());

    // Each side's files and subdirectories are read once, by the comparison.
    rig.w->compareAtStart({left, right});
    QVERIFY(rig.compared());
    QVERIFY(rig.listed());
    QVERIFY(rig.w->workspace().compared);
    QCOMPARE(rig.names(Side::Left), QStringList({"a.txt"}));
    // One listing for each side means that opening a directory and comparing it share the same
    // reading. A second one would show here as 2, even though the grids would look the same.
    QCOMPARE(reader.listed(left), 1);
    QCOMPARE(reader.listed(right), 1);
    QCOMPARE(subdirectories.opened[left], 1);
    QCOMPARE(subdirectories.opened[right], 1);
    QCOMPARE(rig.w->Dir1->directory(), left);
    QVERIFY(rig.w->Dir1->lineOf(left + "/sub") >= 0);
    QVERIFY(rig.w->Dir2->lineOf(right + "/other") >= 0);
    QVERIFY(rig.prompter.messages.empty());

    // A directory that cannot be opened: its error, nothing compared, the list that can
    // open its directory shows it and the other stays where it was.
    quillfen::test::WindowRig<> fresh(fixture, seams);
    QVERIFY(fresh.listed());
    const std::string gone = fixture / "gone";
    fresh.w->compareAtStart({left, gone});
    QVERIFY(fresh.compared());
    QVERIFY(fresh.listed());
    // One directory that can't be opened prevents the comparison as a whole, unlike one that opens
    // but can't be read, which counts as an empty side.
    QVERIFY(!fresh.w->workspace().compared);
    QCOMPARE(fresh.prompter.messages.size(), std::size_t(1));
    QCOMPARE(fresh.prompter.messages[0].text,
             "Unable to open directory " + gone + "\n" +
                 std::make_error_code(std::errc::no_such_file_or_directory).message());
    QVERIFY(fresh.prompter.messages[0].icon == MessageIcon::Stop);
    QCOMPARE(fresh.w->Dir1->directory(), left);
    // The right list falls back on the start directory, and the highlighted directory with it, so
    // a later F5 would not ask for the missing one again.
    QCOMPARE(fresh.w->Dir2->directory(), fixture.path());
    QCOMPARE(fresh.w->workspace().side(Side::Right).highlighted, fixture.path());
}

void MainWindowTest::programComparesItsTwoArguments() {
    // The program itself, as `quillfen LEFT RIGHT` starts it, relative paths included.
#ifndef QUILLFEN_BENCH_HOOKS
    QSKIP("the program says when it has compared and drawn only where the bench hooks are "
          "built (QUILLFEN_BENCH_HOOKS)");
#endif
    TempDir fixture;
    fixture.dir("left");
    fixture.dir("right");
    fixture.file("left/a.txt", "a");
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Makes the program end by itself once it has compared; without it, waitForFinished would run
    // into its limit of a minute.
    env.insert("QUILLFEN_QUIT_AFTER_COMPARE", "1");
    program.setProcessEnvironment(env);
    // The arguments are relative, so they are resolved from here. The trailing slash of "right/"
    // is deliberate input as well: both spellings of a directory have to be accepted.
    program.setWorkingDirectory(QString::fromStdString(fixture.path()));
    program.start(QUILLFEN_BINARY, {"left", "right/"});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(program.readAllStandardError().contains("compared and drawn"));
}

// Supplies main(), which creates the application object and runs the slots. The moc file is
// included after it because a class with Q_OBJECT that is declared in a .cpp file needs its
// generated code in the same translation unit.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
