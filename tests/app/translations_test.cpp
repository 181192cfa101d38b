// The window in the user's language, as the start-up installs it from LANG: run once under
// each shipped language and once under C, where the texts must be the English ones the
// other tests assert. The message boxes are the real ones of the window's prompter.
#include "app/qt_prompter.h"
#include "app/translations.h"
#include "compare/rows.h"
#include "window_rig.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace quillfen;
using quillfen::test::TempDir;

namespace {

// The window's own prompter, real QMessageBox windows, where the rig makes its prompter.
struct RealPrompter final : Prompter {
    void message(const std::string& caption, const std::string& text, MessageIcon icon) override {
        real.message(caption, text, icon);
    }
    Answer ask(const std::string& caption, const std::string& text) override {
        return real.ask(caption, text);
    }
    QtPrompter real{nullptr};
};

struct ShownBox {
    QString caption, text;
    QStringList buttons;
};

// Runs `act`, answering the first message box it opens with `answer` and telling what the
// box showed.
std::optional<ShownBox> boxWhile(const std::function<void()>& act,
                                 QMessageBox::StandardButton answer) {
    std::optional<ShownBox> shown;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || shown)
            return;
        shown = ShownBox{box->windowTitle(), box->text(), {}};
        for (QAbstractButton* b : box->buttons())
            shown->buttons << b->text();
        if (QAbstractButton* b = box->button(answer))
            b->click();
        else
            box->reject();
    });
    look.start();
    act();
    return shown;
}

// What a user of each language reads. The directory's name, with its "%1", goes into the
// question as it is.
struct Expected {
    const char* language; // QLocale's name prefix, "C" for the source texts
    QStringList menus;
    QString copyItem, nameHeader, newerHint, totals;
    QString warning, noneSelected;
    QString confirm, deleteQuestion; // %DIR stands for the directory
    QString yes;
    Qt::LayoutDirection direction;
};

const Expected kExpected[] = {
    {"C",
     {"&File", "&Actions", "&Selections", "&Options", "&Help"},
     "&Copy",
     "File Name",
     "newer",
     " 2 files; 4 bytes;  Selected: 0 files; 0 bytes",
     "Warning",
     "No files are selected in the active list",
     "Confirm",
     "Are you sure you want to delete 2 files \nfrom %DIR?",
     "&Yes",
     Qt::LeftToRight},
    {"de",
     {"&Datei", "&Aktionen", "Au&swahl", "&Optionen", "&Hilfe"},
     "&Kopieren",
     "Dateiname",
     "neuer",
     " 2 Dateien; 4 Bytes;  Ausgewählt: 0 Dateien; 0 Bytes",
     "Warnung",
     "In der aktiven Liste sind keine Dateien ausgewählt",
     "Bestätigen",
     "Möchten Sie wirklich 2 Dateien \naus %DIR löschen?",
     "&Ja",
     Qt::LeftToRight},
    {"fr",
     {"&Fichier", "&Actions", "&Sélections", "&Options", "Ai&de"},
     "&Copier",
     "Nom du fichier",
     "plus récent",
     " 2 fichiers ; 4 octets ;  Sélection : 0 fichiers ; 0 octets",
     "Avertissement",
     "Aucun fichier n'est sélectionné dans la liste active",
     "Confirmer",
     "Voulez-vous vraiment supprimer 2 fichiers \nde %DIR ?",
     "&Oui",
     Qt::LeftToRight},
    {"ar",
     {"ملف", "إجراءات", "تحديد", "خيارات", "مساعدة"},
     "نسخ",
     "اسم الملف",
     "أحدث",
     " 2 ملفات؛ 4 بايت؛  المحدد: 0 ملفات؛ 0 بايت",
     "تحذير",
     "لا ملفات محددة في القائمة النشطة",
     "تأكيد",
     "هل تريد حقاً حذف 2 ملفات \nمن %DIR؟",
     "&نعم",
     Qt::RightToLeft},
};

const Expected& expectedHere() {
    const QString name = QLocale::system().name();
    for (const Expected& e : kExpected)
        if (name.startsWith(QLatin1String(e.language)))
            return e;
    return kExpected[0];
}

