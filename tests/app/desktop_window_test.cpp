// The window as the desktop meets it: a screen reader's tree of every control, the marks as
// checkable cells, differences told in words, the context menu from the keyboard; the icon
// theme's pictures; the icon and the name a task bar matches with the desktop entry.
#include "app/about_box.h"
#include "app/anywhere_form.h"
#include "app/comparison_model.h"
#include "app/directory_list.h"
#include "app/file_grid.h"
#include "app/main_form.h"
#include "app/preferences_form.h"
#include "app/rename_form.h"
#include "app/startup.h"
#include "app/synch_form.h"
#include "app/version_form.h"
#include "app/volume_selector.h"
#include "support/temp_dir.h"
#include "window_rig.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>

using namespace quillfen;
using quillfen::test::localTime;
using quillfen::test::TempDir;

namespace {

// Rows of the fixture, in the order the comparison gives them.
enum Row { rEqual, rLeftOnly, rNewer, rOlder, rRightOnly, rSize, kRows };

struct Fixture {
    Fixture() {
        const auto t = localTime(2020, 5, 1, 10, 0, 0);
        dir.dir("left");
        dir.dir("right");
        dir.dir("left/sub");
        dir.file("left/equal.txt", "same", t);
        dir.file("right/equal.txt", "same", t);
        dir.file("left/leftonly.txt", "l", t);
        dir.file("left/newer.doc", "n", localTime(2021, 6, 2, 11, 0, 0));
        dir.file("right/newer.doc", "n", localTime(2020, 6, 1, 9, 0, 0));
        dir.file("left/older.doc", "o", localTime(2019, 1, 1, 9, 0, 0));
        dir.file("right/older.doc", "o", localTime(2022, 3, 4, 8, 0, 0));
        dir.file("right/rightonly.txt", "r", t);
        dir.file("left/size.txt", "short", t);
        dir.file("right/size.txt", "much longer", t);
    }
    TempDir dir;
};

struct Rig : quillfen::test::WindowRig<> {
    explicit Rig(const TempDir& fixture) : WindowRig(fixture) {
        openBoth(fixture / "left", fixture / "right");
    }
};

QAccessibleInterface* accessible(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

QString nameOf(QObject* o) {
    return accessible(o)->text(QAccessible::Name);
}

// Every interface under `root`, depth first.
void walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit) {
    visit(root);
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* child = root->child(i))
            walk(child, visit);
}

QAccessibleTableInterface* table(FileGrid* grid) {
    return accessible(grid)->tableInterface();
}

QAccessibleInterface* cell(FileGrid* grid, int row, Column col) {
    return table(grid)->cellAt(row, col);
}

} // namespace

class DesktopWindowTest : public QObject {
    Q_OBJECT
private slots:
    void everyControlIsNamedForWhatItIs();
    void theGridsOfferTheShownColumnsOnly();
    void marksAreCheckableCellsWithTheirState();
    void differencesShownByColourAreToldInWords();
    void theContextMenuOpensFromTheKeyboardAtTheCurrentRow();
    void picturesComeFromTheIconThemeWhereItHasThem();
    void theTaskBarFindsTheIconAndTheEntry();
};

