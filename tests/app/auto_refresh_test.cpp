// Refresh Automatically through the real window over a fixture that really changes: files
// made, written and removed, ten thousand at once, a directory that goes; the marks, the
// current rows and the top row kept; nothing refreshed under a command or a dialog.
#include "app/exclusions_form.h"
#include "app/main_form.h"
#include "support/counting_reader.h"
#include "support/temp_dir.h"
#include "window_rig.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <utility>

using namespace quillfen;
using quillfen::test::TempDir;
namespace fs = std::filesystem;

namespace {

// In milliseconds. It is an upper limit: a wait ends as soon as its condition holds, so a passing
// test does not take this long.
constexpr int kLong = 30000; // a loaded machine under the sanitizers is slow, never stuck

// Answers a question after running the test's own step inside it, once.
struct HookedPrompter : quillfen::test::ScriptedPrompter {
    // The hook is emptied before it runs, so a question asked from within the step, or a later
    // one, does not run it again. The scripted answer is fetched after the step, while the asking
    // command is still in the middle of its work.
    Answer ask(const std::string& caption, const std::string& text) override {
        if (const std::function<void()> step = std::exchange(duringQuestion, nullptr))
            step();
        return ScriptedPrompter::ask(caption, text);
    }
    std::function<void()> duringQuestion;
};

// A window with the fixture's left and right directories open and compared once, so that each test
// starts from listed rows. The directories must exist before it is built.
struct Rig : quillfen::test::WindowRig<HookedPrompter> {
    explicit Rig(const TempDir& fixture, quillfen::test::RigSeams seams = {})
        : WindowRig(fixture, std::move(seams)) {
        openBoth(fixture / "left", fixture / "right");
        w->cmdCompareClick();
        compared();
    }
    void turnOn() {
        QAction* a = w->menuItem("RefreshAutomatically1");
        // A trigger toggles the item, so it is sent only when the item is off; a window that read
        // the choice from the settings may start with it on.
        if (!a->isChecked())
            a->trigger();
    }
    QString status() const { return w->StatusText->text(); }
};

// A file that cannot be opened reads as an empty string, so a search in it finds nothing.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Adds to the existing file rather than replacing it. The stream is closed on return, so the new
// bytes are in the file by then.
void append(const std::string& path, const std::string& more) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << more;
}

// The system's watch, except that one slot's watches fail as at the system's limit.
class LimitedChanges final : public DirectoryChanges {
public:
    // The slot is 0 or 1 in the order of the sides; the test below passes 1 and expects the right
    // side to fail.
    explicit LimitedChanges(std::size_t failing) : failing_(failing) {}
    int readyDescriptor() const override { return real_->readyDescriptor(); }
    std::error_code watch(std::size_t slot, const std::string& directory) override {
        // An empty directory is let through even for the failing slot, since it asks for no new
        // watch. For a real one the slot is first emptied, so that watching() does not go on
        // reporting an earlier watch after the failure. The error is ENOSPC, which inotify gives
        // when the user's limit of watches is reached.
        if (slot == failing_ && !directory.empty()) {
            (void)real_->watch(slot, {});
            return std::make_error_code(std::errc::no_space_on_device);
        }
        return real_->watch(slot, directory);
    }
    bool watching(std::size_t slot) const override { return real_->watching(slot); }
    bool awaiting(std::size_t slot) const override { return real_->awaiting(slot); }
    bool takeChanges() override { return real_->takeChanges(); }

private:
    std::unique_ptr<DirectoryChanges> real_ = makeDirectoryChanges();
    std::size_t failing_;
};

// Reads what the watcher has queued, so that a change it saw is pending.
bool watcherCaughtUp(TfrmMain* w) {
    // The wait runs the event loop between its looks, which is what lets the window receive the
    // watcher's notice. False when nothing became pending in time.
    return QTest::qWaitFor([w] { return w->refreshPending(); }, kLong);
}

} // namespace

