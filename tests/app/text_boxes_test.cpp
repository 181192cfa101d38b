// The text boxes of the window and its dialogs under a user's keys: each keeps its editing
// keys while a menu item holds the same shortcut (Undo's Ctrl+Z after a real F8), and the
// history boxes never complete the typed text; and the context menu's Ctrl+K and Ctrl+D
// follow the current row, not the state the menu was last left in.
#include "app/exclusions_form.h"
#include "app/main_form.h"
#include "app/rename_form.h"
#include "support/temp_dir.h"
#include "window_rig.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>

using namespace quillfen;
using quillfen::test::TempDir;
namespace fs = std::filesystem;

namespace {

constexpr int kLong = 30000;

struct Rig : quillfen::test::WindowRig<> {
    explicit Rig(const TempDir& fixture) : WindowRig(fixture) {
        openBoth(fixture / "left", fixture / "right");
    }
    // What the window manager does once a dialog has closed; the offscreen platform has none.
    bool backToWindow() {
        QApplication::setActiveWindow(w);
        return active();
    }
    QComboBox* specBox() const { return w->cboFilespec; }
    // Replaces the box's text by keys, as a user selects it and types over it. Keys go to
    // the widget with the focus, as the window system sends them: an editable drop-down
    // has it, not its line.
    static void typeOver(QWidget* box, const QString& text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(box, text);
    }
    static QString text(QComboBox* box) { return box->lineEdit()->text(); }
};

// Runs `act` on the dialog of this type once it is shown, from the dialog's own loop.
template <class Dialog> bool whenShown(QWidget* owner, std::function<void(Dialog&)> act) {
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, [owner, timer, act] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<Dialog*>(top);
            if (d == nullptr || !d->isVisible() || QApplication::activeModalWidget() != d)
                continue;
            timer->stop();
            timer->deleteLater();
            act(*d);
            return;
        }
        (void)owner;
    });
    timer->start(5);
    return true;
}

// A left file copied to the right by a real F8, so that Undo is enabled and Ctrl+Z is its
// shortcut.
struct Copied {
    Copied() {
        dir.dir("left"), dir.dir("right");
        dir.file("left/a.txt", "a");
        dir.file("left/b.txt", "b");
    }
    bool stillCopied() const { return fs::exists(dir / "right/a.txt"); }
    TempDir dir;
};

bool copyByF8(Rig& rig) {
    if (!rig.active() || !rig.compare())
        return false;
    rig.click(Side::Left, rig.rowOf(Side::Left, "a.txt"), colName);
    rig.prompter.answers = {Answer::Yes};
    rig.press(Qt::Key_F8);
    return rig.w->menuItem("Undo1")->isEnabled();
}

} // namespace

class TextBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void editingKeysEditTheFileSpecificationsBox();
    void editingKeysEditTheDialogsBoxes();
    void typedTextIsNeverCompletedFromTheHistory();
    void rowCommandsFollowTheCurrentRow();

private:
    std::unique_ptr<quillfen::test::TestDesktop> desktop_;
};

void TextBoxesTest::initTestCase() {
    desktop_ = std::make_unique<quillfen::test::TestDesktop>();
}