void DesktopWindowTest::everyControlIsNamedForWhatItIs() {
    Fixture fixture;
    Rig rig(fixture.dir);
    QVERIFY(rig.compare());
    TfrmMain& w = *rig.w;

    const struct {
        QWidget* control;
        QAccessible::Role role;
        const char* name;
    } named[] = {
        {w.grdFiles1, QAccessible::Table, "Left files"},
        {w.grdFiles2, QAccessible::Table, "Right files"},
        {w.Dir1, QAccessible::List, "Left directories"},
        {w.Dir2, QAccessible::List, "Right directories"},
        {w.ScrollBar1, QAccessible::ScrollBar, "Scroll both lists"},
        {w.btnUpLevel1, QAccessible::Button, "Up one level"},
        {w.btnUpLevel2, QAccessible::Button, "Up one level"},
        {w.Drive1, QAccessible::ComboBox, "Left volume"},
        {w.Drive2, QAccessible::ComboBox, "Right volume"},
        {w.cboDir1, QAccessible::ComboBox, "Left recent directories"},
        {w.cboDir2, QAccessible::ComboBox, "Right recent directories"},
        {w.cboDisplay, QAccessible::ComboBox, "Display filter"},
        {w.cboFilespec, QAccessible::ComboBox, "File specifications"},
        {w.cmdCompare, QAccessible::Button, "Compare"},
        {w.cmdSynch, QAccessible::Button, "Synch"},
        // The dialogs' own.
        {w.frmAnywhere->Dir1, QAccessible::List, "Directories"},
        {w.frmAnywhere->Drive1, QAccessible::ComboBox, "Volume"},
        {w.frmRename->txtNewName, QAccessible::EditableText, "New name"},
    };
    for (const auto& n : named) {
        QAccessibleInterface* a = accessible(n.control);
        QVERIFY2(a != nullptr, qPrintable(n.control->objectName()));
        QCOMPARE(a->role(), n.role);
        QCOMPARE(a->text(QAccessible::Name), QString(n.name));
    }
    // The selectors keep their names when they show another volume or directory; their
    // value is what they show.
    rig.open(Side::Left, fixture.dir / "left/sub");
    QCOMPARE(nameOf(w.Drive1), QString("Left volume"));
    QCOMPARE(nameOf(w.cboDir1), QString("Left recent directories"));
    QCOMPARE(accessible(w.cboDir1)->text(QAccessible::Value),
             QString::fromStdString(fixture.dir / "left"));

    // Whatever a screen reader can reach and act on has a name, in the window and in each
    // dialog the start-up made, shown as its command shows it.
    const QList<QAccessible::Role> controls{
        QAccessible::Table,    QAccessible::List,         QAccessible::ComboBox,
        QAccessible::Button,   QAccessible::ScrollBar,    QAccessible::CheckBox,
        QAccessible::MenuItem, QAccessible::EditableText, QAccessible::RadioButton};
    QStringList unnamed;
    const auto walkShown = [&](QWidget* window) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        walk(accessible(window), [&](QAccessibleInterface* a) {
            if (controls.contains(a->role()) && !a->state().invisible &&
                a->text(QAccessible::Name).isEmpty())
                unnamed << QString("%1: %2 (%3)")
                               .arg(window->objectName(),
                                    a->object() ? a->object()->objectName() : "?")
                               .arg(int(a->role()));
        });
    };
    walkShown(&w);
    for (QWidget* dialog : std::initializer_list<QWidget*>{
             w.frmAbout, w.frmVersion, w.frmRename, w.frmSynch, w.frmPreferences, w.frmAnywhere}) {
        QVERIFY(dialog != nullptr);
        walkShown(dialog);
        dialog->hide();
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
}

void DesktopWindowTest::theGridsOfferTheShownColumnsOnly() {
    Fixture fixture;
    Rig rig(fixture.dir);
    QVERIFY(rig.compare());
    for (const Side side : kBothSides) {
        QAccessibleTableInterface* t = table(rig.grid(side));
        QCOMPARE(t->columnCount(), kShownColumns);
        QCOMPARE(t->rowCount(), int(kRows));
        QStringList titles;
        for (int c = 0; c < t->columnCount(); ++c)
            titles << t->columnDescription(c);
        QCOMPARE(titles, QStringList({"", "File Name", "Size", "Date", "Time", "Attr"}));
        // No cell of the machine-readable columns is among the table's children.
        walk(accessible(rig.grid(side)), [&](QAccessibleInterface* a) {
            if (QAccessibleTableCellInterface* c = a->tableCellInterface())
                QVERIFY(c->columnIndex() < kShownColumns);
            QVERIFY(!a->text(QAccessible::Name).contains("20200501"));
        });
    }
    // A cell is named by the text it shows.
    QCOMPARE(cell(rig.grid(Side::Left), rNewer, colSize)->text(QAccessible::Name),
             rig.cell(Side::Left, rNewer, colSize));
}

