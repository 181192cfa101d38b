// Print from the window: Ctrl+P and the Print button through a scripted print dialog at
// its seam, printing through Qt's real printer to PDF and to the queues of a CUPS
// scheduler of the test's own, read back with poppler.
#include "app/main_form.h"
#include "app/print_setup_dialog.h"
#include "platform/print_system.h"
#include "private_cups.h"
#include "support/pdf_pages.h"
#include "support/temp_dir.h"
#include "support/work_and_backup.h"
#include "window_rig.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPrinter>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sys/resource.h>

using namespace quillfen;
using quillfen::test::TempDir;

namespace {

// Pins the time printed in the listing's heading, so a test can compare the whole heading line
// instead of a pattern.
class FixedClock final : public Clock {
public:
    // 898214400 is midnight UTC on 19 June 1998; with 56700 seconds added, the heading reads
    // 06/19/98 3:45pm.
    std::int64_t nowSeconds() override { return 898214400 + 15 * 3600 + 45 * 60; } // 3:45pm UTC
};

// Answers as a user would: Cancel, or OK with a PDF file or a print queue chosen.
struct PrintAnswer {
    // An answer left at its defaults is a Cancel.
    bool ok = false;
    std::string pdfFile;          // the PDF printer's output file
    // When both are set the queue wins: execute() looks at pdfFile only if this is empty.
    std::string queue;            // or a print queue
    bool grayscale = false;       // the dialog's Grayscale
    // toPage is read only when fromPage is above 0, so 2 and 3 choose two pages and 0 with any
    // toPage chooses all.
    int fromPage = 0, toPage = 0; // the dialog's "Pages from"; 0: all
};

// Stands in for the print dialog. Each execute() takes the front entry of answers and writes it
// into the window's printer as the real dialog would. With no answers left it cancels, so a dialog
// that a test did not expect prints nothing but still shows up in the count.
class ScriptedPrintSetupDialog final : public PrintSetupDialog {
public:
    bool execute(QWidget*, QPrinter& printer) override {
        // Counted before the answer is looked up, so cancelled and unscripted openings count too.
        ++shown;
        // Taken before the answer changes the printer: it is what the window handed in, not what
        // this dialog chose.
        offeredFile.push_back(printer.outputFileName().toStdString());
        if (answers.empty())
            return false;
        // A copy, because erase() would leave a reference to the front entry dangling.
        const PrintAnswer a = answers.front();
        answers.erase(answers.begin());
        // Cancel returns before any setter runs, so the printer keeps what it held.
        if (!a.ok)
            return false;
        if (!a.queue.empty()) {
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(QString::fromStdString(a.queue));
        } else {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(a.pdfFile));
        }
        // Colour mode and print range are set on every OK, the defaults included: the window may
        // hand in a printer that still carries the choices of the job before.
        printer.setColorMode(a.grayscale ? QPrinter::GrayScale : QPrinter::Color);
        if (a.fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(a.fromPage, a.toPage);
        } else {
            printer.setPrintRange(QPrinter::AllPages);
        }
        return true;
    }
    // Used up from the front, so a test fills it again before each print it starts.
    std::vector<PrintAnswer> answers;
    // One entry for each opening, in step with shown.
    std::vector<std::string> offeredFile; // what the printer held when the dialog opened
    int shown = 0;
};

// Every text the status bar showed while it was painted.
class StatusWatcher final : public QObject {
public:
    // The label is borrowed and must be alive here. Qt drops the filter by itself when either
    // object is destroyed.
    explicit StatusWatcher(QLabel* label) : label_(label) { label->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        // The text is taken at paint time because a text that is set and replaced without a
        // repaint is never seen by a user. Repaints of the same text add one entry only, but a
        // text that returns after another is listed again.
        if (o == label_ && e->type() == QEvent::Paint)
            if (shown.isEmpty() || shown.back() != label_->text())
                shown << label_->text();
        // False lets the label go on to handle the event, so watching does not stop it from
        // painting.
        return false;
    }
    QStringList shown;

private:
    QLabel* label_;
};

