// The window's display at its edges: where the main window stands after the first show,
// the hint of a long name or a cut size against the screen, control characters in names,
// and one message for one unreadable directory.
#include "app/display_text.h"
#include "app/file_grid.h"
#include "app/grid_painting.h"
#include "app/layout.h"
#include "app/main_form.h"
#include "app/save_dialog.h"
#include "grid/cell_colors.h"
#include "platform/directory_reader.h"
#include "platform/subdirectories.h"
#include "support/temp_dir.h"
#include "support/whole_reads.h"
#include "window_rig.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/stat.h>

using namespace quillfen;
using quillfen::test::TempDir;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

class OneSaveDialog final : public SaveDialog {
public:
    std::optional<std::string> execute(QWidget*) override { return std::exchange(answer, {}); }
    std::optional<std::string> answer;
};

// A directory that turns unreadable once it is armed, for the listing of files, for the
// directory lists, or both: what a permission change after the list was opened gives.
class TurningUnreadable final : public quillfen::test::WholeReadsOnly, public SubdirectoryReader {
public:
    std::error_code list(const std::string& directory,
                         const std::function<bool(std::string_view)>& wanted,
                         const std::function<void(const DirectoryEntry&)>& found) override {
        if (files && directory == path)
            return std::make_error_code(std::errc::permission_denied);
        if (throws && directory == path) {
            // Out of memory half way: some entries delivered, then the run is abandoned.
            int delivered = 0;
            return systemDirectoryReader().list(directory, wanted, [&](const DirectoryEntry& e) {
                if (++delivered > 1)
                    throw std::bad_alloc();
                found(e);
            });
        }
        return systemDirectoryReader().list(directory, wanted, found);
    }
    std::error_code identify(const std::string& directory, FileIdentity& out) override {
        return systemDirectoryReader().identify(directory, out);
    }
    std::unique_ptr<OpenedSubdirectories> open(const std::string& directory,
                                               std::error_code& err) override {
        if (subdirectories && directory == path) {
            err = std::make_error_code(std::errc::permission_denied);
            return nullptr;
        }
        return systemSubdirectoryReader().open(directory, err);
    }
    std::string path;
    bool files = false;
    bool subdirectories = false;
    bool throws = false;
};

struct Seams {
    OneSaveDialog save;
    TurningUnreadable reader;
};

struct Rig : Seams, quillfen::test::WindowRig<> {
    explicit Rig(const TempDir& fixture) : WindowRig(fixture, seams(*this)) {}
    static quillfen::test::RigSeams seams(Seams& s) {
        quillfen::test::RigSeams out;
        out.services.saveDialog = &s.save;
        out.services.reader = &s.reader;
        out.services.subdirectories = &s.reader;
        return out;
    }
    bool compareBoth(const TempDir& fixture) {
        openBoth(fixture / "left", fixture / "right");
        return compare();
    }
    // The mouse rests on a cell: the grid shows its hint, or hides it.
    GridHint* hover(Side side, int row, Column col) {
        FileGrid* g = grid(side);
        const QPoint at = centre(side, row, col);
        QHelpEvent e(QEvent::ToolTip, at, g->viewport()->mapToGlobal(at));
        QApplication::sendEvent(g->viewport(), &e);
        return g->hint();
    }
    QRect cellOnScreen(Side side, int row, Column col) const {
        const QRect r = grid(side)->visualRect(index(side, row, col));
        return QRect(grid(side)->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QRect workArea() const { return w->screen()->availableGeometry(); }
};

// Under a window manager the frame is known only once the window is framed.
bool framed(QWidget* w) {
    if (QGuiApplication::platformName() != "xcb")
        return true;
    return QTest::qWaitFor([w] { return w->frameGeometry().size() != w->size(); }, 5000);
}

} // namespace

class DisplayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowIsPlacedOnceWithItsFrameOnTheScreen();
    void hintShowsTheWholeNameOnTheScreen();
    void sizeThatDoesNotFitItsColumnGetsAHint();
    void controlCharactersShowAsPictures();
    void controlCharactersInGridsAndHintsButNotInFiles();
    void unreadableDirectoryGivesOneMessage();
    void failedSecondComparisonShowsItsErrorOverEmptyLists();

private:
    std::unique_ptr<quillfen::test::TestDesktop> desktop_;
};