void DesktopWindowTest::marksAreCheckableCellsWithTheirState() {
    Fixture fixture;
    Rig rig(fixture.dir);
    QVERIFY(rig.compare());
    FileGrid* left = rig.grid(Side::Left);

    QAccessibleInterface* box = cell(left, rNewer, colCheck);
    QVERIFY(box->state().checkable);
    QVERIFY(!box->state().checked);
    QCOMPARE(box->text(QAccessible::Name), rig.cell(Side::Left, rNewer, colName));

    rig.clickBox(Side::Left, rNewer);
    QVERIFY(rig.marked(Side::Left, rNewer));
    QVERIFY(cell(left, rNewer, colCheck)->state().checked);
    // Space on the current row, as a keyboard user marks.
    QTest::keyClick(left, Qt::Key_Space);
    QVERIFY(!rig.marked(Side::Left, rNewer));
    QVERIFY(!cell(left, rNewer, colCheck)->state().checked);

    // A blank row has nothing to mark, and the other cells are no check boxes.
    QVERIFY(!cell(left, rRightOnly, colCheck)->state().checkable);
    QVERIFY(cell(rig.grid(Side::Right), rRightOnly, colCheck)->state().checkable);
    QVERIFY(!cell(left, rNewer, colName)->state().checkable);
}

void DesktopWindowTest::differencesShownByColourAreToldInWords() {
    Fixture fixture;
    Rig rig(fixture.dir);
    QVERIFY(rig.compare());
    const auto told = [&](Side side, Row row, Column col) {
        return cell(rig.grid(side), row, col)->text(QAccessible::Description);
    };
    const struct {
        Row row;
        Column col;
        const char *left, *right;
    } cases[] = {
        {rNewer, colDate, "newer", "older"},
        {rNewer, colTime, "newer", "older"},
        {rOlder, colDate, "older", "newer"},
        {rOlder, colTime, "older", "newer"},
        {rSize, colSize, "size differs", "size differs"},
        {rSize, colDate, "", ""}, // the same date and time
        {rEqual, colSize, "", ""},
        {rEqual, colTime, "", ""},
        {rNewer, colSize, "", ""},
        {rNewer, colName, "", ""},
        {rLeftOnly, colSize, "", "only on the left"}, // nothing to differ from
        // The blank side of a one-sided row says where the file is, in every cell.
        {rLeftOnly, colName, "", "only on the left"},
        {rRightOnly, colName, "only on the right", ""},
        {rRightOnly, colCheck, "only on the right", ""},
    };
    for (const auto& c : cases) {
        QCOMPARE(told(Side::Left, c.row, c.col), QString(c.left));
        QCOMPARE(told(Side::Right, c.row, c.col), QString(c.right));
    }
}

void DesktopWindowTest::theContextMenuOpensFromTheKeyboardAtTheCurrentRow() {
    Fixture fixture;
    Rig rig(fixture.dir);
    QVERIFY(rig.compare());
    QMenu* menu = rig.w->mnuPopup;
    FileGrid* right = rig.grid(Side::Right);
    const auto close = [&] {
        menu->hide();
        if (!quillfen::test::postedEventsDelivered()) // the platform's activation of what is left
            return false;
        rig.w->activateWindow();
        QApplication::setActiveWindow(rig.w);
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == rig.w; });
    };

    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_Menu), QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)}) {
        rig.click(Side::Right, rSize, colName);
        QTest::keyClick(right, key.key(), key.keyboardModifiers());
        QTRY_VERIFY(menu->isVisible());
        // At the current row, in the grid that has the focus.
        const QRect row = right->visualRect(rig.index(Side::Right, rSize, colName));
        const QPoint corner = right->viewport()->mapToGlobal(row.bottomLeft());
        QCOMPARE(menu->pos(), corner);
        QCOMPARE(rig.w->workspace().activeSide, Side::Right);
        QCOMPARE(right->currentIndex().row(), int(rSize));
        QVERIFY(close());
    }

    // A blank current row has no file to act on: no menu, as with the mouse.
    rig.click(Side::Right, rLeftOnly, colName);
    const QSignalSpy opened(menu, &QMenu::aboutToShow);
    QTest::keyClick(right, Qt::Key_Menu);
    QVERIFY(quillfen::test::postedEventsDelivered());
    QVERIFY(!menu->isVisible());
    QCOMPARE(opened.count(), 0);
}