void TextBoxesTest::editingKeysEditTheFileSpecificationsBox() {
    Copied fixture;
    Rig rig(fixture.dir);
    QVERIFY(copyByF8(rig));
    QVERIFY(fixture.stillCopied());
    QComboBox* box = rig.specBox();
    Rig::typeOver(box, "*.txt");
    QCOMPARE(Rig::text(box), QString("*.txt"));
    QCOMPARE(QApplication::focusWidget(), rig.w->cboFilespec);

    // Each key edits the box, and no menu item runs: the copy stays, Undo stays enabled.
    const struct {
        const char* what;
        std::function<void()> keys;
        const char* text;
    } cases[] = {
        {"Ctrl+Z undoes the typing", [&] { QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier); },
         "*.*"},
        {"Ctrl+Shift+Z redoes it",
         [&] { QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); },
         "*.txt"},
        {"Ctrl+Z again", [&] { QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier); }, "*.*"},
        {"Ctrl+Y redoes it", [&] { QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier); },
         "*.txt"},
        {"Home, then Delete",
         [&] {
             QTest::keyClick(box, Qt::Key_Home);
             QTest::keyClick(box, Qt::Key_Delete);
         },
         ".txt"},
        {"End, then Backspace",
         [&] {
             QTest::keyClick(box, Qt::Key_End);
             QTest::keyClick(box, Qt::Key_Backspace);
         },
         ".tx"},
        {"Ctrl+X cuts the selection",
         [&] {
             QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
             QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
         },
         ""},
        {"Ctrl+V pastes it twice",
         [&] {
             QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
             QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
         },
         ".tx.tx"},
        {"Ctrl+C copies, and Ctrl+V puts it back over the selection",
         [&] {
             QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
             QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
             QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
             QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
         },
         ".tx.tx.tx.tx"},
    };
    for (const auto& c : cases) {
        c.keys();
        QVERIFY2(Rig::text(box) == c.text, c.what);
        QVERIFY2(fixture.stillCopied(), c.what);
        QVERIFY2(rig.w->menuItem("Undo1")->isEnabled(), c.what);
    }
    QCOMPARE(rig.w->workspace().fileSpec, std::string(".tx.tx.tx.tx"));
    QVERIFY(rig.prompter.messages.empty());

    // The function keys and Ctrl+A stay the menu's: F5 compares what is typed.
    Rig::typeOver(box, "b*");
    QTest::keyClick(box, Qt::Key_F5);
    QVERIFY(rig.compared());
    QCOMPARE(rig.w->workspace().listedFileSpec, std::string("b*"));
    QCOMPARE(rig.names(Side::Left), QStringList({"b.txt"}));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(rig.marked(Side::Left, 0));
    QCOMPARE(Rig::text(box), QString("b*"));
}

void TextBoxesTest::editingKeysEditTheDialogsBoxes() {
    Copied fixture;
    Rig rig(fixture.dir);
    QVERIFY(copyByF8(rig));

    // The Exclusions box.
    QString afterUndo, afterRedo;
    whenShown<TfrmExclusions>(rig.w, [&](TfrmExclusions& d) {
        QComboBox* box = d.cboExclusions;
        QTest::keyClicks(box, "*.o");
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        afterUndo = Rig::text(box);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        afterRedo = Rig::text(box);
        d.reject();
    });
    rig.w->menuItem("Exclusions1")->trigger();
    QCOMPARE(afterUndo, QString());
    QCOMPARE(afterRedo, QString("*.o"));
    QVERIFY(fixture.stillCopied());
    QVERIFY(rig.w->menuItem("Undo1")->isEnabled());

    // The Rename box, opened by F2 on b.txt.
    QVERIFY(rig.backToWindow());
    rig.click(Side::Left, rig.rowOf(Side::Left, "b.txt"), colName);
    TfrmRename* form = rig.forms.frmRename.get();
    QString typed, undone;
    whenShown<TfrmRename>(rig.w, [&](TfrmRename& d) {
        QTest::keyClicks(d.txtNewName, "c.txt");
        typed = d.txtNewName->text();
        QTest::keyClick(d.txtNewName, Qt::Key_Z, Qt::ControlModifier);
        undone = d.txtNewName->text();
        QTest::keyClick(d.txtNewName, Qt::Key_Escape);
    });
    rig.press(Qt::Key_F2);
    QVERIFY(form != nullptr);
    QCOMPARE(typed, QString("c.txt"));
    QCOMPARE(undone, QString());
    QVERIFY(fixture.stillCopied());
    QVERIFY(fs::exists(fixture.dir / "left/b.txt"));
    QVERIFY(rig.w->menuItem("Undo1")->isEnabled());
    QVERIFY(rig.prompter.messages.empty());
}

