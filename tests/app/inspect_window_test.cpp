// The version window and the content check driven as a user drives them: a click on a row
// of the real TfrmMain, then Ctrl+I or Ctrl+K, over directories made for each test.
#include "app/file_grid.h"
#include "app/main_form.h"
#include "app/progress_dialog.h"
#include "app/startup.h"
#include "app/version_form.h"
#include "support/pe_builder.h"
#include "support/temp_dir.h"
#include "window_rig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <unistd.h>

using namespace quillfen;
using quillfen::test::ScriptedPrompter;
using quillfen::test::ShownMessage;
using quillfen::test::TempDir;

namespace {

// A window over fixture/left and fixture/right, compared.
struct Rig : quillfen::test::WindowRig<> {
    explicit Rig(const TempDir& fixture) : WindowRig(fixture) {
        openBoth(fixture / "left", fixture / "right");
        w->cmdCompareClick();
        compared();
    }
    // The user clicks the name cell of the row, in the grid of that side.
    bool click(Side side, const QString& shownName) {
        const int row = rowOf(side, shownName);
        if (row < 0)
            return false;
        // A window manager gives the activation back when a dialog closes; offscreen, the
        // test does.
        QApplication::setActiveWindow(w);
        WindowRig::click(side, row, colName);
        return QApplication::focusWidget() == grid(side);
    }
};

// Runs `look` once the widget shows; the modal loop that shows it keeps the timer going.
class WhenShown {
public:
    WhenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> look)
        : find_(std::move(find)), look_(std::move(look)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* shown = find_();
            if (shown == nullptr || !shown->isVisible() || seen_)
                return;
            seen_ = true;
            look_(shown);
        });
        timer_.start(5);
    }
    bool seen() const { return seen_; }

private:
    std::function<QWidget*()> find_;
    std::function<void(QWidget*)> look_;
    QTimer timer_;
    bool seen_ = false;
};

std::string pe(bool pe32Plus, const std::string& table = "040904E4") {
    const testing::Bytes b =
        testing::buildPe(
            {pe32Plus, testing::buildVersionBlock(testing::sampleVersion(table)), true})
            .bytes;
    return {b.begin(), b.end()};
}

const QString kSampleLines = "Company Name: Sample Works\n"
                             "File Description: Sample tool\n"
                             "File Version: 2.1.0.7\n"
                             "Internal Name: TOOL\n"
                             "Legal Copyright: (c) Sample Works\n"
                             "Original File Name: TOOL.EXE\n"
                             "Product Name: Sample Tool\n"
                             "Product Version: 2.1\n";

} // namespace

class InspectWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void versionWindowShowsTheRowsFiles();
    void contentCheckVerdicts();
    void longContentCheckShowsProgressAndCancels();
    void progressLinesNameTheWork();
    void progressDialogOnlyForLongWork();

private:
    std::unique_ptr<quillfen::test::TestDesktop> desktop_;
};

void InspectWindowTest::initTestCase() {
    desktop_ = std::make_unique<quillfen::test::TestDesktop>();
}

