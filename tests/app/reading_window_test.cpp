// The comparison read off the window's thread: the window answers while the rows are read,
// the commands that work on them wait, a newer comparison overtakes an older one, and the
// new rows come in one reset. A reader that holds a listing until the test lets it go keeps
// a read under way for as long as the test looks.
#include "app/directory_list.h"
#include "app/file_grid.h"
#include "app/layout.h"
#include "app/main_form.h"
#include "support/faulty_reader.h"
#include "support/held_reader.h"
#include "support/temp_dir.h"
#include "window_rig.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <thread>
#include <type_traits>

using namespace quillfen;
using quillfen::test::HeldReader;
using quillfen::test::TempDir;

namespace {

template <class Reader> struct ReaderSeam { Reader reader; };

// A window over fixture/left and fixture/right whose directory reading is the test's.
template <class Reader> struct Rig : ReaderSeam<Reader>, quillfen::test::WindowRig<> {
    explicit Rig(const TempDir& fixture)
        : WindowRig(fixture, seams(ReaderSeam<Reader>::reader)), left(fixture / "left"),
          right(fixture / "right") {
        openBoth(left, right);
    }
    static quillfen::test::RigSeams seams(DirectoryReader& r) {
        quillfen::test::RigSeams s;
        s.services.reader = &r;
        return s;
    }
    // A held listing is let go before the window waits for its read.
    ~Rig() {
        if constexpr (std::is_same_v<Reader, HeldReader>)
            reader.release();
    }
    using ReaderSeam<Reader>::reader;
    bool enabled(const char* item) const { return w->menuItem(item)->isEnabled(); }
    QString status() const { return w->StatusText->text(); }
    bool hourglass() const {
        return QApplication::overrideCursor() != nullptr &&
               QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    }
    const std::string left, right;
};

using HeldRig = Rig<HeldReader>;

} // namespace

class ReadingWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aComparisonIsReadOffTheWindowsThreadAndSwapsInOneReset();
    void aNewerComparisonOvertakesTheOneUnderWay();
    void theGridsKeepNothingOfTheOldRowsWhileTheNewOnesAreRead();
    void whatTheUserChangesDuringTheReadStaysTheirs();
    void theCommandAfterAFileCommandShowsItsStatusWithTheNewRows();
    void aReadThatFailsGivesTheWindowBack();
    void aRefreshsRowsWaitForTheDialogOpenedDuringItsRead();
    void closingTheWindowDuringTheReadIsSafe();

private:
    std::unique_ptr<quillfen::test::TestDesktop> desktop_;
};

void ReadingWindowTest::initTestCase() {
    desktop_ = std::make_unique<quillfen::test::TestDesktop>();
}