// Qt Test runs the private slots as tests in the order declared, with initTestCase once before
// them and init before each. The tests share one desktop and its settings file, and each makes its
// own fixture and window.
class AutoRefreshTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void offByDefaultWatchesNothing();
    void choiceIsStoredAndReadAtStart();
    void madeWrittenAndRemovedFilesShow();
    void aRefreshReadsOnlyWhatChanged();
    void marksCurrentRowsAndTopRowAreKept();
    void tenThousandFilesAtOnceGiveOneRefresh();
    void heldBackWhileACommandsDialogRuns();
    void heldBackWhileAnOperationAsks();
    void heldBackWhileAModalDialogIsOpen();
    void anOperationsOwnChangesAreNotRefreshedAgain();
    void readsTheListedDirectoriesAndLeavesTheListsAlone();
    void aDirectoryThatGoesIsReportedOnceAndAwaited();
    void followsSwapSidesAndEveryComparison();
    void aSideThatCannotBeWatchedIsSaidOnceAndShownInTheMenu();
    void turnedOffStopsWatching();

private:
    // Usable from initTestCase on, which makes the desktop.
    std::string settingsFile() const { return desktop_->home() / "config/Velmora.ini"; }
    std::unique_ptr<quillfen::test::TestDesktop> desktop_;
};

void AutoRefreshTest::initTestCase() {
    desktop_ = std::make_unique<quillfen::test::TestDesktop>();
}

// Without this, a test that left the choice on would have the next window start with it on.
// Removing a file that does not exist is no error, so the first test needs no special case.
void AutoRefreshTest::init() {
    fs::remove(settingsFile());
}

// The file made after the comparison must leave no trace: no pending refresh and no new row. To
// show that nothing happens, the queued events are delivered and processed first, instead of
// waiting for a time limit.
void AutoRefreshTest::offByDefaultWatchesNothing() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    fixture.file("left/a.txt", "a");
    Rig rig(fixture);
    QAction* item = rig.w->menuItem("RefreshAutomatically1");
    QVERIFY(item != nullptr);
    QVERIFY(item->isCheckable());
    QVERIFY(!item->isChecked());
    QCOMPARE(item->text(), QString("&Refresh Automatically"));
    QVERIFY(!rig.w->watchingSide(Side::Left) && !rig.w->watchingSide(Side::Right));
    fixture.file("left/b.txt", "b");
    QVERIFY(quillfen::test::postedEventsDelivered());
    QCoreApplication::processEvents();
    QVERIFY(!rig.w->refreshPending());
    QCOMPARE(rig.names(Side::Left), QStringList({"a.txt"}));
    // Either no settings file was written or it does not name the choice: merely starting and
    // comparing must not store it.
    QVERIFY(!fs::exists(settingsFile()) ||
            readAll(settingsFile()).find("RefreshAutomatically") == std::string::npos);
}

// Each block ends its window before the next one starts, so the choice can pass between them
// through the settings file alone.
void AutoRefreshTest::choiceIsStoredAndReadAtStart() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    {
        Rig rig(fixture);
        rig.turnOn();
        QVERIFY(rig.w->watchingSide(Side::Left) && rig.w->watchingSide(Side::Right));
        // Read while the window is still open: the choice is stored when made, not when the window
        // closes.
        QVERIFY(readAll(settingsFile()).find("RefreshAutomatically=1") != std::string::npos);
    }
    {
        Rig rig(fixture); // a new start reads it
        QVERIFY(rig.w->menuItem("RefreshAutomatically1")->isChecked());
        QVERIFY(rig.w->watchingSide(Side::Left) && rig.w->watchingSide(Side::Right));
        rig.w->menuItem("RefreshAutomatically1")->trigger();
        QVERIFY(!rig.w->menuItem("RefreshAutomatically1")->isChecked());
        QVERIFY(readAll(settingsFile()).find("RefreshAutomatically=0") != std::string::npos);
    }
    // A third start, after the stored 0: off is read back as well, not just on.
    QVERIFY(!Rig(fixture).w->menuItem("RefreshAutomatically1")->isChecked());
}