void InspectWindowTest::versionWindowShowsTheRowsFiles() {
    TempDir fixture;
    const std::string left = fixture.dir("left"), right = fixture.dir("right");
    fixture.file("left/tool.exe", pe(false));
    fixture.file("right/TOOL.EXE", pe(true, "040904B0")); // another translation only
    fixture.file("left/only.dll", pe(true));
    fixture.file("right/readme.txt", "MZ, and nothing more");
    Rig rig(fixture);
    TfrmVersion* form = rig.w->frmVersion;
    QVERIFY(form != nullptr);
    QCOMPARE(form->parentWidget(), rig.w);
    QVERIFY(!form->isVisible());

    struct Shown {
        QString title, text;
        bool modal = false;
        QSize size;
    };
    const auto failed = [](const char* why) {
        Shown s;
        s.title = why;
        return s;
    };
    // Shows the window for the row clicked on that side, reads it and closes it.
    const auto versionOf = [&](Side side, const QString& name, bool byEsc) {
        Shown seen;
        WhenShown watch([&] { return static_cast<QWidget*>(form); },
                        [&](QWidget*) {
                            seen = {form->windowTitle(), form->txtVersion->toPlainText(),
                                    QApplication::activeModalWidget() == form, form->size()};
                            if (byEsc)
                                QTest::keyClick(form->txtVersion, Qt::Key_Escape);
                            else
                                QTest::mouseClick(form->cmdClose, Qt::LeftButton);
                        });
        if (!rig.click(side, name))
            return failed("not clicked");
        rig.press(Qt::Key_I, Qt::ControlModifier);
        if (!watch.seen())
            return failed("not shown");
        if (form->isVisible() || !form->txtVersion->toPlainText().isEmpty())
            return failed("not closed and emptied");
        return seen;
    };

    const QString l = QString::fromStdString(left), r = QString::fromStdString(right);
    const Shown both = versionOf(Side::Left, "tool.exe", true);
    QCOMPARE(both.title, QString("Version Information"));
    QCOMPARE(both.text, "File: " + l + "/tool.exe\n" + kSampleLines + "\n" + "File: " + r +
                            "/TOOL.EXE\n"
                            "Company Name: \nFile Description: \nFile Version: \n"
                            "Internal Name: \nLegal Copyright: \nOriginal File Name: \n"
                            "Product Name: \nProduct Version: \n");
    QVERIFY(both.modal);
    QCOMPARE(both.size, QSize(497, 365)); // 629 by 479 drawn at 120 pixels per inch
    QCOMPARE(form->txtVersion->geometry(), QRect(0, 0, 496, 295));
    QCOMPARE(form->cmdClose->geometry(), QRect(200, 307, 97, 46));
    QCOMPARE(form->cmdClose->text(), QString("Close"));
    QVERIFY(form->txtVersion->isReadOnly());
    QCOMPARE(form->txtVersion->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // One side only, whichever side; the window shows only the new row's text.
    QCOMPARE(versionOf(Side::Left, "only.dll", false).text,
             "File: " + l + "/only.dll\n" + kSampleLines);
    QCOMPARE(versionOf(Side::Right, "readme.txt", false).text,
             "File: " + r + "/readme.txt\nNo version information available for this file\n");

    // While the header row of the active list is current, Ctrl+I does nothing: a click in
    // the left grid leaves the right one on its header, and the focus goes there.
    QVERIFY(rig.click(Side::Left, "tool.exe"));
    rig.w->grdFiles2->setFocus(Qt::TabFocusReason);
    QCOMPARE(rig.w->workspace().activeSide, Side::Right);
    QCOMPARE(rig.w->workspace().side(Side::Right).currentRow, -1);
    WhenShown never([&] { return static_cast<QWidget*>(form); }, [](QWidget* f) { f->close(); });
    rig.press(Qt::Key_I, Qt::ControlModifier);
    QVERIFY(quillfen::test::postedEventsDelivered());
    QVERIFY(!never.seen() && !form->isVisible());
    QVERIFY(rig.prompter.messages.empty());
}

void InspectWindowTest::contentCheckVerdicts() {
    TempDir fixture;
    const std::string left = fixture.dir("left"), right = fixture.dir("right");
    fixture.file("left/same.txt", "hello world");
    fixture.file("right/SAME.TXT", "hello world");
    fixture.file("left/changed.bin", "abcdef");
    fixture.file("right/changed.bin", "abcdeF"); // same size, date and time
    fixture.file("left/gone.txt", "x");
    fixture.file("right/gone.txt", "x");
    fixture.file("left/only.txt", "x");
    fixture.file("left/sizes.txt", "abc");
    fixture.file("right/sizes.txt", "abcd");
    Rig rig(fixture);
    // After the comparison the right file is replaced by a directory of its name.
    QCOMPARE(::unlink((right + "/gone.txt").c_str()), 0);
    fixture.dir("right/gone.txt");

    const struct {
        Side side;
        const char* name;
        ShownMessage message;
    } cases[] = {
        {Side::Left,
         "same.txt",
         {"CRC Result", "Files same.txt are identical", MessageIcon::Information}},
        {Side::Right,
         "SAME.TXT",
         {"CRC Result", "Files same.txt are identical", MessageIcon::Information}},
        {Side::Left,
         "changed.bin",
         {"CRC Result", "Files changed.bin are different", MessageIcon::Information}},
        {Side::Right,
         "gone.txt",
         {"Error", "Unable to read file " + right + "/gone.txt", MessageIcon::Warning}},
    };
    for (const auto& c : cases) {
        rig.prompter.messages.clear();
        QVERIFY2(rig.click(c.side, c.name), c.name);
        rig.press(Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
        QCOMPARE(rig.prompter.messages[0].caption, c.message.caption);
        QCOMPARE(rig.prompter.messages[0].text, c.message.text);
        QVERIFY(rig.prompter.messages[0].icon == c.message.icon);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // A row that the context menu would not offer the check for: one side blank, or sizes
    // that differ. The shortcut follows the same rule, whatever the menu was left at.
    for (const char* name : {"only.txt", "sizes.txt"}) {
        rig.prompter.messages.clear();
        QVERIFY2(rig.click(Side::Left, name), name);
        rig.press(Qt::Key_K, Qt::ControlModifier);
        QVERIFY2(rig.prompter.messages.empty(), name);
    }

    // The header row current in the active list: nothing is read, nothing is said.
    rig.prompter.messages.clear();
    QVERIFY(rig.click(Side::Left, "same.txt"));
    rig.w->grdFiles2->setFocus(Qt::TabFocusReason);
    QCOMPARE(rig.w->workspace().side(Side::Right).currentRow, -1);
    rig.press(Qt::Key_K, Qt::ControlModifier);
    QVERIFY(rig.prompter.messages.empty());
}

void InspectWindowTest::longContentCheckShowsProgressAndCancels() {
    TempDir fixture;
    fixture.dir("left");
    fixture.dir("right");
    constexpr std::uint64_t kSize = 32ull << 30; // holes: long to read, nothing on disk
    fixture.sparse("left/huge.img", kSize, 0);
    fixture.sparse("right/huge.img", kSize, 0);
    Rig rig(fixture);
    QVERIFY(rig.click(Side::Left, "huge.img"));

    QElapsedTimer clock;
    qint64 shownAfter = -1;
    QString caption, file, bytes;
    bool modal = false, busyCursor = false, barMoved = false;
    WhenShown watch([&] { return static_cast<QWidget*>(rig.w->findChild<ProgressDialog*>()); },
                    [&](QWidget* w) {
                        auto* d = static_cast<ProgressDialog*>(w);
                        shownAfter = clock.elapsed();
                        caption = d->windowTitle();
                        file = d->lblFile->text();
                        modal = QApplication::activeModalWidget() == d;
                        busyCursor = QApplication::overrideCursor() != nullptr &&
                                     QApplication::overrideCursor()->shape() == Qt::BusyCursor;
                        // The bytes go up while the dialog shows.
                        barMoved = QTest::qWaitFor([d] { return d->barProgress->value() > 0; });
                        bytes = d->lblBytes->text();
                        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
                    });
    clock.start();
    rig.press(Qt::Key_K, Qt::ControlModifier);
    QVERIFY(watch.seen());
    QVERIFY(shownAfter >= 450); // about half a second of the wait cursor alone first
    QCOMPARE(caption, QString("Check Content"));
    QCOMPARE(file, QString("Checking contents of huge.img"));
    QVERIFY2(bytes.endsWith(" of 68,719,476,736 bytes"), qPrintable(bytes));
    QVERIFY(modal && busyCursor && barMoved);
    // Cancelled: no verdict, nothing left on screen, the cursor back.
    QVERIFY(rig.prompter.messages.empty());
    QVERIFY(rig.w->findChild<ProgressDialog*>() == nullptr);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void InspectWindowTest::progressLinesNameTheWork() {
    // A copy's name is not valid UTF-8 and stays bytes; a file that grew while it was read
    // shows no more done than in all.
    const ProgressSnapshot copying{"/d/\xe9.bin", 1048576, 5242880, 3, 10};
    const ProgressSnapshot checking{"huge.img", 4096, 68719476736, 0, 0};
    const struct {
        Activity activity;
        ProgressSnapshot snapshot;
        const char* separator;
        ProgressLines lines;
    } cases[] = {
        {Activity::Copy,
         copying,
         ",",
         {"Copy", "Copying /d/\xe9.bin", "1,048,576 of 5,242,880 bytes; 3 of 10 files"}},
        {Activity::Move,
         copying,
         ".",
         {"Move", "Moving /d/\xe9.bin", "1.048.576 of 5.242.880 bytes; 3 of 10 files"}},
        {Activity::Trash,
         copying,
         "",
         {"Delete", "Moving to the trash /d/\xe9.bin", "1048576 of 5242880 bytes; 3 of 10 files"}},
        {Activity::CheckContents,
         checking,
         "\xc2\xa0",
         {"Check Content", "Checking contents of huge.img",
          "4\xc2\xa0"
          "096 of 68\xc2\xa0"
          "719\xc2\xa0"
          "476\xc2\xa0"
          "736 bytes"}},
    };
    const auto bytesOf = [](const std::string& s) { return QByteArray::fromStdString(s); };
    for (const auto& c : cases) {
        const ProgressLines got = progressLines(c.activity, c.snapshot, c.separator);
        QCOMPARE(bytesOf(got.caption), bytesOf(c.lines.caption));
        QCOMPARE(bytesOf(got.file), bytesOf(c.lines.file));
        QCOMPARE(bytesOf(got.bytes), bytesOf(c.lines.bytes));
    }

    Progress grown(Activity::CheckContents, 10, 0, "log.txt");
    grown.addBytes(25);
    QCOMPARE(bytesOf(progressLines(grown.activity(), grown.snapshot(), ",").bytes),
             QByteArray("25 of 25 bytes"));
}

void InspectWindowTest::progressDialogOnlyForLongWork() {
    QWidget owner;
    owner.show();
    using std::chrono::milliseconds;

    // Work that ends within the delay shows the wait cursor only. It ends from an event of
    // the window's, which goes on meanwhile; the delay is long enough that only a wait that
    // delivered no event could reach it.
    {
        Progress work(Activity::Copy, 0, 1);
        WhenShown watch([&] { return static_cast<QWidget*>(owner.findChild<ProgressDialog*>()); },
                        [](QWidget*) {});
        bool cursorDuring = false;
        QTimer::singleShot(0, [&] {
            cursorDuring = QApplication::overrideCursor() != nullptr &&
                           QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            work.finish();
        });
        ProgressDialog::waitFor(&owner, work, ",", milliseconds(60000));
        QVERIFY(cursorDuring);
        QVERIFY(!watch.seen());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // Longer work: the dialog, whose Esc cancels but which stays until the work has ended,
    // and then closes by itself.
    Progress work(Activity::Copy, 4938268, 10, "/data/<b>a</b>.txt");
    work.addBytes(1234567);
    for (int i = 0; i < 3; ++i)
        work.fileDone();
    QString caption, file, bytes;
    int bar = 0;
    bool stayedAfterEsc = false, buttonOff = false, cancelled = false, enterKept = false;
    WhenShown watch([&] { return static_cast<QWidget*>(owner.findChild<ProgressDialog*>()); },
                    [&](QWidget* w) {
                        auto* d = static_cast<ProgressDialog*>(w);
                        caption = d->windowTitle();
                        file = d->lblFile->text();
                        bytes = d->lblBytes->text();
                        bar = d->barProgress->value();
                        // Enter, typed for the window behind, cancels nothing; on the
                        // button with the focus neither.
                        d->cmdCancel->setFocus();
                        for (QWidget* target : {static_cast<QWidget*>(d), d->focusWidget()}) {
                            QTest::keyClick(target, Qt::Key_Return);
                            QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
                        }
                        enterKept = !work.cancelRequested() && d->cmdCancel->isEnabled();
                        QTest::keyClick(d, Qt::Key_Escape);
                        cancelled = work.cancelRequested();
                        // Once the dialog has shown this byte it has looked at the work
                        // again, and would have closed then.
                        work.addBytes(1);
                        stayedAfterEsc = QTest::qWaitFor([d] {
                                             return d->lblBytes->text().startsWith("1.234.568 of");
                                         }) &&
                                         d->isVisible();
                        buttonOff = !d->cmdCancel->isEnabled();
                        work.finish();
                    });
    ProgressDialog::waitFor(&owner, work, ".", milliseconds(100));
    QVERIFY(watch.seen());
    QCOMPARE(caption, QString("Copy"));
    QCOMPARE(file, QString("Copying /data/<b>a</b>.txt"));
    QCOMPARE(bytes, QString("1.234.567 of 4.938.268 bytes; 3 of 10 files"));
    QCOMPARE(bar, 250);
    QVERIFY(enterKept);
    QVERIFY(cancelled && stayedAfterEsc && buttonOff);
    QVERIFY(owner.findChild<ProgressDialog*>() == nullptr);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

QTEST_MAIN(InspectWindowTest)
#include "inspect_window_test.moc"