// A base of Rig rather than its members: bases are built in the order listed, so the dialog and
// the clock exist before WindowRig receives pointers to them, and they are destroyed after it.
struct PrintSeams {
    ScriptedPrintSetupDialog dialog;
    FixedClock clock;
};

struct Rig : PrintSeams, quillfen::test::WindowRig<> {
    explicit Rig(const TempDir& fixture) : WindowRig(fixture, seams(dialog, clock)) {}
    // Static, since it runs for the argument of a base constructor, when the Rig itself is not
    // built yet. Only addresses are stored, so both objects must outlive the window.
    static quillfen::test::RigSeams seams(PrintSetupDialog& d, Clock& c) {
        quillfen::test::RigSeams s;
        s.services.printSetupDialog = &d;
        s.services.clock = &c;
        return s;
    }
};

// Left: a.txt newer and larger than its right copy; b.txt the same on both sides.
struct Fixture {
    // Must stay the first member: left and right are made from it, and members are initialised in
    // the order declared.
    TempDir dir;
    std::string left = dir.dir("left"), right = dir.dir("right");
    Fixture() {
        // The tests find words by these values: the left a.txt prints size 6 and 01/01/01, the
        // right one size 5 and 01/01/00.
        dir.file("left/a.txt", "longer", 978343200); // 1 Jan 2001 10:00 UTC
        dir.file("right/a.txt", "short", 946720800); // 1 Jan 2000 10:00 UTC
        dir.file("left/b.txt", "same", 946720800);
        dir.file("right/b.txt", "same", 946720800);
    }
};

// Takes the height of the word found for row and returns the first word equal to text whose top is
// less than 0.03 away from it. On the row of a.txt, 01/01/01 gives the left date and 01/01/00 the
// right one. Null means that either word is missing. The result points into the page, so the page
// must outlive it.
const test::PdfWord* wordOnRowOf(const test::PdfPage& p, const std::string& row,
                                 const std::string& text) {
    const test::PdfWord* r = p.find(row);
    if (r == nullptr)
        return nullptr;
    for (const test::PdfWord& w : p.words)
        if (w.text == text && std::abs(w.yMin - r->yMin) < 0.03)
            return &w;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order declared, after initTestCase(). Each test builds its
// own Fixture and Rig; the desktop and the scheduler are shared, so a test that changes either
// puts it back, except for the last.
class PrintWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cancelPrintsNothingAndLeavesTheStatusBar();
    void okPrintsTheListingNamingEachPage();
    void monochromeSettingUnderlines();
    void failureIsShownInTheErrorBox();
    void failurePartWayKeepsTheFileThatWasThere();
    void printerIsColorAsksTheQueue();
    void queuesReceiveColourOrUnderlines();
    void queueRefusingJobsIsAnError();
    void grayscaleToAFileUnderlines();
    void pagesChosenAreThePagesPrinted();
    void aQueueGetsTheWholeJobWhateverTheTemporaryDirectory();
    void schedulerGoneAnswersMonochrome(); // last: it stops the scheduler

private:
    // The tests that need a queue ask this first and skip when it is false; those that print to
    // PDF files run regardless.
    bool cupsRuns();
    // Declared before cups_, so the scheduler is stopped before the desktop goes away.
    std::unique_ptr<quillfen::test::TestDesktop> desktop_;
    std::unique_ptr<quillfen::test::PrivateCups> cups_;
};

void PrintWindowTest::initTestCase() {
    desktop_ = std::make_unique<quillfen::test::TestDesktop>();
    // Before anything asks CUPS: it takes CUPS_SERVER once.
    cups_ = std::make_unique<quillfen::test::PrivateCups>();
    // A machine without a scheduler only gets a warning, so the rest of the tests still run there.
    if (!cups_->failure().empty())
        qWarning("Printing to CUPS queues is not tested: %s", cups_->failure().c_str());
}

bool PrintWindowTest::cupsRuns() {
    return cups_ && cups_->failure().empty();
}