QAction* item(TfrmMain* w, const char* name) {
    return w->findChild<QAction*>(name);
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theWindowSpeaksTheUsersLanguage();

private:
    std::unique_ptr<quillfen::test::TestDesktop> desktop_;
};

void TranslationsTest::initTestCase() {
    desktop_ = std::make_unique<quillfen::test::TestDesktop>();
    // As the start-up does, from the environment the test was started with.
    installTranslations(*QCoreApplication::instance(), QLocale::system());
}

void TranslationsTest::theWindowSpeaksTheUsersLanguage() {
    const Expected& want = expectedHere();
    qInfo("language: %s, expecting %s", qPrintable(QLocale::system().name()), want.language);
    QCOMPARE(QApplication::layoutDirection(), want.direction);

    TempDir fixture;
    const std::string left = fixture.dir("links %1 ü");
    const std::string right = fixture.dir("right");
    const auto older = quillfen::test::localTime(2003, 4, 5, 6, 7, 8);
    const auto newer = quillfen::test::localTime(2004, 4, 5, 6, 7, 8);
    fixture.file("links %1 ü/a.txt", "aa", newer);
    fixture.file("links %1 ü/b.txt", "bb", older);
    fixture.file("right/a.txt", "aa", older);
    quillfen::test::WindowRig<RealPrompter> rig(fixture);
    rig.openBoth(left, right);
    QVERIFY(rig.compare());

    QStringList menus;
    for (QAction* a : rig.w->menuBar()->actions())
        menus << a->text();
    QCOMPARE(menus, want.menus);
    // Alt and a letter reach one item: no two items of a translated menu share their letter.
    // (The English texts are the design's, whose Selections menu gives D twice.)
    const bool translated = QLatin1String(want.language) != QLatin1String("C");
    for (QAction* m : translated ? rig.w->menuBar()->actions() : QList<QAction*>()) {
        QStringList letters;
        for (QAction* a : m->menu()->actions()) {
            const QString t = a->text();
            const qsizetype amp = t.indexOf('&');
            if (a->isSeparator() || amp < 0 || amp + 1 >= t.size())
                continue;
            const QString letter = t.mid(amp + 1, 1).toLower();
            QVERIFY2(!letters.contains(letter), qPrintable(m->text() + ": " + t));
            letters << letter;
        }
    }
    QCOMPARE(item(rig.w, "Copy1")->text(), want.copyItem);
    QCOMPARE(rig.grid(Side::Left)->model()->headerData(colName, Qt::Horizontal).toString(),
             want.nameHeader);
    QCOMPARE(rig.index(Side::Left, rig.rowOf(Side::Left, "a.txt"), colDate)
                 .data(Qt::AccessibleDescriptionRole)
                 .toString(),
             want.newerHint);
    QCOMPARE(rig.w->statPanels[Side::Left]->text(), want.totals);

    // Copy with nothing marked: the logic's warning, under the window's caption.
    const auto warned =
        boxWhile([&] { rig.press(Qt::Key_F8, Qt::ControlModifier); }, QMessageBox::Ok);
    QVERIFY(warned);
    QCOMPARE(warned->caption, want.warning);
    QCOMPARE(warned->text, want.noneSelected);

    // Delete of both files: the question names the directory as it is, "%1" and all, and
    // Qt's own buttons speak the same language. No keeps the files.
    // The offscreen platform has no window manager to give the window back its focus.
    QApplication::setActiveWindow(rig.w);
    QVERIFY(rig.active());
    rig.press(Qt::Key_A, Qt::ControlModifier);
    QVERIFY(rig.marked(Side::Left, rig.rowOf(Side::Left, "b.txt")));
    const auto asked =
        boxWhile([&] { rig.press(Qt::Key_Delete, Qt::ControlModifier); }, QMessageBox::No);
    QVERIFY(asked);
    QCOMPARE(asked->caption, want.confirm);
    QString question = want.deleteQuestion;
    question.replace("%DIR", QString::fromStdString(left));
    QCOMPARE(asked->text, question);
    QVERIFY2(asked->buttons.contains(want.yes), qPrintable(asked->buttons.join(", ")));
    QCOMPARE(rig.names(Side::Left).count(QStringLiteral("a.txt")), 1);
}

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
