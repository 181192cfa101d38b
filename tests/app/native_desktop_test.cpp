// The window on the desktops users run: a dark palette, directories dropped from a file
// manager, a right-to-left layout.
#include "app/directory_list.h"
#include "app/display_text.h"
#include "app/main_form.h"
#include "app/volume_selector.h"
#include "support/temp_dir.h"
#include "window_rig.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPalette>
#include <QTest>
#include <QTextLayout>

#include <fstream>
#include <memory>

using namespace quillfen;
using quillfen::test::localTime;
using quillfen::test::TempDir;

namespace {

// Rows of the fixture, in the order the comparison gives them.
enum Row { rNewer, rOnly, rSize, kRows };

struct Fixture {
    Fixture() {
        const auto t = localTime(2020, 5, 1, 10, 0, 0);
        dir.dir("left");
        dir.dir("right");
        dir.file("left/newer.doc", "n", localTime(2021, 6, 2, 11, 0, 0));
        dir.file("right/newer.doc", "n", localTime(2020, 6, 1, 9, 0, 0));
        dir.file("left/only.txt", "o", t);
        dir.file("left/size.txt", "short", t);
        dir.file("right/size.txt", "much longer", t);
    }
    TempDir dir;
};

struct Rig : quillfen::test::WindowRig<> {
    explicit Rig(const TempDir& fixture) : WindowRig(fixture) {
        openBoth(fixture / "left", fixture / "right");
    }
    QColor color(Side side, int row, Column col, Qt::ItemDataRole role) const {
        return index(side, row, col).data(role).value<QColor>();
    }
};

// A dark scheme as a desktop's theme gives it: light text on dark grounds.
QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    p.setColor(QPalette::AlternateBase, QColor(0x2d, 0x2d, 0x2d));
    p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x6e, 0xa8));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// WCAG's contrast ratio, 1 to 21.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double x) {
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a file manager hands over when entries are dragged: a text/uri-list.
std::unique_ptr<QMimeData> uriList(const QByteArray& list) {
    auto data = std::make_unique<QMimeData>();
    data->setData("text/uri-list", list);
    return data;
}

QByteArray fileUri(const std::string& path) {
    return "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n";
}

// A drag over a list and, when it is taken, its drop, as Qt delivers them from the desktop.
bool dragAndDrop(QAbstractItemView* view, const QMimeData& data) {
    QWidget* target = view->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                          Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Where, from the left, the cursor before the character at `pos` of `text` stands when the
// text is laid out as a right-to-left widget lays it out.
qreal xInRightToLeft(const QString& text, int pos) {
    QTextLayout layout(text, QApplication::font());
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1000);
    layout.endLayout();
    return line.cursorToX(pos);
}

} // namespace

class NativeDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { desktop_ = std::make_unique<quillfen::test::TestDesktop>(); }
    void cleanup() {
        QApplication::setPalette(QPalette());
        QApplication::setLayoutDirection(Qt::LeftToRight);
        std::remove(settingsFile().c_str());
    }
    void aDarkPaletteGetsDifferenceColoursThatReadOnIt();
    void storedColoursWinOverADarkPalette();
    void aDroppedDirectoryOpensOnThatSide();
    void aDroppedFileOpensItsDirectoryAndOtherDropsAreRefused();
    void pathsStayLeftToRightInARightToLeftLayout();

private:
    std::string settingsFile() const { return desktop_->home() / "config/Velmora.ini"; }
    std::unique_ptr<quillfen::test::TestDesktop> desktop_;
};

void NativeDesktopTest::aDarkPaletteGetsDifferenceColoursThatReadOnIt() {
    Fixture fixture;
    {
        // A light desktop keeps the white grounds.
        Rig light(fixture.dir);
        QVERIFY(light.compare());
        QCOMPARE(light.color(Side::Left, rNewer, colDate, Qt::BackgroundRole), QColor(Qt::white));
    }
    QApplication::setPalette(darkPalette());
    Rig rig(fixture.dir);
    QVERIFY(rig.compare());
    const QColor base = rig.grid(Side::Left)->palette().color(QPalette::Base);
    const struct {
        Side side;
        Row row;
        Column col;
    } cells[] = {{Side::Left, rNewer, colDate},
                 {Side::Right, rNewer, colTime},
                 {Side::Left, rSize, colSize},
                 {Side::Right, rSize, colSize}};
    for (const auto& c : cells) {
        const QColor text = rig.color(c.side, c.row, c.col, Qt::ForegroundRole);
        const QColor ground = rig.color(c.side, c.row, c.col, Qt::BackgroundRole);
        QVERIFY2(text.isValid() && ground.isValid(), "a difference is coloured");
        QVERIFY2(contrast(text, ground) >= 7.0, qPrintable(text.name() + " on " + ground.name()));
        // The cell sits in the dark list, not as a white patch in it.
        QVERIFY2(contrast(ground, base) < 1.5, qPrintable(ground.name() + " in " + base.name()));
    }
    // Newer, older and size stay three colours.
    const QColor newer = rig.color(Side::Left, rNewer, colDate, Qt::ForegroundRole);
    const QColor older = rig.color(Side::Right, rNewer, colDate, Qt::ForegroundRole);
    const QColor size = rig.color(Side::Left, rSize, colSize, Qt::ForegroundRole);
    QVERIFY(newer != older && older != size && newer != size);
}

