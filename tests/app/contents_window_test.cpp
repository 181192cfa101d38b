// Options, Compare Contents through the real window: the pass runs in the background while
// the window stays in use and shows its verdicts when they come, a new comparison stops it
// and refuses what it read, Esc stops it, a date filter lets the pairs of the same bytes
// go in few model updates, and the choice is stored.
#include "app/grid_painting.h"
#include "app/main_form.h"
#include "platform/settings_store.h"
#include "prefs/options.h"
#include "support/temp_dir.h"
#include "window_rig.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

using namespace quillfen;
using quillfen::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Two file dates, kLater 86400 above kThen. A pair written with one on each side differs by date,
// so its rows are coloured until a verdict on the bytes overrules that.
constexpr std::int64_t kThen = 1'600'000'000;
constexpr std::int64_t kLater = kThen + 86400;

// The file reader seam: the system's reader behind a gate the test opens, or slowed down,
// counting the opens of each path.
class GatedReader final : public FileReader {
public:
    // Counts the open first, then waits at the gate, so an open still held there is already in the
    // count. The delay and the real open run after the lock is released: slowed readers don't hold
    // each other up, and the test thread can still read the counters.
    std::error_code open(const std::string& path, ReadPattern pattern,
                         std::unique_ptr<ReadableFile>& file) override {
        {
            std::unique_lock lock(mutex_);
            ++opens_[path];
            ++waiting_;
            // The wait gives up the mutex, so waiting() and openGate() can be called while readers
            // are held here. With the gate open it returns at once, and as the lock is held
            // throughout, the rise and fall of waiting_ is never seen from outside.
            changed_.wait(lock, [this] { return open_; });
            --waiting_;
        }
        if (delay_.count() > 0)
            std::this_thread::sleep_for(delay_);
        return systemFileReader().open(path, pattern, file);
    }
    // This and stamp() go straight to the system's reader: they neither wait at the gate nor count
    // as opens.
    bool isRegularFile(const std::string& path) override {
        return systemFileReader().isRegularFile(path);
    }
    std::error_code stamp(const std::string& path, FileStamp& out) override {
        return systemFileReader().stamp(path, out);
    }

    // Holds only the opens that reach the gate afterwards; one already past it goes on.
    void close() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void openGate() {
        std::lock_guard lock(mutex_);
        open_ = true;
        // Several reader threads may be held at once, so all are woken, not just one.
        changed_.notify_all();
    }
    // delay_ is read in open() without the mutex, so set it before a window that uses this reader
    // starts a pass.
    void slow(std::chrono::milliseconds d) { delay_ = d; }
    int waiting() {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    // Opens of paths under `dir`.
    int opensUnder(const std::string& dir) {
        std::lock_guard lock(mutex_);
        int n = 0;
        // The slash added to `dir` keeps a sibling with a longer name out: "right/" matches
        // "right/differ" but not "right2/differ".
        for (const auto& [path, count] : opens_)
            if (path.rfind(dir + "/", 0) == 0)
                n += count;
        return n;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    int waiting_ = 0;
    // Never cleared, so the counts run over the reader's whole life, across comparisons and
    // windows; a test compares two readings of them.
    std::map<std::string, int> opens_;
    std::chrono::milliseconds delay_{0};
};

// A window with both directories opened and its file reads sent through the test's reader. The
// window is given only a pointer, so the reader must be declared before the Rig and outlive it.
struct Rig : quillfen::test::WindowRig<> {
    Rig(const TempDir& fixture, GatedReader& reader, const std::string& right = "right")
        : WindowRig(fixture, seams(reader)) {
        openBoth(fixture / "left", fixture / right);
    }
    // Static because it is called for the base class's argument, before there is a Rig to call it
    // on.
    static quillfen::test::RigSeams seams(GatedReader& reader) {
        quillfen::test::RigSeams s;
        s.services.fileReader = &reader;
        return s;
    }
    void trigger(const char* item) { w->menuItem(item)->trigger(); }
    QString status() const { return w->lblContents->text(); }
    int row(const char* name) const { return rowOf(Side::Left, QString::fromUtf8(name)); }
    // The model gives a foreground only where it marks a difference; an invalid value means the
    // ordinary text colour.
    bool coloured(int r, Column col) const {
        return index(Side::Left, r, col).data(Qt::ForegroundRole).isValid();
    }
    // Read from the comparison itself, not through the grid's model, so it tells what was decided
    // apart from what is painted. `r` is not checked: it must be an existing row.
    ContentVerdict verdict(int r) const {
        return w->workspace().comparison.rows[std::size_t(r)].contents;
    }
};

// `same` pairs of the same bytes, newer on the left, and one pair of equal size and date
// whose bytes differ.
void makePairs(const TempDir& fixture, int same, const std::string& right = "right") {
    for (int i = 0; i < same; ++i) {
        const std::string name = "same" + std::to_string(1000 + i);
        fixture.file("left/" + name, "bytes of " + name, kLater);
        fixture.file(right + "/" + name, "bytes of " + name, kThen);
    }
    fixture.file("left/differ", "left side", kThen);
    // "rght" is short of a letter on purpose: both texts are 9 bytes, so with equal dates only
    // reading the bytes can tell the pair apart.
    fixture.file(right + "/differ", "rght side", kThen);
}

} // namespace

class ContentsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void thePassRunsInTheBackgroundAndItsVerdictsAreShown();
    void aNewComparisonStopsThePassAndRefusesWhatItRead();
    void escapeStopsThePass();
    void aDateFilterLetsThePairsOfTheSameBytesGo();
    void turnedOffTheDatesDecideAgain();
    void theChoiceIsStoredAndTakenAtStart();

private:
    // Lies under the test desktop's own home, so the user's settings are not touched.
    std::string settingsFile() const { return desktop_->home() / "config/Velmora.ini"; }
    std::unique_ptr<quillfen::test::TestDesktop> desktop_;
};