void TextBoxesTest::typedTextIsNeverCompletedFromTheHistory() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    for (const char* name : {"a.txt", "b.exe", "c.o", "d.TXT"})
        fixture.file(std::string("left/") + name, "l");
    Rig rig(fixture);
    QVERIFY(rig.active());
    QComboBox* box = rig.specBox();
    Rig::typeOver(box, "*.txt, *.exe");
    QTest::keyClick(box, Qt::Key_F5);
    QVERIFY(rig.compared());
    QCOMPARE(rig.w->workspace().listedFileSpec, std::string("*.txt, *.exe"));

    // Typed over the entry, each text is compared as typed: never the entry it begins.
    const struct {
        const char* typed;
        QStringList names;
    } cases[] = {
        {"*.txt", {"a.txt", "d.TXT"}},
        {"*.*", {"a.txt", "b.exe", "c.o", "d.TXT"}},
        {"*.TXT", {"a.txt", "d.TXT"}}, // the case typed stays, though "*.txt" is in the list
        {"*.e", {""}},
    };
    for (const auto& c : cases) {
        Rig::typeOver(box, c.typed);
        QVERIFY2(Rig::text(box) == c.typed, c.typed);
        QTest::keyClick(box, Qt::Key_Return); // editing ends: nothing is put in its place
        QVERIFY2(Rig::text(box) == c.typed, c.typed);
        QTest::keyClick(box, Qt::Key_F5);
        QVERIFY(rig.compared());
        QVERIFY2(rig.w->workspace().listedFileSpec == c.typed, c.typed);
        QVERIFY2(rig.names(Side::Left) == c.names, c.typed);
    }

    // The Exclusions box, typed over its history, is taken as typed too.
    whenShown<TfrmExclusions>(rig.w, [&](TfrmExclusions& d) {
        Rig::typeOver(d.cboExclusions, "*.o, *.exe");
        QTest::keyClick(d.cboExclusions, Qt::Key_Return);
    });
    rig.w->menuItem("Exclusions1")->trigger();
    QCOMPARE(rig.w->workspace().exclusions, std::string("*.o, *.exe"));
    QVERIFY(rig.backToWindow());
    QString text;
    whenShown<TfrmExclusions>(rig.w, [&](TfrmExclusions& d) {
        Rig::typeOver(d.cboExclusions, "*.o");
        text = d.cboExclusions->lineEdit()->text();
        QTest::keyClick(d.cboExclusions, Qt::Key_Return);
    });
    rig.w->menuItem("Exclusions1")->trigger();
    QCOMPARE(text, QString("*.o"));
    QCOMPARE(rig.w->workspace().exclusions, std::string("*.o"));
}

void TextBoxesTest::rowCommandsFollowTheCurrentRow() {
    TempDir fixture;
    fixture.dir("left"), fixture.dir("right");
    fixture.file("left/a.txt", "same");
    fixture.file("right/a.txt", "same");
    fixture.file("left/b.txt", "only left");
    Rig rig(fixture);
    QVERIFY(rig.active());
    QVERIFY(rig.compare());
    QAction* check = rig.w->menuItem("CRCCheck1");
    QAction* compareFiles = rig.w->menuItem("CompareFiles1");
    QMenu* menu = rig.w->mnuPopup;
    const auto closeMenu = [&] {
        menu->hide();
        return rig.backToWindow();
    };

    // The menu opened on b.txt, where neither applies: both are disabled there.
    rig.click(Side::Left, 1, colName);
    rig.click(Side::Left, 1, colName, Qt::RightButton);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!check->isEnabled() && !compareFiles->isEnabled());
    QVERIFY(closeMenu());

    // On a.txt by key, without the menu: Ctrl+K checks the contents.
    rig.grid(Side::Left)->setFocus();
    rig.press(Qt::Key_Up);
    QCOMPARE(rig.w->workspace().side(Side::Left).currentRow, 0);
    QVERIFY(check->isEnabled() && compareFiles->isEnabled());
    rig.press(Qt::Key_K, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(rig.prompter.messages.size(), std::size_t(1), kLong);
    QVERIFY(rig.prompter.messages[0].text.find("identical") != std::string::npos);

    // And back on b.txt, opened there last time or not, they are disabled again.
    QVERIFY(rig.backToWindow());
    rig.grid(Side::Left)->setFocus();
    rig.press(Qt::Key_Down);
    QVERIFY(!check->isEnabled() && !compareFiles->isEnabled());
    rig.press(Qt::Key_K, Qt::ControlModifier);
    QVERIFY(quillfen::test::postedEventsDelivered());
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));

    // The other list's current row decides once it is active: b.txt is blank there.
    rig.click(Side::Right, 0, colName);
    QVERIFY(check->isEnabled());
    rig.click(Side::Right, 1, colName);
    QVERIFY(!check->isEnabled());
}

QTEST_MAIN(TextBoxesTest)
#include "text_boxes_test.moc"