void PrintWindowTest::cancelPrintsNothingAndLeavesTheStatusBar() {
    Fixture fx;
    Rig rig(fx.dir);
    rig.openBoth(fx.left, fx.right);
    QVERIFY(rig.compare());
    // A text from an earlier action. A completed print leaves the status bar empty, so finding
    // this text again shows that Cancel did not go down that path.
    rig.w->setStatusText("Export to x.csv completed");
    rig.dialog.answers = {PrintAnswer{false, fx.dir / "never.pdf", ""}};
    rig.press(Qt::Key_P, Qt::ControlModifier);
    // Proves that Ctrl+P reached the dialog; without it the checks below would also hold if the
    // key did nothing.
    QCOMPARE(rig.dialog.shown, 1);
    QCOMPARE(rig.w->StatusText->text(), QString("Export to x.csv completed"));
    QVERIFY(rig.prompter.messages.empty());
    QVERIFY(!QFile::exists(QString::fromStdString(fx.dir / "never.pdf")));
}

void PrintWindowTest::okPrintsTheListingNamingEachPage() {
    Fixture fx;
    Rig rig(fx.dir);
    rig.openBoth(fx.left, fx.right);
    QVERIFY(rig.compare());
    const std::string out = fx.dir / "listing.pdf";
    rig.dialog.answers = {PrintAnswer{true, out, ""}};
    // Installed before the key press, because the whole print runs inside press() and its page
    // messages are gone when that returns.
    StatusWatcher status(rig.w->StatusText);
    rig.press(Qt::Key_P, Qt::ControlModifier);
    QVERIFY2(rig.prompter.messages.empty(),
             rig.prompter.messages.empty() ? "" : rig.prompter.messages[0].text.c_str());
    QCOMPARE(rig.dialog.shown, 1);
    QVERIFY(status.shown.contains("Printing page 1"));
    // The page message is cleared once the print is over, and the wait cursor is taken off the
    // stack.
    QCOMPARE(rig.w->StatusText->text(), QString());
    QVERIFY(QApplication::overrideCursor() == nullptr);

    const std::vector<test::PdfPage> pages = test::pdfPages(out);
    QCOMPARE(pages.size(), std::size_t(1));
    const test::PdfPage& p = pages[0];
    QVERIFY(p.find("Page") != nullptr);
    // The page number stands on the page twice: on a line of its own, and at the end of the
    // heading that carries FixedClock's time.
    QCOMPARE(p.lineOf(*p.find("Page")), std::string("Page 1"));
    QCOMPARE(p.lineOf(*p.find("File")),
             std::string("File Specs: *.* Filter: All Files 06/19/98 3:45pm Page 1"));
    QVERIFY(p.find(fx.left) != nullptr && p.find(fx.right) != nullptr);
    // Both sides of b.txt hold the 4 bytes "same" with the same time, so the row repeats itself.
    QCOMPARE(p.lineOf(*p.find("b.txt")),
             std::string("b.txt 4 01/01/00 10:00:00am b.txt 4 01/01/00 10:00:00am"));
    // The PDF printer prints colour: the newer date in red.
    const test::PageImage image(out, 1, 150);
    test::Rgb8 mean;
    // Only the left a.txt has this date, so the word found cannot be the older one.
    const test::PdfWord* newer = wordOnRowOf(p, "a.txt", "01/01/01");
    QVERIFY(newer != nullptr);
    QVERIFY(image.colouredPixels(*newer, &mean) > 20);
    // A mean strong in red and weak in green and blue, so another colour would not pass.
    QVERIFY(mean.r > 150 && mean.g < 100 && mean.b < 100);

    // The Print button does the same; the dialog opens on the printer chosen last time.
    QFile::remove(QString::fromStdString(out));
    // The first answer was used up by the first print. The PDF is removed as well, so the page
    // counted at the end can only come from this one.
    rig.dialog.answers = {PrintAnswer{true, out, ""}};
    QTest::mouseClick(rig.w->cmdPrint, Qt::LeftButton);
    QCOMPARE(rig.dialog.shown, 2);
    QCOMPARE(rig.dialog.offeredFile.back(), out);
    QCOMPARE(test::pdfPages(out).size(), std::size_t(1));
}

