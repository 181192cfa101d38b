// Keys, focus and the wheel through the real window system: the test starts an X server of
// its own, runs the window on the xcb platform and drives it with xdotool, so that
// modifiers come up in the order a user lets them go, a menu takes its access key and the
// wheel lands where the pointer is.
#include "app/directory_list.h"
#include "app/file_grid.h"
#include "app/main_form.h"
#include "app/volume_selector.h"
#include "fileops/single_file.h"
#include "own_x_server.h"
#include "support/temp_dir.h"
#include "support/work_and_backup.h"
#include "window_rig.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

using namespace quillfen;
using quillfen::test::TempDir;

namespace {

bool xdotool(const QStringList& args) {
    return QProcess::execute("xdotool", args) == 0;
}

// The keys released in the window's own X window, each once, whichever widget then got it.
class WindowKeys final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease)
            released.push_back(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
    std::vector<int> released;
};

// The same ten names on both sides, m.txt newer on the left; the rows in the order of
// their match keys ("-" before the letters, "_" after them).
enum Row { rDash, rA, rB, rBb, rM, rN, rO, rR, rU, rUnder, kRows };

struct Names {
    static constexpr const char* kNames[] = {"-dash.txt", "a.txt", "b.txt", "bb.txt", "m.txt",
                                             "n.txt",     "o.txt", "r.txt", "u.txt",  "_under.txt"};
    Names() {
        dir.dir("left");
        dir.dir("right");
        dir.dir("other");
        const std::int64_t t = 1'600'000'000;
        for (const char* name : kNames) {
            const bool newer = std::string(name) == "m.txt";
            dir.file(std::string("left/") + name, "l", newer ? t + 86'400 : t);
            dir.file(std::string("right/") + name, "r", t);
            dir.file(std::string("other/") + name, "o", t);
        }
    }
    // Every file still there, with its own content.
    bool intact() const {
        for (const char* name : kNames)
            for (const char* side : {"left", "right"})
                if (test::readFile(dir / (std::string(side) + "/" + name)) !=
                    std::string(1, side[0]))
                    return false;
        return true;
    }
    TempDir dir;
};

// The window on the test's X server, activated as a window manager would, and a user's
// pointer and keys on it.
struct XRig : test::WindowRig<> {
    explicit XRig(const Names& names) : WindowRig(names.dir) {
        w->windowHandle()->installEventFilter(&keys);
        openBoth(names.dir / "left", names.dir / "right");
    }
    bool activate() {
        w->activateWindow();
        return QTest::qWaitForWindowActive(w) && QTest::qWaitForWindowExposed(w);
    }
    // Waits until the window has handled every event sent before: a Shift tapped after
    // them comes back last.
    bool settle() {
        keys.released.clear();
        return xdotool({"key", "shift"}) && QTest::qWaitFor([&] {
                   return std::find(keys.released.begin(), keys.released.end(), Qt::Key_Shift) !=
                          keys.released.end();
               });
    }
    bool type(const QStringList& args) { return xdotool(args) && settle(); }
    bool pointAt(QWidget* widget, QPoint at) {
        const QPoint g = widget->mapToGlobal(at);
        return xdotool({"mousemove", "--sync", QString::number(g.x()), QString::number(g.y())});
    }
    bool clickAt(QWidget* widget, QPoint at, int button = 1) {
        return pointAt(widget, at) && type({"click", QString::number(button)});
    }
    bool clickRow(Side side, int row) {
        return clickAt(grid(side)->viewport(), centre(side, row, colName));
    }
    bool comparedByF5() { return type({"key", "F5"}) && compared() && w->workspace().compared; }
    int current(Side side) const { return grid(side)->currentIndex().row(); }
    QString marks(Side side) const {
        QString m;
        for (int r = 0; r < grid(side)->model()->rowCount(); ++r)
            m += marked(side, r) ? 'x' : '.';
        return m;
    }
    // The control that has the focus, by its name (a box's own line edit by its box's).
    static QString focused() {
        for (QWidget* f = QApplication::focusWidget(); f != nullptr; f = f->parentWidget())
            if (!f->objectName().isEmpty())
                return f->objectName();
        return {};
    }

    WindowKeys keys;
};

QStringList chord(const char* modifier, const char* key, bool modifierUpFirst) {
    QStringList keys{"keydown", modifier, "keydown", key};
    keys << "keyup" << (modifierUpFirst ? modifier : key);
    keys << "keyup" << (modifierUpFirst ? key : modifier);
    return keys;
}

} // namespace

class KeysFocusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void shortcutsAndAccessKeysLeaveTheCurrentRow();
    void typedCharactersSearchOnTheirRelease();
    void startsInTheLeftGridFirstInTheTabOrder();
    void aFocusedDirectoryListShowsItsFocusFrame();
    void menuShortcutsWinInTheFileSpecificationsBox();
    void dropDownsTakeTheWheelOnlyWithTheFocus();

private:
    std::unique_ptr<test::TestDesktop> desktop_;
};

void KeysFocusTest::initTestCase() {
    desktop_ = std::make_unique<test::TestDesktop>();
    // No application of the machine's may open a file of the fixture (Ctrl+O).
    ::setenv("XDG_DATA_DIRS", desktop_->home().dir("system-data").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", desktop_->home().dir("system-config").c_str(), 1);
}

void KeysFocusTest::shortcutsAndAccessKeysLeaveTheCurrentRow() {
    Names names;
    XRig rig(names);
    QVERIFY(rig.activate());
    QVERIFY(rig.comparedByF5());
    QVERIFY(rig.clickRow(Side::Left, rM));
    QCOMPARE(rig.current(Side::Left), int(rM));

    // Each shortcut does its work; its letter, let go after Ctrl, searches nothing (a
    // search would land on the first file of that initial, which the next F8 would copy).
    const struct {
        const char* what;
        QStringList keys;
        const char* marks;
    } cases[] = {
        {"Ctrl+A, Ctrl up first", chord("ctrl", "a", true), "xxxxxxxxxx"},
        {"Ctrl+U, Ctrl up first", chord("ctrl", "u", true), ".........."},
        {"Ctrl+R, Ctrl up first", chord("ctrl", "r", true), "xxxxxxxxxx"},
        {"Ctrl+U, U up first", chord("ctrl", "u", false), ".........."},
        {"Ctrl+O, Ctrl up first", chord("ctrl", "o", true), ".........."},
    };
    for (const auto& c : cases) {
        QVERIFY2(rig.type(c.keys), c.what);
        QVERIFY2(rig.marks(Side::Left) == c.marks, c.what);
        QVERIFY2(rig.current(Side::Left) == rM,
                 qPrintable(QString("%1: row %2").arg(c.what).arg(rig.current(Side::Left))));
    }
    // Ctrl+O opened m.txt, for which the test's desktop knows no application.
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    QCOMPARE(rig.prompter.messages[0].text, std::string(kNoAssociationText));

    // A menu's access key: the menu takes the press of N, the grid gets its release.
    auto* selections = rig.w->findChild<QMenu*>("Selections1");
    QVERIFY(selections != nullptr);
    QMenuBar* bar = rig.w->menuBar();
    QVERIFY(rig.clickAt(bar, bar->actionGeometry(selections->menuAction()).center()));
    QVERIFY(QTest::qWaitFor([&] { return selections->isVisible(); }));
    QVERIFY(xdotool({"keydown", "n"}));
    QVERIFY(QTest::qWaitFor([&] { return !selections->isVisible(); }));
    QVERIFY(rig.type({"keyup", "n"}));
    QCOMPARE(rig.marks(Side::Left), QString("....x.....")); // Select Newer ran
    QCOMPARE(rig.current(Side::Left), int(rM));
    QCOMPARE(QApplication::focusWidget(), rig.grid(Side::Left));
    QVERIFY(names.intact());
}

void KeysFocusTest::typedCharactersSearchOnTheirRelease() {
    Names names;
    XRig rig(names);
    QVERIFY(rig.activate());
    QVERIFY(rig.comparedByF5());
    QVERIFY(rig.clickRow(Side::Left, rA));
    const struct {
        const char* what;
        QStringList keys;
        int current;
    } steps[] = {
        // The character typed is the one at the press: "_", not the "-" of the release.
        {"Shift+minus, Shift up first", chord("shift", "minus", true), rUnder},
        {"b", {"key", "b"}, rB},
        {"Alt+B, Alt up first", chord("alt", "b", true), rB},
        {"Shift+minus, minus up first", chord("shift", "minus", false), rUnder},
        {"a", {"key", "a"}, rA},
        // Held until the keyboard repeats it: one search, when it is let go.
        {"b held", {"keydown", "b", "sleep", "1.2", "keyup", "b"}, rB},
    };
    for (const auto& s : steps) {
        QVERIFY2(rig.type(s.keys), s.what);
        QVERIFY2(rig.current(Side::Left) == s.current,
                 qPrintable(QString("%1: row %2").arg(s.what).arg(rig.current(Side::Left))));
    }
    // The thumb follows the grid on every release.
    QCOMPARE(rig.w->ScrollBar1->value(), rig.grid(Side::Left)->topRow());
}

void KeysFocusTest::startsInTheLeftGridFirstInTheTabOrder() {
    Names names;
    XRig rig(names);
    QVERIFY(rig.activate());
    QCOMPARE(QApplication::focusWidget(), rig.grid(Side::Left));
    QCOMPARE(rig.w->workspace().activeSide, Side::Left);
    QVERIFY(rig.grid(Side::Left)->markerShown());
    QVERIFY(!rig.grid(Side::Right)->markerShown());

    // Down moves in the grid; the display filter stays and nothing is compared.
    QVERIFY(rig.type({"key", "Down"}));
    QCOMPARE(rig.w->cboDisplay->currentIndex(), 0);
    QVERIFY(!rig.w->workspace().compared);
    QCOMPARE(QApplication::focusWidget(), rig.grid(Side::Left));

    // Tab goes round every control once and back to the left grid.
    QStringList order;
    for (int i = 0; i < 10; ++i) {
        QVERIFY(rig.type({"key", "Tab"}));
        order << XRig::focused();
    }
    QCOMPARE(order, QStringList({"grdFiles2", "cboDisplay", "cboFilespec", "Dir1", "Drive1",
                                 "cboDir1", "Dir2", "Drive2", "cboDir2", "grdFiles1"}));
    QCOMPARE(rig.w->workspace().activeSide, Side::Left);
}

void KeysFocusTest::aFocusedDirectoryListShowsItsFocusFrame() {
    Names names;
    XRig rig(names);
    QVERIFY(rig.activate());
    DirectoryList* list = rig.w->Dir1;
    QVERIFY(rig.listed());
    // Dots of the highlighted text's colour along the top and bottom edges of the
    // highlight (the line's indented part).
    const auto frameDots = [&] {
        const QRect line = list->lineRect(list->currentLine());
        const QImage image = list->viewport()->grab().toImage();
        const QColor dot = list->palette().color(QPalette::HighlightedText);
        const QColor ground = list->palette().color(QPalette::Highlight);
        int left = line.left();
        while (left < line.right() && image.pixelColor(left, line.center().y()) != ground)
            ++left;
        int dots = 0;
        for (int x = left; x <= line.right(); ++x)
            for (int y : {line.top(), line.bottom()})
                dots += image.pixelColor(x, y) == dot;
        return dots;
    };
    QCOMPARE(frameDots(), 0);

    const int line = list->count() - 1;
    QVERIFY(rig.clickAt(list->viewport(), list->lineRect(line).center()));
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(list->currentLine(), line);
    QVERIFY2(frameDots() > 20, qPrintable(QString::number(frameDots())));
    // Moved by key, the frame goes with the highlight.
    QVERIFY(rig.type({"key", "Up"}));
    QVERIFY(list->currentLine() != line);
    QVERIFY(frameDots() > 20);

    // Without the focus the highlight stays, the frame goes.
    QVERIFY(rig.clickAt(rig.grid(Side::Left)->viewport(), QPoint(20, 5)));
    QCOMPARE(QApplication::focusWidget(), rig.grid(Side::Left));
    QVERIFY(list->selectionModel()->isSelected(list->currentIndex()));
    QCOMPARE(frameDots(), 0);
}

void KeysFocusTest::menuShortcutsWinInTheFileSpecificationsBox() {
    Names names;
    XRig rig(names);
    QVERIFY(rig.activate());
    QVERIFY(rig.comparedByF5());
    QLineEdit* box = rig.w->cboFilespec->lineEdit();
    QVERIFY(rig.clickAt(box, box->rect().center()));
    QCOMPARE(XRig::focused(), QString("cboFilespec"));
    QCOMPARE(box->text(), QString("*.*"));

    const struct {
        const char* what;
        const char* key;
        const char* marks;
    } cases[] = {
        {"Select All", "ctrl+a", "xxxxxxxxxx"},
        {"Unselect All", "ctrl+u", ".........."},
        {"Reverse Selection", "ctrl+r", "xxxxxxxxxx"},
    };
    for (const auto& c : cases) {
        QVERIFY2(rig.type({"key", c.key}), c.what);
        QVERIFY2(rig.marks(Side::Left) == c.marks, c.what);
        // The box's text is neither selected nor erased.
        QVERIFY2(box->text() == "*.*" && !box->hasSelectedText(), c.what);
        QCOMPARE(XRig::focused(), QString("cboFilespec"));
    }
    // Ctrl+Del is the menu's Delete too: it asks first, and No keeps every file.
    QVERIFY(rig.type({"key", "ctrl+Delete"}));
    QCOMPARE(rig.prompter.questions.size(), std::size_t(1));
    QCOMPARE(rig.prompter.questions[0].caption, std::string("Confirm"));
    QVERIFY(names.intact());
    QCOMPARE(box->text(), QString("*.*"));

    // Keys that are no shortcut of the menu still edit the box.
    QVERIFY(rig.type({"key", "End", "key", "x"}));
    QCOMPARE(box->text(), QString("*.*x"));
    QVERIFY(rig.type({"key", "BackSpace", "key", "shift+Home"}));
    QCOMPARE(box->selectedText(), QString("*.*"));
    QCOMPARE(rig.w->workspace().fileSpec, std::string("*.*"));

    // They work from the window's other controls as well.
    QWidget* const others[] = {rig.w->Dir1, rig.w->cboDisplay, rig.w->Drive2, rig.w->cboDir1};
    for (QWidget* control : others) {
        control->setFocus(Qt::TabFocusReason);
        const QByteArray name = control->objectName().toUtf8();
        QVERIFY2(rig.type({"key", "ctrl+u"}) && rig.marks(Side::Left) == "..........", name);
        QVERIFY2(rig.type({"key", "ctrl+a"}) && rig.marks(Side::Left) == "xxxxxxxxxx", name);
        QVERIFY2(QApplication::focusWidget() == control, name);
    }
}

void KeysFocusTest::dropDownsTakeTheWheelOnlyWithTheFocus() {
    Names names;
    XRig rig(names);
    QVERIFY(rig.activate());
    QVERIFY(rig.comparedByF5());
    // A second comparison gives the left's recent directories and the file patterns
    // a second entry each, for the wheel to move to.
    rig.w->cboFilespec->setEditText("*.txt");
    rig.open(Side::Left, names.dir / "other");
    QVERIFY(rig.comparedByF5());
    QCOMPARE(rig.w->cboDir1->count(), 2);
    QCOMPARE(rig.w->cboFilespec->count(), 2);
    QVERIFY(rig.clickRow(Side::Left, rM));
    QVERIFY(rig.type({"key", "ctrl+a"}));
    const QString marks = "xxxxxxxxxx";
    QCOMPARE(rig.marks(Side::Left), marks);

    const int down = 5, up = 4; // the wheel's buttons
    const struct {
        QComboBox* box;
        int wheel;
    } boxes[] = {
        {rig.w->cboDisplay, down}, {rig.w->cboFilespec, down}, {rig.w->cboDir1, down},
        {rig.w->Drive1, up},       {rig.w->Drive2, up},
    };
    const std::string leftDir = rig.w->Dir1->directory();
    const std::string rightDir = rig.w->Dir2->directory();
    for (const auto& b : boxes) {
        const int before = b.box->currentIndex();
        const QString shown = b.box->currentText();
        QVERIFY(rig.clickAt(b.box, b.box->rect().center(), b.wheel));
        const QByteArray nameBytes = b.box->objectName().toUtf8();
        const char* name = nameBytes.constData();
        QVERIFY2(b.box->currentIndex() == before && b.box->currentText() == shown, name);
        QVERIFY2(QApplication::focusWidget() == rig.grid(Side::Left), name);
        // No comparison ran (it would clear the marks), no directory was opened.
        QVERIFY2(rig.marks(Side::Left) == marks, name);
        QVERIFY2(rig.w->Dir1->directory() == leftDir && rig.w->Dir2->directory() == rightDir, name);
    }

    // With the focus, by Tab, the wheel changes the choice as before.
    QVERIFY(rig.type({"key", "Tab", "key", "Tab"}));
    QCOMPARE(XRig::focused(), QString("cboDisplay"));
    QVERIFY(rig.clickAt(rig.w->cboDisplay, rig.w->cboDisplay->rect().center(), down));
    QCOMPARE(rig.w->cboDisplay->currentIndex(), 1);
    QVERIFY(rig.compared());
    QCOMPARE(rig.marks(Side::Left), QString("..........")); // compared again under the new filter
    QCOMPARE(QApplication::focusWidget(), rig.grid(Side::Left));
    QVERIFY(rig.type({"key", "Tab", "key", "Tab", "key", "Tab", "key", "Tab", "key", "Tab"}));
    QCOMPARE(XRig::focused(), QString("Drive1"));
    QVERIFY(rig.clickAt(rig.w->Drive1, rig.w->Drive1->rect().center(), up));
    QCOMPARE(rig.w->Drive1->currentMountPoint(), std::string("/"));
    QCOMPARE(rig.w->Dir1->directory(), std::string("/"));
}

int main(int argc, char** argv) {
    std::optional<quillfen::test::OwnXServer> server;
    try {
        server.emplace();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    KeysFocusTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "keys_focus_test.moc"