void DisplayTest::initTestCase() {
    desktop_ = std::make_unique<quillfen::test::TestDesktop>();
}

void DisplayTest::windowIsPlacedOnceWithItsFrameOnTheScreen() {
    TempDir fixture;
    Rig rig(fixture);
    QWidget* w = rig.w;
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(framed(w));
    const QScreen* s = w->screen();
    const QPoint centred =
        windowPosition(s->geometry(), s->availableGeometry(), w->frameGeometry().size());
    if (QGuiApplication::platformName() == "xcb") {
        QTRY_COMPARE(w->frameGeometry().topLeft(), centred);
        QTest::qWait(300); // the window manager's answer to the place put right
        QCOMPARE(w->frameGeometry().topLeft(), centred);
    } else { // the offscreen platform counts its 2-pixel frame twice once a place is the frame's
        QVERIFY((w->frameGeometry().topLeft() - centred).manhattanLength() <= 4);
    }
    // The title bar is on the screen: on one of 600 pixels the frame's top is its top.
    QVERIFY(w->frameGeometry().top() >= s->availableGeometry().top());
    if (s->geometry().height() <= 600)
        QCOMPARE(w->frameGeometry().top(), s->availableGeometry().top());
    const QRect placed = w->frameGeometry();

    // Hidden and shown, minimised and restored: it stays where it is. Empty when it did.
    const auto wanders = [w](const QPoint& at) -> QString {
        const auto settled = [w, &at](const char* step) -> QString {
            if (!QTest::qWaitForWindowExposed(w) || !framed(w))
                return QString("%1: not shown").arg(step);
            QTest::qWait(200); // a window manager's own placement would come now
            const QPoint now = w->frameGeometry().topLeft();
            return now == at ? QString()
                             : QString("%1: at %2,%3, not %4,%5")
                                   .arg(step)
                                   .arg(now.x())
                                   .arg(now.y())
                                   .arg(at.x())
                                   .arg(at.y());
        };
        w->hide();
        w->show();
        if (QString e = settled("shown again"); !e.isEmpty())
            return e;
        w->showMinimized();
        if (!QTest::qWaitFor([w] { return w->isMinimized(); }))
            return "not minimised";
        w->showNormal();
        return settled("restored");
    };
    const QString wanderedFromTheCentre = wanders(placed.topLeft());
    QVERIFY2(wanderedFromTheCentre.isEmpty(), qPrintable(wanderedFromTheCentre));
    QCOMPARE(w->frameGeometry().size(), placed.size());

    // The same where the user has put it, as a drag of the title bar does: the frame goes there.
    const QPoint moved = placed.topLeft() + QPoint(30, 40);
    w->windowHandle()->setFramePosition(moved);
    QTRY_COMPARE(w->frameGeometry().topLeft(), moved);
    const QString wandered = wanders(moved);
    QVERIFY2(wandered.isEmpty(), qPrintable(wandered));
}