void PrintWindowTest::monochromeSettingUnderlines() {
    Fixture fx;
    Rig rig(fx.dir);
    rig.openBoth(fx.left, fx.right);
    QVERIFY(rig.compare());
    // The dialog's answer below still asks for colour, so the underlines can come only from this
    // setting.
    rig.w->settings().PrintMono = true;
    const std::string out = fx.dir / "mono.pdf";
    rig.dialog.answers = {PrintAnswer{true, out, ""}};
    // Starts the print from the menu action, besides the shortcut and the button used above.
    rig.w->menuItem("Print1")->trigger();
    const std::vector<test::PdfPage> pages = test::pdfPages(out);
    QCOMPARE(pages.size(), std::size_t(1));
    const test::PageImage image(out, 1, 150);
    const test::PdfWord* newer = wordOnRowOf(pages[0], "a.txt", "01/01/01");
    // The size of the left a.txt, "longer". It differs from the 5 on the right, so it is marked
    // like the date.
    const test::PdfWord* size = wordOnRowOf(pages[0], "a.txt", "6");
    const test::PdfWord* same = wordOnRowOf(pages[0], "b.txt", "01/01/00");
    QVERIFY(newer && size && same);
    QCOMPARE(image.colouredPixels(*newer), 0);
    QVERIFY(image.underlined(*newer));
    QVERIFY(image.underlined(*size));
    // The files of this row are equal: underlines mark differences, not every date.
    QVERIFY(!image.underlined(*same));
}