void NativeDesktopTest::storedColoursWinOverADarkPalette() {
    std::ofstream(settingsFile()) << "[General]\nNewerColorB=16777215\nNewerColorF=255\n";
    QApplication::setPalette(darkPalette());
    Fixture fixture;
    Rig rig(fixture.dir);
    QVERIFY(rig.compare());
    QCOMPARE(rig.color(Side::Left, rNewer, colDate, Qt::BackgroundRole), QColor(Qt::white));
    QCOMPARE(rig.color(Side::Left, rNewer, colDate, Qt::ForegroundRole), QColor(Qt::red));
    // The values not stored follow the palette.
    QVERIFY(rig.color(Side::Left, rSize, colSize, Qt::BackgroundRole).lightness() < 60);
}

void NativeDesktopTest::aDroppedDirectoryOpensOnThatSide() {
    Fixture fixture;
    // A name that is not UTF-8 arrives byte for byte.
    fixture.dir.dir("elsewhere");
    const std::string dropped = fixture.dir.dir("elsewhere/caf\xe9");
    fixture.dir.file("elsewhere/caf\xe9/new.txt", "x");
    Rig rig(fixture.dir);
    const std::string left = rig.w->workspace().side(Side::Left).openDirectory;

    const auto data = uriList("# from the file manager\r\n" + fileUri(dropped));
    QVERIFY(dragAndDrop(rig.grid(Side::Right), *data));
    QVERIFY(rig.listed());
    QCOMPARE(rig.w->workspace().side(Side::Right).openDirectory, dropped);
    QCOMPARE(rig.w->workspace().side(Side::Right).highlighted, dropped);
    QCOMPARE(rig.w->workspace().side(Side::Left).openDirectory, left);
    QCOMPARE(rig.w->drives[Side::Right]->currentMountPoint(), fixture.dir.path());

    // Opened as a double click opens it: Compare then compares it.
    QVERIFY(rig.compare());
    QCOMPARE(rig.w->workspace().side(Side::Right).listedDirectory, dropped);
    QVERIFY(rig.rowOf(Side::Right, "new.txt") >= 0);

    // The directory list takes drops too; several entries: the first one counts.
    const auto two = uriList(fileUri(fixture.dir / "right") + fileUri(fixture.dir / "elsewhere"));
    QVERIFY(dragAndDrop(rig.w->dirs[Side::Left], *two));
    QVERIFY(rig.listed());
    QCOMPARE(rig.w->workspace().side(Side::Left).openDirectory, fixture.dir / "right");
}

void NativeDesktopTest::aDroppedFileOpensItsDirectoryAndOtherDropsAreRefused() {
    Fixture fixture;
    Rig rig(fixture.dir);
    const auto file = uriList(fileUri(fixture.dir / "right/size.txt"));
    QVERIFY(dragAndDrop(rig.w->dirs[Side::Left], *file));
    QVERIFY(rig.listed());
    QCOMPARE(rig.w->workspace().side(Side::Left).openDirectory, fixture.dir / "right");

    // Nothing that is not a file of this machine is taken, and nothing changes.
    for (const QByteArray& list :
         {QByteArray("sftp://host/home/ann\r\n"), QByteArray("https://example.org/a\r\n"),
          QByteArray("file://elsewhere.example/srv\r\n"), QByteArray()}) {
        const auto data = uriList(list);
        QVERIFY2(!dragAndDrop(rig.grid(Side::Right), *data), list.constData());
    }
    QMimeData text;
    text.setText(QString::fromStdString(fixture.dir / "left"));
    QVERIFY(!dragAndDrop(rig.grid(Side::Right), text));
    QCOMPARE(rig.w->workspace().side(Side::Right).openDirectory, fixture.dir / "right");
    QCOMPARE(rig.w->workspace().side(Side::Left).openDirectory, fixture.dir / "right");
}

void NativeDesktopTest::pathsStayLeftToRightInARightToLeftLayout() {
    QApplication::setLayoutDirection(Qt::RightToLeft);
    Fixture fixture;
    Rig rig(fixture.dir);
    QVERIFY(rig.compare());
    const std::string left = fixture.dir / "left";
    const QString recent = rig.w->cboDir1->itemText(0);
    QCOMPARE(rig.w->cboDir1->itemData(0).toByteArray().toStdString(), left);
    const QString volume = rig.w->drives[Side::Left]->itemText(1);
    for (const QString& shownText : {recent, volume}) {
        // The leading "/" stays on the left of the first name, as it is written: the
        // cursor after it stands left of the cursor after the name's first letter.
        const int slash = shownText.indexOf('/');
        QVERIFY(slash >= 0);
        QVERIFY2(xInRightToLeft(shownText, slash + 1) < xInRightToLeft(shownText, slash + 2),
                 qPrintable(shownText));
    }
    // Only invisible isolates are added to what is shown.
    QCOMPARE(QString(recent).remove(QChar(0x2066)).remove(QChar(0x2069)),
             QString::fromStdString(left));
    QCOMPARE(QString(volume).remove(QChar(0x2066)).remove(QChar(0x2069)),
             QString::fromStdString(fixture.dir.path()));
    // Without isolating, the bidirectional algorithm moves the slash to the end.
    const QString bare = QString::fromStdString(left);
    QVERIFY(xInRightToLeft(bare, 1) > xInRightToLeft(bare, 2));
    // A left-to-right layout shows paths as they are.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(shownPath(left), bare);
}

QTEST_MAIN(NativeDesktopTest)
#include "native_desktop_test.moc"