void AutoRefreshTest::madeWrittenAndRemovedFilesShow() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    fixture.file("left/keep.txt", "k");
    fixture.file("right/keep.txt", "k");
    const std::string grows = fixture.file("right/grows.txt", "12");
    Rig rig(fixture);
    rig.turnOn();
    // Made after turning on, so it counts the refreshes that the changes below cause.
    QSignalSpy refreshed(rig.w, &TfrmMain::refreshed);

    fixture.file("left/new.txt", "n");
    // The row shows up without any command from the test; the status text and the count then tell
    // that one refresh brought it.
    QTRY_VERIFY_WITH_TIMEOUT(rig.names(Side::Left).contains("new.txt"), kLong);
    QCOMPARE(rig.status(), QString("Refreshed"));
    QCOMPARE(refreshed.count(), 1);

    const int row = rig.rowOf(Side::Right, "grows.txt");
    QCOMPARE(rig.cell(Side::Right, row, colSize), QString("2"));
    append(grows, "3456"); // written in place: no entry moves
    // The row is looked up again at each try, because a refresh may move it. "12" and "3456" make
    // 6 bytes.
    QTRY_COMPARE_WITH_TIMEOUT(rig.cell(Side::Right, rig.rowOf(Side::Right, "grows.txt"), colSize),
                              QString("6"), kLong);

    fs::remove(fixture / "left/keep.txt");
    QTRY_COMPARE_WITH_TIMEOUT(rig.rowOf(Side::Left, "keep.txt"), -1, kLong);
    // The right file of the same name is still there and keeps the row, now without a partner.
    QVERIFY(rig.rowOf(Side::Right, "keep.txt") >= 0);
    QCOMPARE(rig.status(), QString("Refreshed"));
    QVERIFY(rig.prompter.messages.empty());
}

// A refresh after changes on both sides looks at the changed names alone, F5 reads both
// directories whole; the rows and totals the refresh shows are those F5 shows then.
void AutoRefreshTest::aRefreshReadsOnlyWhatChanged() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    for (int i = 0; i < 50; ++i) {
        fixture.file("left/f" + std::to_string(i) + ".txt", "x");
        fixture.file("right/f" + std::to_string(i) + ".txt", "yy");
    }
    // Declared before the rig, which holds a pointer to it, so that it is destroyed after the
    // window.
    quillfen::test::CountingReader reader;
    quillfen::test::RigSeams seams;
    seams.services.reader = &reader;
    Rig rig(fixture, std::move(seams));
    rig.turnOn();
    // Turned on after the rows were read: the watch knows nothing of what changed before.
    rig.w->cmdCompareClick();
    QVERIFY(rig.compared());
    const std::string left = fixture / "left", right = fixture / "right";
    // One whole read by the comparison in the rig's constructor and one by the comparison just
    // made. The counts are then reset, so that what follows belongs to the refresh.
    QCOMPARE(reader.wholeReads(left), 2);
    reader.reset();
    auto sizeOf = [&](const QString& name) {
        return rig.index(Side::Left, int(rig.names(Side::Left).indexOf(name)), colSize).data();
    };

    append(fixture / "left/f7.txt", "more");
    fs::remove(fixture / "left/f9.txt");
    fixture.file("right/new.txt", "n");
    // All three changes are awaited together, as they may arrive in more than one refresh; for the
    // same reason the named reads below are tested as at least one, not exactly one. The size of
    // f7.txt goes from 1 to 1 + 4 = 5.
    QTRY_VERIFY_WITH_TIMEOUT(rig.names(Side::Right).contains("new.txt") &&
                                 !rig.names(Side::Left).contains("f9.txt") &&
                                 sizeOf("f7.txt").toString() == "5",
                             kLong);
    QCOMPARE(reader.wholeReads(left), 0);
    QCOMPARE(reader.wholeReads(right), 0);
    QVERIFY(reader.namedReads(left) >= 1 && reader.namedReads(right) >= 1);
    // Names of both sides and both totals panels, copied before the full comparison replaces them.
    const QStringList refreshed[] = {rig.names(Side::Left), rig.names(Side::Right),
                                     QStringList{rig.w->pnlStat1->text(), rig.w->pnlStat2->text()}};

    rig.w->cmdCompareClick();
    QVERIFY(rig.compared());
    QCOMPARE(reader.wholeReads(left), 1);
    QCOMPARE(reader.wholeReads(right), 1);
    const QStringList compared[] = {rig.names(Side::Left), rig.names(Side::Right),
                                    QStringList{rig.w->pnlStat1->text(), rig.w->pnlStat2->text()}};
    for (std::size_t i = 0; i < std::size(compared); ++i)
        QCOMPARE(refreshed[i], compared[i]);
}