void DisplayTest::hintShowsTheWholeNameOnTheScreen() {
    TempDir fixture;
    fixture.dir("left");
    fixture.dir("right");
    std::string longName;
    while (longName.size() < 206)
        longName += "Quarterly report ";
    longName = longName.substr(0, 206) + ".txt";
    fixture.file("left/" + longName, "1");
    fixture.file("right/" + longName, "2");
    fixture.file("left/B.txt", "3");
    Rig rig(fixture);
    QVERIFY(rig.compareBoth(fixture));
    const int row = rig.rowOf(Side::Left, QString::fromStdString(longName));
    QVERIFY(row >= 0);
    const QRect area = rig.workArea();

    for (const Side side : kBothSides) {
        GridHint* hint = rig.hover(side, row, colName);
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QString::fromStdString(longName));
        QCOMPARE(hint->textFormat(), Qt::PlainText);
        QVERIFY2(area.contains(hint->geometry()),
                 qPrintable(QString("side %1 in %6,%7 %8x%9: hint %2,%3 %4x%5")
                                .arg(sideNumber(side))
                                .arg(hint->x())
                                .arg(hint->y())
                                .arg(hint->width())
                                .arg(hint->height())
                                .arg(area.x())
                                .arg(area.y())
                                .arg(area.width())
                                .arg(area.height())));
        // Wider than the screen, so wrapped: as many lines as the text needs at the most.
        const QFontMetrics fm(hint->font());
        const int advance = fm.horizontalAdvance(hint->text());
        QVERIFY(advance > area.width());
        const int inner = hint->contentsRect().width() - 2 * hint->margin();
        const int lines = (hint->contentsRect().height() - 2 * hint->margin()) / fm.height();
        QVERIFY2(lines >= (advance + inner - 1) / inner, qPrintable(QString::number(lines)));
        // Below the cell, as far left as the screen lets it be.
        const QRect cell = rig.cellOnScreen(side, row, colName);
        QCOMPARE(hint->y(), cell.bottom() + 1 + kHintDrop);
        QVERIFY(hint->x() <= cell.left());
    }

    // Near the bottom of the screen the hint goes above the cell.
    const QRect cell = rig.cellOnScreen(Side::Right, row, colName);
    rig.w->move(rig.w->pos() + QPoint(0, area.bottom() - 4 - cell.bottom()));
    QTRY_COMPARE(rig.cellOnScreen(Side::Right, row, colName).bottom(), area.bottom() - 4);
    GridHint* hint = rig.hover(Side::Right, row, colName);
    QVERIFY(hint->isVisible());
    QVERIFY(area.contains(hint->geometry()));
    QCOMPARE(hint->geometry().bottom() + 1,
             rig.cellOnScreen(Side::Right, row, colName).top() - kHintDrop);
}

