// The Options menu, Swap Sides and Compare Files through the real window: the tolerance
// chosen and stored, the exclusions dialog, the sides swapped, and a stand-in diff tool on
// the PATH that records what it was started with.
#include "app/directory_list.h"
#include "app/exclusions_form.h"
#include "app/main_form.h"
#include "inspect/compare_files.h"
#include "platform/settings_store.h"
#include "support/temp_dir.h"
#include "window_rig.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>

using namespace quillfen;
using quillfen::test::TempDir;
namespace fs = std::filesystem;

namespace {

struct Rig : quillfen::test::WindowRig<> {
    explicit Rig(const TempDir& fixture) : WindowRig(fixture) {
        openBoth(fixture / "left", fixture / "right");
        w->cmdCompareClick();
        compared();
    }
    // A menu item chosen, and the comparison it starts shown.
    void trigger(const char* item) {
        w->menuItem(item)->trigger();
        compared();
    }
};

// Binary mode keeps NUL bytes as they are. A path that cannot be opened gives an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs `act` on the exclusions dialog once it shows.
void whenExclusionsShow(TfrmMain* w, std::function<void(TfrmExclusions&)> act) {
    // Must be armed before the menu item is triggered, since the test goes on only after the
    // dialog has closed; the timer fires from the event loop running meanwhile. As a child of `w`
    // it goes with the window if the dialog never shows.
    auto* timer = new QTimer(w);
    QObject::connect(timer, &QTimer::timeout, [w, timer, act] {
        auto* d = w->findChild<TfrmExclusions*>();
        if (d == nullptr || !d->isVisible())
            return;
        // Stopped before `act`, which may run events itself and would otherwise be entered again.
        // The timer is deleted later because this lambda belongs to its connection and is still
        // running.
        timer->stop();
        timer->deleteLater();
        act(*d);
    });
    timer->start(5);
}

} // namespace

class OptionsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void toleranceIsChosenShownAndStored();
    void exclusionsDialogLeavesFilesOut();
    void keepReplacedIsOnAtFirstAndStoredWhenChanged();
    void swapSidesComparesTheOtherWayRound();
    void swapSidesKeepsMarksAndTheCurrentRowWithTheirFiles();
    void compareFilesStartsTheToolWithBothPathsExactly();
    void compareFilesWithoutAToolSaysHowToChooseOne();

private:
    std::string settingsFile() const { return desktop_->home() / "config/Velmora.ini"; }
    // Made in initTestCase; settingsFile() dereferences it, so it must exist before the first
    // init().
    std::unique_ptr<quillfen::test::TestDesktop> desktop_;
    std::string path_;
};

void OptionsWindowTest::initTestCase() {
    desktop_ = std::make_unique<quillfen::test::TestDesktop>();
    // Copied before any test calls setenv, which may invalidate the pointer getenv returned.
    path_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin";
}

void OptionsWindowTest::init() {
    // A missing file is no error here. PATH is put back as well, because the Compare Files tests
    // replace it and leave it so.
    fs::remove(settingsFile());
    ::setenv("PATH", path_.c_str(), 1);
}