void AutoRefreshTest::marksCurrentRowsAndTopRowAreKept() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    for (int i = 0; i < 100; ++i) {
        // Four digits in every name make the sorted order the numeric one: row 0 is f1000.txt, row
        // 50 f1050.txt and row 60 f1060.txt.
        const std::string name = "f" + std::to_string(1000 + i) + ".txt";
        fixture.file("left/" + name, "x");
        fixture.file("right/" + name, "x");
    }
    Rig rig(fixture);
    rig.turnOn();
    // Different rows on the two sides, so that a mark carried to the wrong side would show.
    rig.clickBox(Side::Left, 10);
    rig.clickBox(Side::Right, 60);
    rig.click(Side::Right, 50, colName); // the right list active, its row 50 current
    rig.w->ScrollBar1->setValue(40);
    QCOMPARE(rig.grid(Side::Left)->topRow(), 40);
    QVERIFY(rig.marked(Side::Left, 10) && rig.marked(Side::Right, 60));
    QCOMPARE(rig.w->workspace().activeSide, Side::Right);
    QCOMPARE(rig.w->workspace().side(Side::Right).currentRow, 50);
    // Kept by name, since the row number is expected to change while the file stays current.
    const QString leftCurrent =
        rig.cell(Side::Left, rig.w->workspace().side(Side::Left).currentRow, colName);

    // A name before them all moves every row down one.
    fixture.file("left/a0.txt", "x");
    // 100 rows and the new one. Everything tied to a file moves by one: marks 10 to 11 and 60 to
    // 61, the current row 50 to 51, the top row 40 to 41.
    QTRY_COMPARE_WITH_TIMEOUT(rig.rows(), 101, kLong);
    QCOMPARE(rig.cell(Side::Left, 0, colName), QString("a0.txt"));
    QVERIFY(rig.marked(Side::Left, 11) && rig.marked(Side::Right, 61));
    QVERIFY(!rig.marked(Side::Left, 10) && !rig.marked(Side::Right, 60));
    // A count of 1 on each side shows that the marks moved and were not added to.
    QCOMPARE(rig.w->workspace().side(Side::Left).totals.selCount, 1u);
    QCOMPARE(rig.w->workspace().side(Side::Right).totals.selCount, 1u);
    QCOMPARE(rig.w->workspace().activeSide, Side::Right);
    QCOMPARE(rig.w->workspace().side(Side::Right).currentRow, 51);
    QCOMPARE(rig.grid(Side::Right)->currentIndex().row(), 51);
    QCOMPARE(rig.cell(Side::Left, rig.w->workspace().side(Side::Left).currentRow, colName),
             leftCurrent);
    QCOMPARE(rig.grid(Side::Left)->topRow(), 41);
    QCOMPARE(rig.grid(Side::Right)->topRow(), 41);
    QCOMPARE(rig.w->ScrollBar1->value(), 41);

    // The current file gone: the row after it is current; its partner's row stays.
    const QString next = rig.cell(Side::Right, 52, colName);
    fs::remove(fixture / "right/f1050.txt");
    QTRY_COMPARE_WITH_TIMEOUT(rig.rowOf(Side::Right, "f1050.txt"), -1, kLong);
    QCOMPARE(rig.rows(), 101); // the left file keeps its row
    // The left f1050.txt still holds row 51, so the current row stays there although its right
    // cell is empty.
    QCOMPARE(rig.w->workspace().side(Side::Right).currentRow, 51);
    fs::remove(fixture / "left/f1050.txt");
    // With both files gone the row itself goes, and f1051.txt moves up into row 51 and becomes
    // current.
    QTRY_COMPARE_WITH_TIMEOUT(rig.rows(), 100, kLong);
    QCOMPARE(rig.cell(Side::Right, rig.w->workspace().side(Side::Right).currentRow, colName), next);
    // A marked file that is gone takes its mark with it.
    fs::remove(fixture / "right/f1060.txt");
    fs::remove(fixture / "left/f1060.txt");
    QTRY_COMPARE_WITH_TIMEOUT(rig.rows(), 99, kLong);
    // The right mark was on f1060.txt and goes with it; the left one, on f1010.txt, is untouched.
    QCOMPARE(rig.w->workspace().side(Side::Right).totals.selCount, 0u);
    QCOMPARE(rig.w->workspace().side(Side::Left).totals.selCount, 1u);
}