void ReadingWindowTest::aComparisonIsReadOffTheWindowsThreadAndSwapsInOneReset() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    fixture.file("left/a.txt", "a");
    fixture.file("right/b.txt", "b");
    HeldRig rig(fixture);
    QVERIFY(rig.compare());
    QVERIFY(rig.enabled("Copy2") && rig.enabled("SelectAll1"));
    quillfen::test::ResetCounter resets;
    resets.watch(rig.w);

    rig.reader.holdNext(rig.left);
    QTest::keyClick(rig.w, Qt::Key_F5);
    QVERIFY(rig.reader.waitUntilHeld());
    QVERIFY(rig.w->reading());
    QVERIFY(!rig.reader.listedOn(std::this_thread::get_id()));
    // The old rows went in one reset: the lists show no rows and no totals, drawn as usual,
    // under the hourglass and the status, and the window goes on answering.
    QCOMPARE(resets.begun, 2);
    QCOMPARE(resets.open(), 0);
    QCOMPARE(rig.names(Side::Left), QStringList({""}));
    QCOMPARE(rig.w->pnlStat1->text(), QString());
    QCOMPARE(rig.status(), QString("Reading directories"));
    QVERIFY(rig.hourglass());
    QVERIFY(rig.w->updatesEnabled());
    QVERIFY(quillfen::test::postedEventsDelivered());
    // The commands that work on the rows wait for them; the keys do nothing meanwhile.
    for (const char* item : {"Copy1", "Delete1", "Synchronize1", "SwapSides1", "Undo1", "Print1",
                             "ExporttoCSVFile1", "SelectAll1", "Copy2", "Rename2", "CRCCheck1"})
        QVERIFY2(!rig.enabled(item), item);
    QVERIFY(!rig.w->cmdCopy->isEnabled());
    QVERIFY(rig.enabled("Compare1") && rig.enabled("About1"));
    rig.grid(Side::Left)->setFocus();
    QTest::keyClick(rig.grid(Side::Left), Qt::Key_F8);
    QTest::keyClick(rig.grid(Side::Left), Qt::Key_F8, Qt::ControlModifier);
    QVERIFY(rig.prompter.questions.empty());
    rig.click(Side::Left, 0, colName, Qt::RightButton);
    QVERIFY(!rig.w->mnuPopup->isVisible());

    rig.reader.release();
    QVERIFY(rig.compared());
    // The new rows in one reset more, and everything as after any comparison.
    QCOMPARE(resets.begun, 4);
    QCOMPARE(resets.ended, 4);
    QCOMPARE(rig.names(Side::Left), QStringList({"a.txt", ""}));
    QCOMPARE(rig.names(Side::Right), QStringList({"", "b.txt"}));
    QCOMPARE(rig.w->pnlStat1->text().left(18), QString(" 1 files; 1 bytes;"));
    QCOMPARE(rig.status(), QString());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(rig.enabled("Copy1") && rig.enabled("Copy2") && rig.enabled("SelectAll1"));
    QVERIFY(rig.w->cmdCopy->isEnabled());
    QVERIFY(!rig.enabled("Undo1"));     // its own rule: nothing done yet
    QVERIFY(!rig.enabled("CRCCheck1")); // a.txt has no partner
    QVERIFY(rig.prompter.messages.empty());

    // A refusal reads nothing and resets nothing.
    rig.open(Side::Right, rig.left);
    rig.press(Qt::Key_F5);
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    QCOMPARE(rig.prompter.messages[0].text, std::string(kSameDirectoryText));
    QVERIFY(!rig.w->reading());
    QCOMPARE(resets.begun, 4);
    QCOMPARE(rig.names(Side::Left), QStringList({"a.txt", ""}));
}

void ReadingWindowTest::aNewerComparisonOvertakesTheOneUnderWay() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    const std::int64_t t = 1700000000;
    fixture.file("left/a.txt", "a", t);
    fixture.file("right/a.txt", "a", t + 1);
    fixture.file("left/b.txt", "b", t);
    HeldRig rig(fixture);
    QVERIFY(rig.compare());
    rig.w->menuItem("ToleranceTwoSeconds1")->trigger();
    QVERIFY(rig.compared());

    // The first read waits in the reader; a filter change starts the second, which reads
    // the directories as they are now and is shown, under the same tolerance.
    rig.reader.holdNext(rig.left);
    QTest::keyClick(rig.w, Qt::Key_F5);
    QVERIFY(rig.reader.waitUntilHeld());
    fixture.file("left/c.txt", "c", t);
    rig.w->cboDisplay->setCurrentIndex(int(DisplayFilter::DifferentNames));
    QVERIFY(rig.compared());
    QCOMPARE(rig.names(Side::Left), QStringList({"b.txt", "c.txt"}));
    QCOMPARE(rig.w->workspace().comparison.tolerance, TimeTolerance::TwoSeconds);
    QCOMPARE(rig.status(), QString());
    QVERIFY(QApplication::overrideCursor() == nullptr);

    // The first read, let go, stops looking at files, and its rows are never shown.
    rig.reader.release();
    QVERIFY(QTest::qWaitFor([&] { return rig.reader.ended(rig.left) == 4; }));
    QVERIFY(quillfen::test::postedEventsDelivered());
    QCOMPARE(rig.reader.found(rig.left), std::size_t(2 + 2 + 0 + 3));
    QCOMPARE(rig.names(Side::Left), QStringList({"b.txt", "c.txt"}));
    QVERIFY(!rig.w->reading());
    QVERIFY(rig.enabled("Copy1"));
}