void OptionsWindowTest::toleranceIsChosenShownAndStored() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    const std::int64_t t = 1700000000;
    fixture.file("left/fat.txt", "x", t);
    fixture.file("right/fat.txt", "x", t + 2);
    fixture.file("left/moved.txt", "x", t);
    fixture.file("right/moved.txt", "x", t + 3600);
    {
        Rig rig(fixture);
        QVERIFY(rig.w->menuItem("ToleranceExact1")->isChecked()); // as today
        QCOMPARE(rig.w->workspace().comparison.tolerance, TimeTolerance::Exact);
        rig.w->cboDisplay->setCurrentIndex(int(DisplayFilter::DifferentDateTime));
        QVERIFY(rig.compared());
        QCOMPARE(rig.names(Side::Left), QStringList({"fat.txt", "moved.txt"}));

        // The rows the filter keeps follow at once.
        rig.trigger("ToleranceTwoSeconds1");
        QVERIFY(rig.w->menuItem("ToleranceTwoSeconds1")->isChecked());
        QVERIFY(!rig.w->menuItem("ToleranceExact1")->isChecked());
        QCOMPARE(rig.names(Side::Left), QStringList({"moved.txt"}));
        rig.trigger("ToleranceHours1");
        QCOMPARE(rig.names(Side::Left), QStringList({"fat.txt"}));
        QVERIFY(rig.prompter.messages.empty());
        QCOMPARE(userSettingsStore().read(kToleranceKey), std::optional<std::string>("2"));
    }
    // A new start takes it from the settings file; the Preferences' eight values are untouched.
    Rig again(fixture);
    QVERIFY(again.w->menuItem("ToleranceHours1")->isChecked());
    QCOMPARE(again.w->workspace().comparison.tolerance, TimeTolerance::HourShifts);
    QCOMPARE(userSettingsStore().read("SizeColorF"), std::nullopt);

    // A settings file that cannot be written: the choice applies all the same, and the
    // message names the value.
    const std::string config = desktop_->home() / "config";
    fs::remove_all(config);
    std::ofstream(config) << "not a directory";
    again.w->cboDisplay->setCurrentIndex(int(DisplayFilter::DifferentDateTime));
    QVERIFY(again.compared());
    again.trigger("ToleranceTwoSeconds1");
    fs::remove(config);
    fs::create_directories(config);
    QCOMPARE(again.prompter.messages.size(), std::size_t(1));
    QCOMPARE(again.prompter.messages[0].text,
             "Failed to set data for 'TimeTolerance'\n" + config + "/Velmora.ini: Not a directory");
    QVERIFY(again.w->menuItem("ToleranceTwoSeconds1")->isChecked());
    QCOMPARE(again.names(Side::Left), QStringList({"moved.txt"}));
}

void OptionsWindowTest::keepReplacedIsOnAtFirstAndStoredWhenChanged() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    {
        Rig rig(fixture);
        QAction* keep = rig.w->menuItem("KeepReplaced1");
        QVERIFY(keep->isCheckable() && keep->isChecked());
        // The item is checked although no value exists, so on is the default and merely starting
        // up writes nothing.
        QCOMPARE(userSettingsStore().read(kKeepReplacedKey), std::nullopt); // nothing stored
        rig.trigger("KeepReplaced1");
        QVERIFY(!keep->isChecked());
        QVERIFY(!rig.w->options().keepReplacedInTrash);
        QCOMPARE(userSettingsStore().read(kKeepReplacedKey), std::optional<std::string>("0"));
        QVERIFY(rig.prompter.messages.empty());
    }
    Rig again(fixture);
    QVERIFY(!again.w->menuItem("KeepReplaced1")->isChecked());
    QVERIFY(!again.w->options().keepReplacedInTrash);
}