void AutoRefreshTest::tenThousandFilesAtOnceGiveOneRefresh() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    Rig rig(fixture);
    rig.turnOn();
    // Counts for both halves of the test: 1 after the files are made, 2 after they are removed.
    QSignalSpy refreshed(rig.w, &TfrmMain::refreshed);
    // More events than the kernel queues by default: made, written and closed each.
    for (int i = 0; i < 10000; ++i)
        fixture.file("left/n" + std::to_string(i) + ".dat", "data");
    QTRY_COMPARE_WITH_TIMEOUT(rig.rows(), 10000, kLong);
    // Waiting until nothing is pending comes before the count, so that a second refresh still on
    // its way would be counted too.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.w->refreshPending(), kLong);
    QCOMPARE(refreshed.count(), 1);
    QCOMPARE(rig.w->workspace().side(Side::Left).totals.fileCount, 10000u);
    // And all of them gone at once.
    for (int i = 0; i < 10000; ++i)
        fs::remove(fixture / ("left/n" + std::to_string(i) + ".dat"));
    // An empty side is awaited by its file count, and again the count of refreshes is read when
    // nothing is pending any more.
    QTRY_COMPARE_WITH_TIMEOUT(rig.w->workspace().side(Side::Left).totals.fileCount, 0u, kLong);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.w->refreshPending(), kLong);
    QCOMPARE(refreshed.count(), 2);
    QVERIFY(rig.prompter.messages.empty());
}

void AutoRefreshTest::heldBackWhileACommandsDialogRuns() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    fixture.file("left/a.txt", "a");
    Rig rig(fixture);
    rig.turnOn();
    bool heldBack = false;
    QStringList seenDuring;
    // Queued before the trigger below, because that call returns only after the dialog is closed;
    // this step runs in the dialog's own event loop. It stores what it sees in the locals, which
    // are checked once the command has ended.
    QTimer::singleShot(0, rig.w, [&] {
        TfrmExclusions* d = nullptr;
        const auto shows = [&] {
            d = rig.w->findChild<TfrmExclusions*>();
            return d != nullptr && d->isVisible();
        };
        QVERIFY(QTest::qWaitFor(shows, kLong));
        fixture.file("left/b.txt", "b");
        // The change must have been noticed and held, not just missed: without this wait,
        // unchanged rows would prove nothing.
        heldBack = QTest::qWaitFor([&] { return rig.w->refreshHeldBack(); }, kLong);
        seenDuring = rig.names(Side::Left);
        // Closes the dialog, which lets the trigger below return.
        d->reject();
    });
    rig.w->menuItem("Exclusions1")->trigger();
    QVERIFY(heldBack);
    QCOMPARE(seenDuring, QStringList({"a.txt"}));
    // The held refresh follows by itself once the command is over; b.txt is not made again or
    // compared for.
    QTRY_COMPARE_WITH_TIMEOUT(rig.names(Side::Left), QStringList({"a.txt", "b.txt"}), kLong);
    QCOMPARE(rig.status(), QString("Refreshed"));
}

void AutoRefreshTest::heldBackWhileAnOperationAsks() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    fixture.file("left/a.txt", "a");
    fixture.file("left/z.txt", "z");
    Rig rig(fixture);
    rig.turnOn();
    rig.clickBox(Side::Left, 1); // z.txt
    bool heldBack = false;
    QStringList seenDuring;
    // Runs inside the prompter's ask, so the new file appears while the copy command waits for its
    // answer.
    rig.prompter.duringQuestion = [&] {
        fixture.file("left/m.txt", "m");
        heldBack = QTest::qWaitFor([&] { return rig.w->refreshHeldBack(); }, kLong);
        seenDuring = rig.names(Side::Left);
    };
    rig.prompter.answers = {Answer::No}; // the copy is not made: the rows stay as listed
    rig.w->menuItem("Copy1")->trigger();
    QCOMPARE(rig.prompter.questions.size(), std::size_t(1));
    QVERIFY(heldBack);
    QCOMPARE(seenDuring, QStringList({"a.txt", "z.txt"}));
    QTRY_COMPARE_WITH_TIMEOUT(rig.names(Side::Left), QStringList({"a.txt", "m.txt", "z.txt"}),
                              kLong);
    // m.txt sorts between the two, so the mark goes from row 1 to row 2 with its file.
    QVERIFY(rig.marked(Side::Left, 2)); // z.txt, one row down
    QVERIFY(!fs::exists(fixture / "right/z.txt"));
}