// Qt's row header keeps room for every row it has had (eight bytes each), even once its
// model has none: the grids give theirs up with the old rows, so that a read of a million
// rows after F5 needs no more memory than the first one did, and the new header lays out
// the new rows as the old one did.
void ReadingWindowTest::theGridsKeepNothingOfTheOldRowsWhileTheNewOnesAreRead() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        fixture.file(std::string("left/") + name, "x");
    fixture.file("right/b.txt", "y");
    HeldRig rig(fixture);
    QVERIFY(rig.compare());
    PerSide<QPointer<QHeaderView>> old;
    for (const Side s : kBothSides) {
        old[s] = rig.grid(s)->verticalHeader();
        QCOMPARE(old[s]->count(), 4);
    }

    rig.reader.holdNext(rig.left);
    QTest::keyClick(rig.w, Qt::Key_F5);
    QVERIFY(rig.reader.waitUntilHeld());
    for (const Side s : kBothSides) {
        QVERIFY(old[s].isNull());
        QVERIFY(rig.grid(s)->verticalHeader()->count() <= 1);
    }

    fixture.file("left/e.txt", "x");
    rig.reader.release();
    QVERIFY(rig.compared());
    for (const Side s : kBothSides) {
        FileGrid* const g = rig.grid(s);
        const QHeaderView* rows = g->verticalHeader();
        QVERIFY(rows->isHidden());
        QCOMPARE(rows->count(), 5);
        QCOMPARE(rows->sectionResizeMode(4), QHeaderView::Fixed);
        QCOMPARE(g->rowHeight(4), kRowHeight);
        QCOMPARE(g->rowViewportPosition(3) - g->rowViewportPosition(0), 3 * kRowHeight);
    }
    QCOMPARE(rig.names(Side::Left), QStringList({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}));
}

void ReadingWindowTest::whatTheUserChangesDuringTheReadStaysTheirs() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    const std::string elsewhere = fixture.dir("elsewhere");
    fixture.file("left/a.txt", "a");
    fixture.file("left/a.doc", "d");
    fixture.file("elsewhere/e.doc", "e");
    HeldRig rig(fixture);
    QVERIFY(rig.compare());

    rig.reader.holdNext(rig.left);
    QTest::keyClick(rig.w, Qt::Key_F5);
    QVERIFY(rig.reader.waitUntilHeld());
    // The user types the next file patterns and opens another directory meanwhile.
    QComboBox* box = rig.w->cboFilespec;
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "*.doc");
    rig.open(Side::Right, elsewhere);
    rig.reader.release();
    QVERIFY(rig.compared());

    // The rows are the ones asked for; the box, the list and the focus are the user's.
    QCOMPARE(rig.names(Side::Left), QStringList({"a.doc", "a.txt"}));
    QCOMPARE(rig.w->workspace().listedFileSpec, std::string("*.*"));
    QCOMPARE(rig.w->workspace().side(Side::Right).listedDirectory, rig.right);
    QCOMPARE(box->currentText(), QString("*.doc"));
    QCOMPARE(box->lineEdit()->cursorPosition(), 5);
    QCOMPARE(box->itemText(0), QString("*.*"));
    QCOMPARE(rig.w->Dir2->directory(), elsewhere);
    QCOMPARE(QApplication::focusWidget(), box);

    // F5 then compares what the user chose.
    rig.press(Qt::Key_F5);
    QVERIFY(rig.compared());
    QCOMPARE(rig.names(Side::Left), QStringList({"a.doc", ""}));
    QCOMPARE(rig.names(Side::Right), QStringList({"", "e.doc"}));
    QCOMPARE(QApplication::focusWidget(), rig.grid(Side::Left));
}

void ReadingWindowTest::theCommandAfterAFileCommandShowsItsStatusWithTheNewRows() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    fixture.file("left/a.txt", "a");
    HeldRig rig(fixture);
    QVERIFY(rig.compare());
    rig.grid(Side::Left)->setFocus();

    // F8 copies at once; the comparison after it is read off the thread, and the command's
    // status comes only with its rows.
    rig.reader.holdNext(rig.right);
    QTest::keyClick(rig.grid(Side::Left), Qt::Key_F8);
    QVERIFY(rig.reader.waitUntilHeld());
    QCOMPARE(rig.status(), QString("Reading directories"));
    QVERIFY(rig.w->pnlStat2->text().isEmpty());
    rig.reader.release();
    QVERIFY(rig.compared());
    QCOMPARE(rig.names(Side::Right), QStringList({"a.txt"}));
    QCOMPARE(rig.status(), QString("File copied"));
    QVERIFY(rig.enabled("Undo1"));
    QVERIFY(rig.prompter.messages.empty());
}