void DisplayTest::sizeThatDoesNotFitItsColumnGetsAHint() {
    TempDir fixture;
    fixture.dir("left");
    fixture.dir("right");
    fixture.sparse("left/Big.iso", 123'456'789, 946684800);
    fixture.sparse("right/Big.iso", 12'345'678, 946684800);
    fixture.sparse("left/Huge.iso", 3'000'000'000, 946684800);
    fixture.sparse("right/Huge.iso", 3'221'225'472, 946684800);
    fixture.sparse("left/Small.iso", 99'999'999, 946684800);
    Rig rig(fixture);
    QVERIFY(rig.compareBoth(fixture));
    const int widths[] = {19, 119, 69, 61, 76, 38}; // the design width's
    const struct {
        Side side;
        const char* name;
        const char* hint; // empty: the size fits
    } cases[] = {
        {Side::Left, "Big.iso", "123,456,789"},
        {Side::Right, "Big.iso", ""},
        {Side::Left, "Huge.iso", "3,000,000,000"},
        {Side::Right, "Huge.iso", "3,221,225,472"},
        {Side::Left, "Small.iso", ""},
    };
    for (const auto& c : cases) {
        const int row = rig.rowOf(c.side, c.name);
        QVERIFY(row >= 0);
        GridHint* hint = rig.hover(c.side, row, colSize);
        const QString what = QString("%1 %2").arg(sideNumber(c.side)).arg(c.name);
        QVERIFY2(hint->isVisible() == (*c.hint != 0), qPrintable(what));
        if (*c.hint == 0)
            continue;
        QCOMPARE(hint->text(), QString(c.hint));
        const QRect cell = rig.cellOnScreen(c.side, row, colSize);
        QCOMPARE(hint->pos(), QPoint(cell.left(), cell.bottom() + 1 + kHintDrop));
    }
    // The columns keep their widths.
    for (const Side side : kBothSides)
        for (int col = colCheck; col <= colAttr; ++col)
            QCOMPARE(rig.grid(side)->columnWidth(col), widths[col]);
}

void DisplayTest::controlCharactersShowAsPictures() {
    const struct {
        const char* bytes;
        const char16_t* shown;
    } cases[] = {
        {"New\nline.txt", u"New\u240Aline.txt"},
        {"Tab\tstop\r.txt", u"Tab\u2409stop\u240D.txt"},
        {"Bell\a\x01.txt", u"Bell\u2407\u2401.txt"},
        {"Esc\x1b[31mred.txt", u"Esc\u241B[31mred.txt"},
        {"\x1f", u"\u241F"},
        {"Del\x7f.txt", u"Del\u2421.txt"},
        {"Nel\xc2\x85 and \xc2\x9f.txt", u"Nel\uFFFD and \uFFFD.txt"},
        {"Bad\xff.txt", u"Bad\uFFFD.txt"},
        {"Line\u2028and\u2029paragraph", u"Line\uFFFDand\uFFFDparagraph"},
        {"Rlo\u202etxt.exe", u"Rlo\uFFFDtxt.exe"},
        {"\u202a\u202b\u202c\u202d\u2066\u2067\u2068\u2069",
         u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        // What other scripts need in their words stays: joiners, marks, a soft hyphen.
        {"\u0645\u06cc\u200c\u062e\u0648\u0627\u0647\u0645 \u200d\u200e\u200f\u00ad",
         u"\u0645\u06cc\u200c\u062e\u0648\u0627\u0647\u0645 \u200d\u200e\u200f\u00ad"},
        {"Plain \xc3\x9cml\xc3\xa4ut & <b>.txt", u"Plain \u00DCml\u00E4ut & <b>.txt"},
        {"\xc2\xa0No-break", u"\u00A0No-break"},
    };
    for (const auto& c : cases)
        QCOMPARE(visibleText(c.bytes), QString::fromUtf16(c.shown));
}

void DisplayTest::controlCharactersInGridsAndHintsButNotInFiles() {
    TempDir fixture;
    fixture.dir("left");
    fixture.dir("right");
    const std::string lineFeed = "New\nline.txt";
    const std::string longOne = "Tab\t" + std::string(80, 'x') + "\x7f.txt";
    fixture.file("left/" + lineFeed, "line feed");
    fixture.file("left/" + longOne, "long");
    fixture.file("right/Esc\x1b[0m.txt", "escape");
    Rig rig(fixture);
    QVERIFY(rig.compareBoth(fixture));
    const QString shownLineFeed = visibleText(lineFeed);
    const int row = rig.rowOf(Side::Left, shownLineFeed);
    QVERIFY(row >= 0);
    QVERIFY(rig.rowOf(Side::Right, QString::fromUtf16(u"Esc\u241B[0m.txt")) >= 0);
    QVERIFY(!rig.cell(Side::Left, row, colName).contains('\n'));

    // The hint shows what the grid shows.
    const int longRow = rig.rowOf(Side::Left, visibleText(longOne));
    QVERIFY(longRow >= 0);
    GridHint* hint = rig.hover(Side::Left, longRow, colName);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), visibleText(longOne));

    // The report holds the name's bytes, quoted for its line feed.
    const std::string csv = fixture / "report.csv";
    rig.save.answer = csv;
    rig.w->menuItem("ExporttoCSVFile1")->trigger();
    const std::string report = readFile(csv);
    QVERIFY(report.find("\"" + lineFeed + "\"") != std::string::npos);
    QVERIFY(report.find(longOne) != std::string::npos);
    QVERIFY(report.find("\xe2\x90") == std::string::npos); // no control picture

    // F8 copies the file of the row to the other side under its own bytes.
    rig.click(Side::Left, row, colName);
    rig.press(Qt::Key_F8);
    QVERIFY(rig.prompter.messages.empty());
    QCOMPARE(readFile(fixture / ("right/" + lineFeed)), std::string("line feed"));
    QVERIFY(!exists(fixture / ("right/" + shownLineFeed.toStdString())));
}

void DisplayTest::unreadableDirectoryGivesOneMessage() {
    TempDir fixture;
    const std::string left = fixture.dir("left");
    fixture.dir("right");
    fixture.dir("left/sub");
    fixture.file("left/A.txt", "a");
    fixture.file("right/A.txt", "a");
    Rig rig(fixture);
    rig.reader.path = left;
    const std::string denied = std::make_error_code(std::errc::permission_denied).message();

    // Unreadable after its list was opened: the run reports it, the list's reading again
    // fails for the same reason and adds nothing.
    rig.openBoth(left, fixture / "right");
    rig.reader.files = rig.reader.subdirectories = true;
    QVERIFY(rig.compare());
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    QCOMPARE(rig.prompter.messages[0].caption, std::string("Error"));
    QCOMPARE(rig.prompter.messages[0].text, "Unable to read directory " + left + "\n" + denied);
    QCOMPARE(rig.cell(Side::Left, 0, colName), QString());
    QCOMPARE(rig.cell(Side::Right, 0, colName), QString("A.txt"));

    // Read again once it can be: no message, its files are back.
    rig.reader.files = rig.reader.subdirectories = false;
    rig.prompter.messages.clear();
    QVERIFY(rig.compare());
    QVERIFY(rig.prompter.messages.empty());
    QCOMPARE(rig.cell(Side::Left, 0, colName), QString("A.txt"));

    // Its files read but its list not: that is a failure of its own, and it is shown.
    rig.reader.subdirectories = true;
    QVERIFY(rig.compare());
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    QCOMPARE(rig.prompter.messages[0].text, "Unable to open directory " + left + "\n" + denied);
}

int rows(const Rig& rig) {
    return rig.grid(Side::Left)->model()->rowCount();
}

void DisplayTest::failedSecondComparisonShowsItsErrorOverEmptyLists() {
    TempDir fixture;
    const std::string left = fixture.dir("left"), right = fixture.dir("right");
    fixture.file("left/a.txt", "a");
    fixture.file("left/b.txt", "bb");
    fixture.file("right/b.txt", "b");
    fixture.file("right/c.txt", "ccc");
    Rig rig(fixture);
    QVERIFY(rig.compareBoth(fixture));
    rig.clickBox(Side::Left, 0);
    rig.clickBox(Side::Right, 2);
    const auto shown = [&] {
        QStringList texts;
        for (const Side s : kBothSides) {
            for (int row = 0; row < rows(rig); ++row)
                texts << rig.cell(s, row, colName) + "|" + rig.cell(s, row, colSize) + "|" +
                             (rig.marked(s, row) ? "x" : "");
            texts << rig.w->statPanels[s]->text();
        }
        return texts;
    };
    const QStringList before = shown();
    QCOMPARE(before[0], QString("a.txt|1|x"));
    const QString emptyPanel(" 0 files; 0 bytes;  Selected: 0 files; 0 bytes");

    // What a successful run would show differs on both sides.
    fixture.file("left/d.txt", "dddd");
    fixture.file("right/e.txt", "e");
    for (const std::string& failing : {left, right}) {
        rig.prompter.messages.clear();
        rig.reader.path = failing;
        rig.reader.throws = true;
        rig.press(Qt::Key_F5);
        QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
        QCOMPARE(rig.prompter.messages[0].caption, std::string("Error"));
        // The old rows were let go before the read, so that two comparisons never share
        // the memory: the lists are empty, their totals say so, and no file was touched.
        for (const Side s : kBothSides) {
            for (int row = 0; row < rows(rig); ++row)
                QCOMPARE(rig.cell(s, row, colName), QString());
            QCOMPARE(rig.w->statPanels[s]->text(), emptyPanel);
        }
        QVERIFY(exists(left + "/a.txt"));
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(rig.w->updatesEnabled());
    }

    // And once the directory reads again, the new listing replaces it, marks cleared.
    rig.reader.throws = false;
    rig.prompter.messages.clear();
    QVERIFY(rig.compare());
    QVERIFY(rig.prompter.messages.empty());
    QCOMPARE(rows(rig), 5);
    QCOMPARE(rig.cell(Side::Left, 3, colName), QString("d.txt"));
    for (int row = 0; row < rows(rig); ++row)
        QVERIFY(!rig.marked(Side::Left, row) && !rig.marked(Side::Right, row));
}

QTEST_MAIN(DisplayTest)
#include "display_test.moc"