void AutoRefreshTest::heldBackWhileAModalDialogIsOpen() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    Rig rig(fixture);
    rig.turnOn();
    // No command runs here: the dialog is opened with show, which returns at once, so an active
    // modal window by itself is what holds the refresh back.
    QDialog dialog(rig.w);
    dialog.setModal(true);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == &dialog, kLong);
    fixture.file("right/r.txt", "r");
    QTRY_VERIFY_WITH_TIMEOUT(rig.w->refreshHeldBack(), kLong);
    // Looked at while the refresh is held: the change is known, but the rows are not yet touched.
    QVERIFY(rig.rowOf(Side::Right, "r.txt") < 0);
    dialog.close();
    QTRY_VERIFY_WITH_TIMEOUT(rig.rowOf(Side::Right, "r.txt") >= 0, kLong);
    // Being held back ends with the refresh and does not stick to the window.
    QVERIFY(!rig.w->refreshHeldBack());
}

void AutoRefreshTest::anOperationsOwnChangesAreNotRefreshedAgain() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    fixture.file("left/a.txt", "a");
    Rig rig(fixture);
    rig.turnOn();
    // Made before the copy, so that any refresh caused by the copy's own writing would be counted.
    QSignalSpy refreshed(rig.w, &TfrmMain::refreshed);
    rig.clickBox(Side::Left, 0);
    rig.prompter.answers = {Answer::Yes};
    rig.w->menuItem("Copy1")->trigger();
    QVERIFY(rig.compared());
    QVERIFY(fs::exists(fixture / "right/a.txt"));
    QCOMPARE(rig.rowOf(Side::Right, "a.txt"), 0); // compared again by the command itself
    // A refresh would put "Refreshed" in place of the command's text, so the status is compared as
    // well as the count.
    const QString said = rig.status();
    // The copy's changes came before that comparison read the directory.
    QVERIFY(quillfen::test::postedEventsDelivered());
    QCoreApplication::processEvents();
    QVERIFY(!rig.w->refreshPending());
    QCOMPARE(refreshed.count(), 0);
    QCOMPARE(rig.status(), said);
    // A change after it is still seen.
    fixture.file("right/b.txt", "b");
    QTRY_VERIFY_WITH_TIMEOUT(rig.rowOf(Side::Right, "b.txt") >= 0, kLong);
}

void AutoRefreshTest::readsTheListedDirectoriesAndLeavesTheListsAlone() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right"), fixture.dir("other");
    fixture.file("left/a.txt", "a");
    fixture.file("left/b.log", "b");
    fixture.file("other/o.txt", "o");
    Rig rig(fixture);
    // The comparison is made with *.txt, which leaves b.log out; the refresh below has to go on
    // with that pattern.
    rig.w->cboFilespec->setEditText("*.txt");
    rig.w->cmdCompareClick();
    QVERIFY(rig.compared());
    QCOMPARE(rig.names(Side::Left), QStringList({"a.txt"}));
    rig.turnOn();
    // The user moves on in the list and the box without comparing.
    rig.open(Side::Left, fixture / "other");
    rig.w->cboFilespec->setEditText("*.*");
    fixture.file("left/c.txt", "c");
    fixture.file("left/d.log", "d");
    // c.txt appears and d.log does not: the refresh used the pattern of the last comparison,
    // although the box says *.* by now.
    QTRY_COMPARE_WITH_TIMEOUT(rig.names(Side::Left), QStringList({"a.txt", "c.txt"}), kLong);
    // The listed directory, which the rows come from, and the highlighted one, which the user has
    // moved to, stay apart; a refresh changes neither.
    QCOMPARE(rig.w->workspace().side(Side::Left).listedDirectory, fixture / "left");
    QCOMPARE(rig.w->workspace().side(Side::Left).highlighted, fixture / "other");
    QCOMPARE(rig.w->cboFilespec->currentText(), QString("*.*"));
    QCOMPARE(rig.w->workspace().fileSpec, std::string("*.*"));
    // A change in the directory the list shows now is not watched.
    fixture.file("other/p.txt", "p");
    QVERIFY(quillfen::test::postedEventsDelivered());
    QCoreApplication::processEvents();
    QVERIFY(!rig.w->refreshPending());
}