void DesktopWindowTest::picturesComeFromTheIconThemeWhereItHasThem() {
    // A theme of the test's own with three of the names: the others fall back to ours.
    TempDir themes;
    themes.dir("quillfen-test");
    themes.dir("quillfen-test/32x32");
    themes.file("quillfen-test/index.theme", "[Icon Theme]\nName=Quillfen test\n"
                                             "Directories=32x32\n\n[32x32]\nSize=32\nType=Fixed\n");
    QImage square(32, 32, QImage::Format_ARGB32);
    square.fill(Qt::magenta);
    for (const char* name : {"edit-copy", "go-up", "folder"})
        QVERIFY(
            square.save(QString::fromStdString(themes / "quillfen-test/32x32/") + name + ".png"));
    const QStringList oldPaths = QIcon::themeSearchPaths();
    const QString oldTheme = QIcon::themeName();
    QIcon::setThemeSearchPaths({QString::fromStdString(themes.path())});
    QIcon::setThemeName("quillfen-test");
    struct Restore {
        QStringList paths;
        QString theme;
        ~Restore() {
            QIcon::setThemeSearchPaths(paths);
            QIcon::setThemeName(theme);
        }
    } restore{oldPaths, oldTheme};

    Fixture fixture;
    Rig rig(fixture.dir);
    TfrmMain& w = *rig.w;
    const auto fromTheme = [](const QIcon& icon, int size) {
        const QImage image = icon.pixmap(size).toImage();
        return image.width() == size && image.pixelColor(size / 2, size / 2) == QColor(Qt::magenta);
    };
    // At the buttons' own sizes, whatever sizes the theme has.
    QVERIFY(fromTheme(w.cmdCopy->icon(), 32));
    QVERIFY(fromTheme(w.btnUpLevel1->icon(), 16));
    // A subdirectory's line in the list.
    QVERIFY(rig.listed());
    const QModelIndex sub =
        w.Dir1->model()
            ->match(w.Dir1->model()->index(0, 0), Qt::DisplayRole, "sub", 1, Qt::MatchExactly)
            .value(0);
    QVERIFY(sub.isValid());
    QVERIFY(fromTheme(sub.data(Qt::DecorationRole).value<QIcon>(), 16));
    // Names the theme lacks, and Synch, which has no freedesktop.org name, are drawn.
    for (QToolButton* b : {w.cmdCompare, w.cmdMove, w.cmdDelete, w.cmdSynch, w.cmdPrint}) {
        QVERIFY2(!fromTheme(b->icon(), 32), qPrintable(b->objectName()));
        QVERIFY2(!b->icon().pixmap(32).isNull(), qPrintable(b->objectName()));
    }
}

void DesktopWindowTest::theTaskBarFindsTheIconAndTheEntry() {
    setDesktopIdentity();
    QCOMPARE(QGuiApplication::desktopFileName(), QString("org.velmora.Quillfen"));
    QCOMPARE(QApplication::applicationName(), QString("Quillfen"));
    QList<int> sizes;
    for (const QSize& s : QApplication::windowIcon().availableSizes()) {
        QCOMPARE(s.width(), s.height());
        sizes << s.width();
    }
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, QList<int>({16, 22, 24, 32, 48, 64, 128, 256}));
    // The drawing, not an empty square: the tile's blue at the middle of its top edge.
    const QColor top = QApplication::windowIcon().pixmap(128).toImage().pixelColor(64, 8);
    QVERIFY2(top.blue() > 150 && top.red() < 120, qPrintable(top.name()));

    Fixture fixture;
    Rig rig(fixture.dir);
    QCOMPARE(rig.w->windowIcon().availableSizes(), QApplication::windowIcon().availableSizes());
}

QTEST_MAIN(DesktopWindowTest)
#include "desktop_window_test.moc"