void ContentsWindowTest::initTestCase() {
    desktop_ = std::make_unique<quillfen::test::TestDesktop>();
}

void ContentsWindowTest::init() {
    // The choice is stored as soon as it is switched, so one test's would carry over to the next.
    // With the file gone each test starts with the option off.
    fs::remove(settingsFile());
}

void ContentsWindowTest::thePassRunsInTheBackgroundAndItsVerdictsAreShown() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    makePairs(fixture, 20);
    GatedReader reader;
    Rig rig(fixture, reader);
    QVERIFY(!rig.w->menuItem("CompareContents1")->isChecked()); // off at first
    QVERIFY(rig.compare());
    QVERIFY(!rig.w->contentsPassRunning());
    QVERIFY(!rig.w->lblContents->isVisible());

    reader.close();
    // A failed check returns from the test at once. Being declared after the Rig, this guard runs
    // before the Rig is destroyed, even then; otherwise a reader held at the gate would wait for
    // ever.
    const auto release = qScopeGuard([&] { reader.openGate(); }); // before the window goes
    quillfen::test::ResetCounter resets;
    resets.watch(rig.w);
    QSignalSpy changed(rig.w->models[Side::Left], &QAbstractItemModel::dataChanged);
    rig.trigger("CompareContents1"); // reads the rows shown, without reading them again
    QVERIFY(rig.w->contentsPassRunning());
    // A reader is held at the gate while this thread goes on, which shows that the reading is done
    // on another thread.
    QTRY_VERIFY(reader.waiting() > 0);
    QVERIFY(rig.w->lblContents->isVisible());
    QVERIFY(rig.w->btnStopContents->isVisible());
    // 21 is the 20 pairs of the same bytes and "differ".
    QCOMPARE(rig.status(), QString("Comparing contents: 0 of 21 pairs"));
    // Meanwhile the window is in use, and the dates decide.
    const int same = rig.row("same1005");
    QVERIFY(rig.coloured(same, colDate));
    rig.click(Side::Left, same, colName);
    QCOMPARE(rig.w->workspace().side(Side::Left).currentRow, same);
    rig.press(Qt::Key_Down);
    QCOMPARE(rig.w->workspace().side(Side::Left).currentRow, same + 1);

    reader.openGate();
    QTRY_VERIFY(!rig.w->contentsPassRunning());
    QCOMPARE(rig.status(), QString("Contents compared"));
    QVERIFY(!rig.w->btnStopContents->isVisible());
    QCOMPARE(rig.verdict(same), ContentVerdict::Same);
    // The dates still differ by a day, but the verdict Same takes their colour away.
    QVERIFY(!rig.coloured(same, colDate));
    const int differ = rig.row("differ");
    QCOMPARE(rig.verdict(differ), ContentVerdict::Different);
    QVERIFY(rig.coloured(differ, colName));
    QVERIFY(rig.index(Side::Left, differ, colName).data(kDifferenceMarkRole).toBool());
    QVERIFY(rig.index(Side::Right, differ, colName).data(kDifferenceMarkRole).toBool());
    QVERIFY(!rig.index(Side::Left, same, colName).data(kDifferenceMarkRole).toBool());
    QCOMPARE(rig.index(Side::Left, differ, colName).data(Qt::AccessibleDescriptionRole).toString(),
             QString("contents differ"));
    // The verdicts came in batches: no reset, a few updates, the user's place kept.
    QCOMPARE(resets.begun, 0);
    // One update for each pair would give at least 21.
    QVERIFY2(changed.count() < 10, qPrintable(QString::number(changed.count())));
    QCOMPARE(rig.w->workspace().side(Side::Left).currentRow, same + 1);
    QVERIFY(rig.prompter.messages.empty());
}