// Follows one directory through removal, return, replacement and a second removal. The number of
// messages is checked after each step, so that a repeated message would show at once.
void AutoRefreshTest::aDirectoryThatGoesIsReportedOnceAndAwaited() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    fixture.file("left/a.txt", "a");
    fixture.file("right/a.txt", "a");
    Rig rig(fixture);
    rig.turnOn();
    fs::remove_all(fixture / "right");
    QTRY_COMPARE_WITH_TIMEOUT(rig.prompter.messages.size(), std::size_t(1), kLong);
    const quillfen::test::ShownMessage m = rig.prompter.messages[0];
    QCOMPARE(m.caption, std::string("Error"));
    // rfind with position 0 tests how the text begins; what follows the directory name is left
    // open.
    QVERIFY(m.text.rfind("Unable to open directory " + (fixture / "right"), 0) == 0);
    QVERIFY(!rig.w->watchingSide(Side::Right));
    QVERIFY(rig.w->awaitingSide(Side::Right)); // its return is watched for
    QVERIFY(rig.w->watchingSide(Side::Left));
    QCOMPARE(rig.names(Side::Right), QStringList({"a.txt"})); // the rows as they were
    // A side that is awaited is not marked in the menu, unlike one that cannot be watched.
    QCOMPARE(rig.w->menuItem("RefreshAutomatically1")->text(), QString("&Refresh Automatically"));
    // A change on the other side tries again, and says nothing more.
    fixture.file("left/b.txt", "b");
    // The change must first be pending; otherwise the wait for nothing pending could succeed
    // before any refresh had been tried.
    QVERIFY(watcherCaughtUp(rig.w));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.w->refreshPending(), kLong);
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));

    // Made again, it is read and watched by itself: no F5.
    QSignalSpy refreshed(rig.w, &TfrmMain::refreshed);
    fixture.dir("right");
    fixture.file("right/c.txt", "c");
    QTRY_VERIFY_WITH_TIMEOUT(rig.rowOf(Side::Right, "c.txt") >= 0, kLong);
    // The new directory does not hold a.txt, so its old row on this side must be gone.
    QVERIFY(rig.rowOf(Side::Right, "a.txt") < 0);
    QVERIFY(rig.w->watchingSide(Side::Right));
    // c.txt could have been found by the read on return; d.txt, made afterwards, shows that the
    // new directory is watched as well.
    fixture.file("right/d.txt", "d");
    QTRY_VERIFY_WITH_TIMEOUT(rig.rowOf(Side::Right, "d.txt") >= 0, kLong);
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));

    // Removed and made again at once, between two refreshes: the new one is watched.
    fs::remove_all(fixture / "right");
    fixture.dir("right");
    fixture.file("right/e.txt", "e");
    // An inotify watch belongs to the directory itself, not to its name, so the new directory
    // needs a watch of its own. Finding e.txt shows it was read, and f.txt, made when nothing is
    // pending, shows it is watched.
    QTRY_VERIFY_WITH_TIMEOUT(rig.rowOf(Side::Right, "e.txt") >= 0, kLong);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.w->refreshPending(), kLong);
    fixture.file("right/f.txt", "f");
    QTRY_VERIFY_WITH_TIMEOUT(rig.rowOf(Side::Right, "f.txt") >= 0, kLong);
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));

    // Gone again after it was back: that is news, and said.
    fs::remove_all(fixture / "right");
    // The second message in all: the return in between ended the silence about this directory.
    QTRY_COMPARE_WITH_TIMEOUT(rig.prompter.messages.size(), std::size_t(2), kLong);
}