void OptionsWindowTest::exclusionsDialogLeavesFilesOut() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    for (const char* name : {"a.c", "a.o", "b.tmp"}) {
        fixture.file(std::string("left/") + name, "l");
        fixture.file(std::string("right/") + name, "r");
    }
    Rig rig(fixture);
    QCOMPARE(rig.names(Side::Left), QStringList({"a.c", "a.o", "b.tmp"}));
    QString shownAtFirst;
    whenExclusionsShow(rig.w, [&](TfrmExclusions& d) {
        shownAtFirst = d.cboExclusions->currentText();
        d.cboExclusions->lineEdit()->setText("*.o, *.TMP");
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    QVERIFY(!rig.w->lblExclusions->isVisible()); // no exclusions, no sign
    rig.trigger("Exclusions1");
    QCOMPARE(shownAtFirst, QString());
    QCOMPARE(rig.names(Side::Left), QStringList({"a.c"}));
    QCOMPARE(rig.names(Side::Right), QStringList({"a.c"}));
    QCOMPARE(rig.w->pnlStat1->text().left(19), QString(" 1 files; 1 bytes; "));
    // The window says that files are left out, and how many, on both sides together.
    QVERIFY(rig.w->lblExclusions->isVisible());
    QCOMPARE(rig.w->lblExclusions->text(), QString("Exclusions hide 4 files"));
    QVERIFY(rig.w->lblExclusions->toolTip().contains("*.o, *.TMP"));
    // Only files count: a directory the patterns name hides none.
    fixture.dir("left/sub.o");
    fs::remove(fixture / "right/a.o");
    rig.w->cmdCompareClick();
    QVERIFY(rig.compared());
    QCOMPARE(rig.w->lblExclusions->text(), QString("Exclusions hide 3 files"));

    // Cancel keeps them; the history offers what was used.
    QStringList offered;
    whenExclusionsShow(rig.w, [&](TfrmExclusions& d) {
        for (int i = 0; i < d.cboExclusions->count(); ++i)
            offered << d.cboExclusions->itemText(i);
        d.cboExclusions->lineEdit()->setText("");
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    rig.trigger("Exclusions1");
    QCOMPARE(offered, QStringList({"*.o, *.TMP"}));
    QCOMPARE(rig.w->workspace().exclusions, std::string("*.o, *.TMP"));

    // An empty list brings every file back.
    whenExclusionsShow(rig.w, [&](TfrmExclusions& d) {
        d.cboExclusions->lineEdit()->setText(" ");
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    rig.trigger("Exclusions1");
    QCOMPARE(rig.names(Side::Left), QStringList({"a.c", "a.o", "b.tmp"}));
    QVERIFY(!rig.w->lblExclusions->isVisible());
}

void OptionsWindowTest::swapSidesComparesTheOtherWayRound() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    fixture.file("left/only-left.txt", "l", 1000000000);
    // The left copy is 100 seconds newer, so after the swap the newer mark must be on the right.
    fixture.file("left/both.txt", "new", 1000000100);
    fixture.file("right/both.txt", "old", 1000000000);
    Rig rig(fixture);
    QVERIFY(rig.active());
    QCOMPARE(rig.names(Side::Left), QStringList({"both.txt", "only-left.txt"}));
    rig.press(Qt::Key_W, Qt::ControlModifier);
    // A reference, so the checks after the second key press see the workspace as it is then.
    const Workspace& ws = rig.w->workspace();
    QCOMPARE(ws.side(Side::Left).listedDirectory, fixture / "right");
    QCOMPARE(ws.side(Side::Right).listedDirectory, fixture / "left");
    QCOMPARE(rig.w->Dir1->directory(), fixture / "right");
    // A file without a partner leaves an empty name opposite it, which keeps both lists row for
    // row. After the swap that gap is on the left.
    QCOMPARE(rig.names(Side::Left), QStringList({"both.txt", ""}));
    QCOMPARE(rig.names(Side::Right), QStringList({"both.txt", "only-left.txt"}));
    QVERIFY(rowMarks(ws.comparison, 0).rightNewer);
    QCOMPARE(rig.w->cboDir1->currentText(), QString::fromStdString(fixture / "right"));

    // A side that can no longer be opened: nothing changes but the message.
    fs::remove_all(fixture / "left");
    rig.press(Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    // The right side was showing the removed directory, so the swap would have had to open it on
    // the left. The left must still stand where it was.
    QCOMPARE(ws.side(Side::Left).highlighted, fixture / "right");
    QCOMPARE(rig.names(Side::Left), QStringList({"both.txt", ""}));
}

void OptionsWindowTest::swapSidesKeepsMarksAndTheCurrentRowWithTheirFiles() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right"), fixture.dir("other");
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        fixture.file(std::string("left/") + name, "l");
    for (const char* name : {"b.txt", "c.txt", "e.txt"})
        fixture.file(std::string("right/") + name, "r");
    fixture.file("left/x.log", "l");
    Rig rig(fixture);
    QVERIFY(rig.active());
    rig.w->cboFilespec->setEditText("*.txt");
    QVERIFY(rig.compare());
    const Workspace& ws = rig.w->workspace();
    // Rows a, b, c, d, e. Marks on the left's a and c, the right's e; the right list
    // active on c.
    rig.clickBox(Side::Left, 0);
    rig.clickBox(Side::Left, 2);
    rig.clickBox(Side::Right, 4);
    rig.click(Side::Right, 2, colName);
    QCOMPARE(ws.activeSide, Side::Right);
    // The lists and the box moved on without a comparison: the swap is of what was compared.
    rig.open(Side::Left, fixture / "other");
    rig.w->cboFilespec->setEditText("*.*");

    rig.press(Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(ws.side(Side::Left).listedDirectory, fixture / "right");
    QCOMPARE(ws.side(Side::Right).listedDirectory, fixture / "left");
    QCOMPARE(rig.names(Side::Right), QStringList({"a.txt", "b.txt", "c.txt", "d.txt", ""}));
    QCOMPARE(rig.names(Side::Left), QStringList({"", "b.txt", "c.txt", "", "e.txt"}));
    QCOMPARE(rig.w->cboFilespec->currentText(), QString("*.txt"));
    QCOMPARE(rig.w->Dir1->directory(), fixture / "right");
    const auto marked = [&](Side side) {
        QStringList m;
        for (int r = 0; r < rig.rows(); ++r)
            if (rig.marked(side, r))
                m << rig.cell(side, r, colName);
        return m;
    };
    QCOMPARE(marked(Side::Right), QStringList({"a.txt", "c.txt"}));
    QCOMPARE(marked(Side::Left), QStringList({"e.txt"}));
    QCOMPARE(ws.side(Side::Right).totals.selCount, 2u);
    QCOMPARE(ws.side(Side::Left).totals.selCount, 1u);
    // The current file is c.txt of the old right, now on the left, which is active.
    QCOMPARE(ws.activeSide, Side::Left);
    QCOMPARE(QApplication::focusWidget(), rig.grid(Side::Left));
    QCOMPARE(rig.grid(Side::Left)->currentIndex().row(), 2);
    QCOMPARE(rig.cell(Side::Left, ws.side(Side::Left).currentRow, colName), QString("c.txt"));

    // Space toggles the mark of that file: the view and the workspace agree.
    rig.press(Qt::Key_Space);
    QCOMPARE(marked(Side::Left), QStringList({"c.txt", "e.txt"}));

    // Swapped back, everything is where it began.
    rig.press(Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(ws.side(Side::Left).listedDirectory, fixture / "left");
    QCOMPARE(marked(Side::Left), QStringList({"a.txt", "c.txt"}));
    QCOMPARE(marked(Side::Right), QStringList({"c.txt", "e.txt"}));
    QCOMPARE(ws.activeSide, Side::Right);
    QCOMPARE(rig.grid(Side::Right)->currentIndex().row(), 2);
    QVERIFY(rig.prompter.messages.empty());
}

void OptionsWindowTest::compareFilesStartsTheToolWithBothPathsExactly() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    // Names a shell or an option parser would take apart.
    const std::string names[] = {"with space 'q' \"d\".txt", "\xff\xfe-not-utf8", "-dash", "%2"};
    for (const std::string& n : names) {
        fixture.file("left/" + n, "l");
        fixture.file("right/" + n, "r");
    }
    fixture.file("left/alone.txt", "l");
    const std::string bin = fixture.dir("bin");
    const std::string record = fixture / "record";
    // The stand-in records its arguments, NUL-separated, and goes.
    {
        std::ofstream tool(bin + "/kompare");
        tool << "#!/bin/sh\nfor a; do printf '%s\\0' \"$a\"; done >\"$RECORD.part\"\n"
                "mv \"$RECORD.part\" \"$RECORD\"\n";
    }
    ::chmod((bin + "/kompare").c_str(), 0755);
    ::setenv("RECORD", record.c_str(), 1);
    ::setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    Rig rig(fixture);
    const auto argsFor = [&](const std::string& name) -> std::vector<std::string> {
        fs::remove(record);
        const int row =
            rig.rowOf(Side::Left, QString::fromUtf8(name.data(), qsizetype(name.size())));
        if (row < 0)
            return {{"no row"}};
        QApplication::setActiveWindow(rig.w);
        rig.click(Side::Left, row, colName);
        rig.press(Qt::Key_D, Qt::ControlModifier);
        (void)QTest::qWaitFor([&] { return fs::exists(record); }, 5000);
        std::vector<std::string> args;
        std::string all = readAll(record);
        for (std::size_t p = 0, z; (z = all.find('\0', p)) != std::string::npos; p = z + 1)
            args.push_back(all.substr(p, z - p));
        return args;
    };
    for (const std::string& n : names) {
        const std::vector<std::string> expected{fixture / ("left/" + n), fixture / ("right/" + n)};
        QCOMPARE(argsFor(n), expected);
    }
    QVERIFY(rig.prompter.messages.empty());

    // The tool the settings name, its words and the paths in the places it gives them.
    fs::create_directories(fs::path(settingsFile()).parent_path());
    std::ofstream(settingsFile()) << "[General]\nDiffTool=kompare --two %2 --one=%1\n";
    {
        Rig named(fixture);
        const auto args = [&] {
            fs::remove(record);
            QApplication::setActiveWindow(named.w);
            named.click(Side::Left, named.rowOf(Side::Left, "-dash"), colName);
            named.press(Qt::Key_D, Qt::ControlModifier);
            (void)QTest::qWaitFor([&] { return fs::exists(record); }, 5000);
            return readAll(record);
        }();
        const std::string expected = std::string("--two") + '\0' + fixture / "right/-dash" + '\0' +
                                     "--one=" + fixture / "left/-dash" + '\0';
        QCOMPARE(args, expected);
    }

    // Enabled on rows with both files only.
    QApplication::setActiveWindow(rig.w);
    rig.click(Side::Left, rig.rowOf(Side::Left, "alone.txt"), colName);
    rig.w->mnuPopupPopup();
    QVERIFY(!rig.w->menuItem("CompareFiles1")->isEnabled());
    fs::remove(record);
    // The shortcut of a disabled command does not reach it: nothing to wait for.
    QSignalSpy triggered(rig.w->menuItem("CompareFiles1"), &QAction::triggered);
    rig.press(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 0);
    QVERIFY(rig.prompter.messages.empty());
    QVERIFY(!fs::exists(record));
}

void OptionsWindowTest::compareFilesWithoutAToolSaysHowToChooseOne() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    fixture.file("left/a.txt", "l");
    fixture.file("right/a.txt", "r");
    const std::string bin = fixture.dir("bin"); // no tool in it
    ::setenv("PATH", bin.c_str(), 1);
    {
        Rig rig(fixture);
        QApplication::setActiveWindow(rig.w);
        rig.click(Side::Left, 0, colName);
        rig.press(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
        // The settings file the message names is the one in use, wherever
        // XDG_CONFIG_HOME puts it.
        QCOMPARE(rig.prompter.messages[0].text, noDiffToolText(settingsFile()));
        QVERIFY(rig.prompter.messages[0].text.find("(" + settingsFile() + ")") !=
                std::string::npos);
    }
    // A DiffTool the settings name but that cannot be found is named in the message.
    fs::create_directories(fs::path(settingsFile()).parent_path());
    std::ofstream(settingsFile()) << "[General]\nDiffTool=nosuchtool --left %1 %2\n";
    Rig rig(fixture);
    QCOMPARE(rig.w->options().diffTool.command, std::string("nosuchtool --left %1 %2"));
    QApplication::setActiveWindow(rig.w);
    rig.click(Side::Left, 0, colName);
    rig.press(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    QCOMPARE(rig.prompter.messages[0].text.substr(0, 22), std::string("Unable to start nosuch"));
}

QTEST_MAIN(OptionsWindowTest)
#include "options_window_test.moc"