void PrintWindowTest::failureIsShownInTheErrorBox() {
    Fixture fx;
    Rig rig(fx.dir);
    rig.openBoth(fx.left, fx.right);
    QVERIFY(rig.compare());
    // A plain file used as a directory makes opening the PDF fail with ENOTDIR. Unlike a directory
    // without write permission, this fails for root too.
    const std::string blocker = fx.dir.file("blocker", "x");
    rig.dialog.answers = {PrintAnswer{true, blocker + "/listing.pdf", ""}};
    rig.press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    const test::ShownMessage& m = rig.prompter.messages[0];
    QCOMPARE(m.caption, std::string("Error"));
    QCOMPARE(m.icon, MessageIcon::Stop);
    QCOMPARE(m.text, "Error writing to file " + blocker + "/listing.pdf\nNot a directory");
    // Failure has to clean up as success does: no page message and no wait cursor may stay behind.
    QCOMPARE(rig.w->StatusText->text(), QString());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void PrintWindowTest::failurePartWayKeepsTheFileThatWasThere() {
    Fixture fx;
    Rig rig(fx.dir);
    rig.openBoth(fx.left, fx.right);
    QVERIFY(rig.compare());
    // 3000 bytes, more than the 2048 that may be written below, so a file that was overwritten or
    // cut short cannot compare equal.
    const std::string old(3000, 'o');
    const std::string out = fx.dir.file("listing.pdf", old);
    rig.dialog.answers = {PrintAnswer{true, out, ""}};
    // Writes past 2 KiB fail with EFBIG while the print runs.
    rlimit before{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
    rlimit small = before;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it back without
    // privileges.
    small.rlim_cur = 2048;
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the
    // program can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    rig.press(Qt::Key_P, Qt::ControlModifier);
    // Put back before the first check: a failing check returns from the test at once and would
    // leave the limit on all that follows.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    QCOMPARE(rig.prompter.messages[0].caption, std::string("Error"));
    // Only the start is compared, so the system's wording of the reason stays open.
    QVERIFY(rig.prompter.messages[0].text.starts_with("Error writing to file " + out));
    QFile kept(QString::fromStdString(out));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll().toStdString(), old);
    // The dialog opens on the user's file again, not on the one printed aside.
    rig.dialog.answers = {PrintAnswer{false, "", ""}};
    rig.press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(rig.dialog.offeredFile.back(), out);
}

void PrintWindowTest::printerIsColorAsksTheQueue() {
    if (!cupsRuns())
        QSKIP(("no CUPS scheduler of the test's own: " + cups_->failure()).c_str());
    using test::PrivateCups;
    // The two queues differ in the ColorDevice and DefaultColorSpace of their PPDs. No name and an
    // unknown name both count as not colour.
    QVERIFY(PrinterIsColor(PrivateCups::kColorQueue));
    QVERIFY(!PrinterIsColor(PrivateCups::kMonoQueue));
    QVERIFY(!PrinterIsColor(""));
    QVERIFY(!PrinterIsColor("no-such-queue"));
}

// Colour is expected only when the printer, the setting, the dialog and the user's queue options
// all allow it. Each case after the first takes one of these away.
void PrintWindowTest::queuesReceiveColourOrUnderlines() {
    if (!cupsRuns())
        QSKIP(("no CUPS scheduler of the test's own: " + cups_->failure()).c_str());
    using test::PrivateCups;
    struct Case {
        const char* queue;
        bool printMono;
        bool grayscale;      // the dialog's Grayscale
        const char* options; // the user's lpoptions for the queue
        bool colour;         // what the queue receives: colours, or underlines
    };
    const Case cases[] = {
        {PrivateCups::kColorQueue, false, false, "", true},
        {PrivateCups::kMonoQueue, false, false, "", false},
        {PrivateCups::kColorQueue, true, false, "", false}, // the setting wins over the printer
        {PrivateCups::kColorQueue, false, true, "", false}, // so does the job's own mode
        {PrivateCups::kColorQueue, false, false, "print-color-mode=monochrome", false},
    };
    // CUPS reads a user's own queue options from .cups/lpoptions in the home directory, here that
    // of the test desktop.
    const std::string lpoptions = desktop_->home() / ".cups/lpoptions";
    for (const Case& c : cases) {
        Fixture fx;
        Rig rig(fx.dir);
        rig.openBoth(fx.left, fx.right);
        QVERIFY(rig.compare());
        rig.w->settings().PrintMono = c.printMono;
        // Cases on the same queue share one output file, so it is deleted first; otherwise a job
        // that never arrived would be judged by the page of the case before.
        const std::string out = cups_->output(c.queue);
        ::unlink(out.c_str());
        std::filesystem::create_directories(desktop_->home() / ".cups");
        // Written anew for each case, empty when there are no options, so that nothing carries
        // over. The temporary stream closes at the end of the statement, before the print starts.
        std::ofstream(lpoptions) << (*c.options
                                         ? std::string("Dest ") + c.queue + " " + c.options + "\n"
                                         : "");
        rig.dialog.answers = {PrintAnswer{true, "", c.queue, c.grayscale}};
        rig.press(Qt::Key_P, Qt::ControlModifier);
        QVERIFY2(rig.prompter.messages.empty(),
                 rig.prompter.messages.empty() ? "" : rig.prompter.messages[0].text.c_str());
        QCOMPARE(rig.w->StatusText->text(), QString());
        // The window is done once the job is handed over; the scheduler writes the file later, so
        // the page is read only when the queue is empty.
        QVERIFY2(cups_->waitIdle(60), c.queue);
        const std::vector<test::PdfPage> pages = test::pdfPages(out);
        QCOMPARE(pages.size(), std::size_t(1));
        QVERIFY(pages[0].find("Page") != nullptr);
        const test::PageImage image(out, 1, 150);
        const test::PdfWord* newer = wordOnRowOf(pages[0], "a.txt", "01/01/01");
        const test::PdfWord* older = wordOnRowOf(pages[0], "a.txt", "01/01/00");
        const test::PdfWord* same = wordOnRowOf(pages[0], "b.txt", "01/01/00");
        QVERIFY(newer && older && same);
        test::Rgb8 mean;
        // On a colour page the newer date is red and the older one blue; on the others both are
        // free of colour and underlined.
        if (c.colour) {
            QVERIFY(image.colouredPixels(*newer, &mean) > 20);
            QVERIFY(mean.r > 150 && mean.g < 100 && mean.b < 100);
            QVERIFY(image.colouredPixels(*older, &mean) > 20);
            QVERIFY(mean.b > 150 && mean.r < 100 && mean.g < 100);
            QVERIFY(!image.underlined(*newer));
        } else {
            QCOMPARE(image.colouredPixels(*newer), 0);
            QCOMPARE(image.colouredPixels(*older), 0);
            QVERIFY(image.underlined(*newer));
            QVERIFY(image.underlined(*older));
        }
        QVERIFY(!image.underlined(*same));
        QCOMPARE(image.colouredPixels(*same), 0);
    }
    // The tests after this one print to the same queues and must not find the last case's
    // monochrome option.
    std::filesystem::remove(lpoptions);
}

void PrintWindowTest::grayscaleToAFileUnderlines() {
    Fixture fx;
    Rig rig(fx.dir);
    rig.openBoth(fx.left, fx.right);
    QVERIFY(rig.compare());
    const std::string out = fx.dir / "gray.pdf";
    // The fourth value is the dialog's Grayscale. PrintMono is left alone, so the job's own mode
    // has to bring the underlines.
    rig.dialog.answers = {PrintAnswer{true, out, "", true}};
    rig.press(Qt::Key_P, Qt::ControlModifier);
    QVERIFY(rig.prompter.messages.empty());
    const std::vector<test::PdfPage> pages = test::pdfPages(out);
    QCOMPARE(pages.size(), std::size_t(1));
    const test::PageImage image(out, 1, 150);
    const test::PdfWord* older = wordOnRowOf(pages[0], "a.txt", "01/01/00");
    QVERIFY(older != nullptr);
    QVERIFY(image.underlined(*older));
}

void PrintWindowTest::pagesChosenAreThePagesPrinted() {
    Fixture fx;
    // With a.txt and b.txt this makes 152 rows. The files are made before compare() so that the
    // listing includes them.
    for (int i = 0; i < 150; ++i) // three pages of Letter or A4
        fx.dir.file("left/n" + std::to_string(1000 + i) + ".txt", "x");
    Rig rig(fx.dir);
    rig.openBoth(fx.left, fx.right);
    QVERIFY(rig.compare());
    const std::string out = fx.dir / "range.pdf";
    rig.dialog.answers = {PrintAnswer{true, out, "", false, 2, 3}};
    rig.press(Qt::Key_P, Qt::ControlModifier);
    QVERIFY(rig.prompter.messages.empty());
    const std::vector<test::PdfPage> pages = test::pdfPages(out);
    QCOMPARE(pages.size(), std::size_t(2));
    // Pages keep their number in the full listing: the first sheet of this file is Page 2, not
    // Page 1.
    QCOMPARE(pages[0].lineOf(*pages[0].find("Page")), std::string("Page 2"));
    QCOMPARE(pages[1].lineOf(*pages[1].find("Page")), std::string("Page 3"));

    // A range past the end prints nothing and says so; the file there stays.
    const std::string kept = fx.dir.file("kept.pdf", "mine");
    // The listing ends at page 3, so pages 9 to 12 select nothing.
    rig.dialog.answers = {PrintAnswer{true, kept, "", false, 9, 12}};
    rig.press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    QVERIFY2(rig.prompter.messages[0].text.find("none of them is in the pages chosen") !=
                 std::string::npos,
             rig.prompter.messages[0].text.c_str());
    QCOMPARE(test::readFile(kept), std::string("mine"));
}

// The job goes to the scheduler as it is drawn: a temporary directory that takes nothing
// (full, or past the file size limit) cuts nothing, and the job carries the directories'
// names.
void PrintWindowTest::aQueueGetsTheWholeJobWhateverTheTemporaryDirectory() {
    if (!cupsRuns())
        QSKIP(("no CUPS scheduler of the test's own: " + cups_->failure()).c_str());
    using test::PrivateCups;
    Fixture fx;
    Rig rig(fx.dir);
    rig.openBoth(fx.left, fx.right);
    QVERIFY(rig.compare());
    const std::string out = cups_->output(PrivateCups::kColorQueue);
    ::unlink(out.c_str());
    rig.dialog.answers = {PrintAnswer{true, "", PrivateCups::kColorQueue}};
    const std::string blocker = fx.dir.file("blocker", "x");
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // The path lies below a plain file, so no temporary file can be created there.
    qputenv("TMPDIR", QByteArray::fromStdString(blocker + "/tmp"));
    rlimit before{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
    rlimit small = before;
    // The limit holds for this process only. The scheduler was started earlier and keeps its own,
    // so it can still write its spool and the output file.
    small.rlim_cur = 1024;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    rig.press(Qt::Key_P, Qt::ControlModifier);
    // Limit, signal and TMPDIR are put back before the checks, which may leave the test early.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    qputenv("TMPDIR", oldTmp);
    QVERIFY2(rig.prompter.messages.empty(),
             rig.prompter.messages.empty() ? "" : rig.prompter.messages[0].text.c_str());
    QVERIFY(cups_->waitIdle(60));
    const std::vector<test::PdfPage> pages = test::pdfPages(out);
    QCOMPARE(pages.size(), std::size_t(1));
    QVERIFY(wordOnRowOf(pages[0], "b.txt", "01/01/00") != nullptr);
    const std::vector<std::string> titles = cups_->jobTitles();
    // The title names both directories, left then right. The job is finished by now, so the list
    // has to include completed jobs.
    QVERIFY(std::find(titles.begin(), titles.end(), "Quillfen: " + fx.left + " | " + fx.right) !=
            titles.end());
}

void PrintWindowTest::queueRefusingJobsIsAnError() {
    if (!cupsRuns())
        QSKIP(("no CUPS scheduler of the test's own: " + cups_->failure()).c_str());
    using test::PrivateCups;
    // cupsreject makes the queue turn new jobs away while the scheduler keeps running.
    QVERIFY(cups_->admin({"/usr/sbin/cupsreject", PrivateCups::kMonoQueue}));
    Fixture fx;
    Rig rig(fx.dir);
    rig.openBoth(fx.left, fx.right);
    QVERIFY(rig.compare());
    rig.dialog.answers = {PrintAnswer{true, "", PrivateCups::kMonoQueue}};
    rig.press(Qt::Key_P, Qt::ControlModifier);
    // Accepts jobs again before anything is checked, so a failing check cannot leave the queue
    // closed for later tests.
    QVERIFY(cups_->admin({"/usr/sbin/cupsaccept", PrivateCups::kMonoQueue}));
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    const test::ShownMessage& m = rig.prompter.messages[0];
    QCOMPARE(m.caption, std::string("Error"));
    const std::string head = std::string("Error printing on ") + PrivateCups::kMonoQueue + "\n";
    // The reason's words are not fixed, but some text must follow the line that names the queue.
    QVERIFY2(m.text.rfind(head, 0) == 0 && m.text.size() > head.size(), m.text.c_str());
    QCOMPARE(rig.w->StatusText->text(), QString());
}

void PrintWindowTest::schedulerGoneAnswersMonochrome() {
    if (!cupsRuns())
        QSKIP(("no CUPS scheduler of the test's own: " + cups_->failure()).c_str());
    // Stopping leaves failure() empty, so cupsRuns() would still say yes; a queue test placed
    // after this one would fail instead of skipping.
    cups_->stop();
    // The queue that counted as colour before: with nobody to ask, the answer falls back to
    // monochrome.
    QVERIFY(!PrinterIsColor(test::PrivateCups::kColorQueue));
}

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file, not in a header.
QTEST_MAIN(PrintWindowTest)
#include "print_window_test.moc"