void AutoRefreshTest::followsSwapSidesAndEveryComparison() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right"), fixture.dir("other");
    Rig rig(fixture);
    // Key presses such as the one below need the window to be the active one.
    QVERIFY(rig.active());
    rig.turnOn();
    // Makes a file and waits until either side shows it. Looking on both sides keeps it valid
    // whichever way the directories are swapped.
    const auto seen = [&](const std::string& file) {
        fixture.file(file, "x");
        const QString name = QString::fromStdString(fs::path(file).filename().string());
        return QTest::qWaitFor(
            [&] { return rig.rowOf(Side::Left, name) >= 0 || rig.rowOf(Side::Right, name) >= 0; },
            kLong);
    };
    // Three swaps, an odd number, so the sides end exchanged: the left one lists "right" and the
    // right one "left". Files are made in both directories after each swap, with the swap's number
    // in their names and in the failure text.
    for (int swap = 0; swap < 3; ++swap) {
        rig.press(Qt::Key_W, Qt::ControlModifier);
        const std::string n = std::to_string(swap);
        QVERIFY(rig.w->watchingSide(Side::Left) && rig.w->watchingSide(Side::Right));
        QVERIFY2(seen("left/l" + n + ".txt"), n.c_str());
        QVERIFY2(seen("right/r" + n + ".txt"), n.c_str());
    }
    QCOMPARE(rig.w->workspace().side(Side::Left).listedDirectory, fixture / "right");
    QVERIFY(rig.rowOf(Side::Left, "r2.txt") >= 0);

    // F5 to another directory: that one is watched, the one it left is not.
    rig.open(Side::Left, fixture / "other");
    QVERIFY(rig.compare());
    QVERIFY(seen("other/o.txt"));
    QVERIFY(seen("left/l9.txt"));
    fixture.file("right/gone.txt", "x");
    QVERIFY(quillfen::test::postedEventsDelivered());
    QCoreApplication::processEvents();
    QVERIFY(!rig.w->refreshPending());
    QVERIFY(rig.prompter.messages.empty());
}

void AutoRefreshTest::aSideThatCannotBeWatchedIsSaidOnceAndShownInTheMenu() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    quillfen::test::RigSeams seams;
    // Slot 1 is the right side, so the left one is watched by the system as usual.
    seams.services.directoryChanges = [] { return std::make_unique<LimitedChanges>(1); };
    Rig rig(fixture, std::move(seams));
    QAction* item = rig.w->menuItem("RefreshAutomatically1");
    rig.turnOn();
    // The choice stays on in spite of the failure, because the left side can still follow its
    // changes.
    QVERIFY(item->isChecked());
    QCOMPARE(item->text(), QString("&Refresh Automatically (Right Side Not Watched)"));
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    const quillfen::test::ShownMessage m = rig.prompter.messages[0];
    QCOMPARE(m.caption, std::string("Warning"));
    QCOMPARE(m.text, "Unable to watch directory " + (fixture / "right") +
                         " for changes\nThe system's limit of watched directories is reached "
                         "(fs.inotify.max_user_watches)\nIts changes show only when you compare.");
    // Said once: not again at each comparison or refresh.
    QVERIFY(rig.compare());
    fixture.file("left/a.txt", "a");
    // The watched side goes on refreshing by itself while the other one cannot.
    QTRY_VERIFY_WITH_TIMEOUT(rig.rowOf(Side::Left, "a.txt") >= 0, kLong);
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    QCOMPARE(item->text(), QString("&Refresh Automatically (Right Side Not Watched)"));
    // Off, the item is itself again; on again, it says it again.
    item->trigger();
    QCOMPARE(item->text(), QString("&Refresh Automatically"));
    item->trigger();
    // Turning on again is a new request, so the warning is due again: two in all.
    QCOMPARE(rig.prompter.messages.size(), std::size_t(2));
}

void AutoRefreshTest::turnedOffStopsWatching() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    Rig rig(fixture);
    rig.turnOn();
    fixture.file("left/a.txt", "a");
    // Shows first that watching worked, so that the silence after turning it off means something.
    QTRY_VERIFY_WITH_TIMEOUT(rig.rowOf(Side::Left, "a.txt") >= 0, kLong);
    rig.w->menuItem("RefreshAutomatically1")->trigger();
    QVERIFY(!rig.w->watchingSide(Side::Left) && !rig.w->watchingSide(Side::Right));
    fixture.file("left/b.txt", "b");
    QVERIFY(quillfen::test::postedEventsDelivered());
    QCoreApplication::processEvents();
    // Nothing may be pending for b.txt, and the rows stay as the last refresh left them.
    QVERIFY(!rig.w->refreshPending());
    QCOMPARE(rig.names(Side::Left), QStringList({"a.txt"}));
}

// Supplies main with a QApplication, which the window needs. The moc file is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(AutoRefreshTest)
#include "auto_refresh_test.moc"