void ContentsWindowTest::aNewComparisonStopsThePassAndRefusesWhatItRead() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right"), fixture.dir("other");
    makePairs(fixture, 400);
    // The other directory's pairs all differ in size: its comparison has nothing to read,
    // so a verdict of the same bytes there could only be the first pass's.
    for (int i = 0; i < 400; ++i) {
        // The names are those of the first comparison, so a late verdict of the first pass would
        // find a row here to land on. The sizes differ by the 6 bytes of "other ": 23 against 17.
        const std::string name = "same" + std::to_string(1000 + i);
        fixture.file("other/" + name, "other bytes of " + name, kThen);
    }
    fixture.file("other/differ", "longer right side", kThen);
    GatedReader reader;
    // Slow enough for the first verdicts to be seen while most of the 401 pairs are still to be
    // read.
    reader.slow(std::chrono::milliseconds(10));
    Rig rig(fixture, reader);
    rig.trigger("CompareContents1");
    QVERIFY(rig.compare());
    QVERIFY(rig.w->contentsPassRunning());
    QTRY_COMPARE(rig.verdict(rig.row("same1000")), ContentVerdict::Same);

    rig.open(Side::Right, fixture / "other");
    QVERIFY(rig.compare());
    const int firstPassOpens = reader.opensUnder(fixture / "right");
    QVERIFY2(firstPassOpens < 2 * 401, "the first pass had not finished");
    QCOMPARE(rig.status(), QString("Contents compared")); // the new one, with nothing to read
    QVERIFY(!rig.w->contentsPassRunning());
    QTest::qWait(400); // a few batches' time
    // An unchanged count after the wait shows that the first pass has stopped reading, not merely
    // that its results are dropped.
    QCOMPARE(reader.opensUnder(fixture / "right"), firstPassOpens);
    for (int r = 0; r < rig.rows(); ++r)
        QCOMPARE(rig.verdict(r), ContentVerdict::Unchecked);
    QVERIFY(rig.coloured(0, colSize));
}

void ContentsWindowTest::escapeStopsThePass() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    makePairs(fixture, 400);
    GatedReader reader;
    reader.slow(std::chrono::milliseconds(10));
    Rig rig(fixture, reader);
    rig.trigger("CompareContents1");
    QVERIFY(rig.compare());
    QTRY_COMPARE(rig.verdict(rig.row("same1000")), ContentVerdict::Same);
    rig.press(Qt::Key_Escape);
    QTRY_VERIFY(!rig.w->contentsPassRunning());
    QVERIFY2(rig.status().startsWith("Contents comparison stopped; "), qPrintable(rig.status()));
    QVERIFY2(rig.status().endsWith(" of 401 pairs compared"), qPrintable(rig.status()));
    // A pair not read keeps what its dates say.
    const int last = rig.row("same1399");
    QCOMPARE(rig.verdict(last), ContentVerdict::Unchecked);
    QVERIFY(rig.coloured(last, colDate));
}