void ReadingWindowTest::aReadThatFailsGivesTheWindowBack() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    fixture.file("left/a.txt", "a");
    Rig<quillfen::test::FaultyReader> rig(fixture);
    QVERIFY(rig.compare());
    rig.reader.throwing.insert(rig.left);
    rig.press(Qt::Key_F5);
    QVERIFY(rig.compared());
    // The error, the emptied lists with their totals, the status and the commands back.
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    QCOMPARE(rig.prompter.messages[0].caption, std::string("Error"));
    QCOMPARE(rig.prompter.messages[0].text, std::string(std::bad_alloc().what()));
    QCOMPARE(rig.names(Side::Left), QStringList({""}));
    QCOMPARE(rig.w->pnlStat1->text().left(18), QString(" 0 files; 0 bytes;"));
    QCOMPARE(rig.status(), QString());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(rig.enabled("Copy1") && rig.enabled("SelectAll1"));

    rig.reader.throwing.clear();
    QVERIFY(rig.compare());
    QCOMPARE(rig.names(Side::Left), QStringList({"a.txt"}));
}

void ReadingWindowTest::aRefreshsRowsWaitForTheDialogOpenedDuringItsRead() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    fixture.file("left/a.txt", "a");
    HeldRig rig(fixture);
    QVERIFY(rig.compare());
    rig.w->menuItem("RefreshAutomatically1")->trigger();
    QVERIFY(rig.w->menuItem("RefreshAutomatically1")->isChecked());

    // A change, and the refresh reads in the background: no hourglass, no status of its own.
    rig.reader.holdNext(rig.left);
    fixture.file("left/b.txt", "b");
    // The change reaches the window through its event loop, which runs while this waits.
    QVERIFY(QTest::qWaitFor([&] { return rig.reader.waiting(); }, 30000));
    QVERIFY(rig.w->reading());
    QVERIFY(!rig.hourglass());
    QCOMPARE(rig.status(), QString());
    QCOMPARE(rig.names(Side::Left), QStringList({"a.txt"})); // the rows shown stay meanwhile
    QVERIFY(!rig.enabled("Copy1"));
    rig.clickBox(Side::Left, 0); // marks are the user's, and come over to the new rows

    // A dialog opens before the rows come: they wait until it closes.
    QDialog dialog(rig.w);
    dialog.setModal(true);
    dialog.show();
    QTRY_VERIFY(QApplication::activeModalWidget() == &dialog);
    rig.reader.release();
    QVERIFY(QTest::qWaitFor([&] { return rig.reader.ended(rig.left) == 2; }));
    QVERIFY(quillfen::test::postedEventsDelivered());
    QCOMPARE(rig.names(Side::Left), QStringList({"a.txt"}));
    QVERIFY(rig.w->reading());
    dialog.close();
    QVERIFY(QTest::qWaitFor([&] { return !rig.w->reading(); }, 30000));
    QCOMPARE(rig.names(Side::Left), QStringList({"a.txt", "b.txt"}));
    QVERIFY(rig.marked(Side::Left, 0));
    QCOMPARE(rig.status(), QString("Refreshed"));
    QVERIFY(rig.enabled("Copy1"));
}

void ReadingWindowTest::closingTheWindowDuringTheReadIsSafe() {
    // The window goes while its read is under way: the read's thread is stopped and waited
    // for, and hands nothing to the window that is gone (AddressSanitizer and
    // ThreadSanitizer watch this).
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    for (int i = 0; i < 200; ++i)
        fixture.file("left/f" + std::to_string(i) + ".txt", "x");
    auto rig = std::make_unique<HeldRig>(fixture);
    QVERIFY(rig->compare());
    rig->reader.holdNext(rig->left);
    QTest::keyClick(rig->w, Qt::Key_F5);
    QVERIFY(rig->reader.waitUntilHeld());
    rig->w->close();
    QVERIFY(rig->w->reading());
    rig->reader.release();
    rig.reset();
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(quillfen::test::postedEventsDelivered());
}

QTEST_MAIN(ReadingWindowTest)
#include "reading_window_test.moc"