void ContentsWindowTest::aDateFilterLetsThePairsOfTheSameBytesGo() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    makePairs(fixture, 60);
    fixture.file("left/newer", "left is newer", kLater);
    // Again "rght" for equal sizes, 13 bytes each. This pair differs in both date and bytes, so it
    // must stay when the others leave the filtered list.
    fixture.file("right/newer", "rght is newer", kThen);
    GatedReader reader;
    Rig rig(fixture, reader);
    rig.w->cboDisplay->setCurrentIndex(int(DisplayFilter::DifferentDateTime));
    QVERIFY(rig.compared());
    // The 60 pairs and "newer"; "differ" has the same date on both sides, so the filter leaves it
    // out.
    QCOMPARE(rig.rows(), 61); // the pairs of the same bytes have other dates
    const int newer = rig.row("newer");
    rig.click(Side::Left, newer, colName);
    rig.clickBox(Side::Left, newer);
    QVERIFY(rig.marked(Side::Left, newer));

    quillfen::test::ResetCounter resets;
    resets.watch(rig.w);
    rig.trigger("CompareContents1");
    QTRY_VERIFY(!rig.w->contentsPassRunning());
    QCOMPARE(rig.names(Side::Left), QStringList({"newer"}));
    QVERIFY(resets.begun >= 1);
    // Dropping the 60 rows one at a time would take 60 resets.
    QVERIFY2(resets.begun < 5, qPrintable(QString::number(resets.begun))); // per batch, not per row
    QCOMPARE(resets.open(), 0);
    // The mark and the current row must follow the file "newer" through the resets, to row 0 of
    // the one-row list.
    QVERIFY(rig.marked(Side::Left, 0));
    QCOMPARE(rig.w->workspace().side(Side::Left).currentRow, 0);
    QCOMPARE(rig.w->pnlStat1->text(), QString(" 1 files; 13 bytes;  Selected: 1 files; 13 bytes"));
}

void ContentsWindowTest::turnedOffTheDatesDecideAgain() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    makePairs(fixture, 3);
    GatedReader reader;
    Rig rig(fixture, reader);
    // Switched on before comparing, so here the comparison itself starts the pass.
    rig.trigger("CompareContents1");
    QVERIFY(rig.compare());
    QTRY_VERIFY(!rig.w->contentsPassRunning());
    const int same = rig.row("same1001");
    QVERIFY(!rig.coloured(same, colDate));
    rig.click(Side::Left, same, colName);
    rig.clickBox(Side::Left, same);
    rig.trigger("CompareContents1"); // off: nothing is read again, the marks stay
    QVERIFY(!rig.w->lblContents->isVisible());
    // Checked without waiting: the colours must be back by the time the menu command returns.
    QVERIFY(rig.coloured(same, colDate));
    // Size and date are equal here, so without the contents nothing tells this pair apart.
    QVERIFY(!rig.coloured(rig.row("differ"), colName));
    QVERIFY(rig.marked(Side::Left, same));
    QVERIFY(!rig.w->workspace().comparison.compareContents);
}

void ContentsWindowTest::theChoiceIsStoredAndTakenAtStart() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    makePairs(fixture, 2);
    GatedReader reader;
    {
        // The inner block destroys the first window before the second is made, so the second can
        // only know the choice from the settings file; init() doesn't run between them.
        Rig rig(fixture, reader);
        rig.trigger("CompareContents1");
        QVERIFY(rig.w->menuItem("CompareContents1")->isChecked());
        QCOMPARE(userSettingsStore().read(kCompareContentsKey), std::optional<std::string>("1"));
    }
    Rig rig(fixture, reader);
    QVERIFY(rig.w->menuItem("CompareContents1")->isChecked());
    QVERIFY(rig.compare());
    // The ticked menu item alone would not show that the choice is in force; a pass that runs to
    // its end does.
    QTRY_COMPARE(rig.status(), QString("Contents compared"));
    QCOMPARE(rig.verdict(rig.row("same1000")), ContentVerdict::Same);
    rig.trigger("CompareContents1");
    // Switching off writes "0"; it doesn't remove the key.
    QCOMPARE(userSettingsStore().read(kCompareContentsKey), std::optional<std::string>("0"));
}

QTEST_MAIN(ContentsWindowTest)
#include "contents_window_test.moc"
