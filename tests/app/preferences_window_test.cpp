// TfrmPreferences through the real window: its controls as designed, a colour picked at the
// colour dialog seam painted in the grids at once and stored only after OK, Cancel, the grid
// lines, the radio item kept between openings, a configuration that cannot be written, and
// the real colour dialog behind the prompter.
#include "app/file_grid.h"
#include "app/main_form.h"
#include "app/preferences_form.h"
#include "app/qt_prompter.h"
#include "support/color_prompter.h"
#include "support/temp_dir.h"
#include "window_rig.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

using namespace quillfen;
using quillfen::test::ColorPrompter;
using quillfen::test::TempDir;

namespace {

namespace fs = std::filesystem;

// Two pairs: sizes that differ, and a left file newer than the right.
struct Pairs {
    Pairs() {
        using quillfen::test::localTime;
        const auto t = localTime(2020, 5, 1, 10, 0, 0);
        dir.dir("left");
        dir.dir("right");
        dir.file("left/size.txt", "1234567", t);
        dir.file("right/size.txt", std::string(70, 'r'), t);
        dir.file("left/newer.doc", "12345", localTime(2021, 6, 2, 11, 0, 0));
        dir.file("right/newer.doc", "54321", localTime(2020, 6, 1, 9, 0, 0));
    }
    TempDir dir;
};

struct Rig : quillfen::test::WindowRig<ColorPrompter> {
    explicit Rig(const TempDir& fixture) : WindowRig(fixture) {
        openBoth(fixture / "left", fixture / "right");
    }
    TfrmPreferences& form() const { return *forms.frmPreferences; }

    // File, Preferences; `act` runs while the dialog is up and modal. True when it ran and
    // the dialog closed by then (one left open is closed, so that a fault cannot hang the
    // test).
    bool withPreferences(const std::function<void(TfrmPreferences&)>& act) {
        TfrmPreferences& d = form();
        bool ran = false, leftOpen = false;
        QTimer timer; // on the stack: it cannot fire once this returns
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!d.isVisible() || QApplication::activeModalWidget() != &d)
                return;
            ran = true;
            act(d);
            leftOpen = d.isVisible();
            if (leftOpen)
                d.reject();
        });
        timer.start(0);
        w->menuItem("Preferences1")->trigger();
        return ran && !leftOpen;
    }

    QModelIndex sizeCell(Side side) const {
        return index(side, rowOf(side, "size.txt", Qt::CaseInsensitive), colSize);
    }
    QModelIndex newerDate(Side side) const {
        return index(side, rowOf(side, "newer.doc", Qt::CaseInsensitive), colDate);
    }
};

QColor drawn(WinColor c) {
    const Rgb rgb = toRgb(c);
    return {rgb.red, rgb.green, rgb.blue};
}

QColor foreground(const QModelIndex& i) {
    return i.data(Qt::ForegroundRole).value<QColor>();
}
QColor background(const QModelIndex& i) {
    return i.data(Qt::BackgroundRole).value<QColor>();
}

// The colour on the screen inside a grid's cell, away from its text and lines: what the
// window last drew, so a change shows only once the grid has been repainted.
QColor shownGround(FileGrid* grid, const QModelIndex& cell) {
    QWidget* window = grid->window();
    const QPoint at =
        grid->viewport()->mapTo(window, grid->visualRect(cell).topLeft() + QPoint(2, 2));
    return window->screen()->grabWindow(window->winId()).toImage().pixelColor(at);
}

// A user's click on a check box or radio item: on its indicator.
void clickIndicator(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// A button's caption is not cut off: the text, with a check box's or radio item's indicator
// before it, fits its width and height. (The buttons' own size hints ask for more room than
// that.)
bool captionFits(QAbstractButton* b) {
    const QStyle* style = b->style();
    int indicator = 0;
    if (qobject_cast<QCheckBox*>(b))
        indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                    style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
    else if (qobject_cast<QRadioButton*>(b))
        indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) +
                    style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
    else
        indicator = 8; // the push button's frame and padding
    const QFontMetrics fm = b->fontMetrics();
    return indicator + fm.horizontalAdvance(QString(b->text()).remove('&')) <= b->width() &&
           fm.height() <= b->height();
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

const QColor kGreen(0, 128, 0), kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255);

} // namespace

class PreferencesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void dialogAsDesigned();
    void pickedColourShowsAtOnceAndIsStoredOnlyAfterOK();
    void cancelAfterAPickKeepsItInMemoryOnly();
    void gridLinesAndMonochromeOnlyAfterOK();
    void radioItemKeptBetweenOpenings();
    void unwritableConfigurationKeepsTheDialogOpen();
    void realColourDialog();

private:
    std::string settingsFile() const { return desktop_->home() / "config/Velmora.ini"; }
    std::unique_ptr<quillfen::test::TestDesktop> desktop_;
};

void PreferencesWindowTest::initTestCase() {
    // The settings live under the test's own configuration directory, set before any
    // QSettings is made.
    desktop_ = std::make_unique<quillfen::test::TestDesktop>();
}

void PreferencesWindowTest::init() {
    fs::remove(settingsFile());
}

void PreferencesWindowTest::dialogAsDesigned() {
    Pairs fixture;
    Rig rig(fixture.dir);
    QVERIFY(rig.w->menuItem("Preferences1")->isEnabled());
    TfrmPreferences& d = rig.form();
    QCOMPARE(d.parentWidget(), rig.w);
    QVERIFY(!d.isVisible()); // made at start-up, shown only by its command

    const QScreen* screen = d.screen();
    const double scale = screen->logicalDotsPerInch() / 120.0;
    const auto px = [scale](int design) { return int(std::lround(design * scale)); };
    struct Control {
        QWidget* widget;
        const char* name;
        QWidget* parent;
        QString text;
        QRect design; // an empty size: the label's own
    };
    QString shownSize;
    QColor sizeText, sizeGround;
    bool gridLines = false, mono = true, ran = false;
    const bool closed = rig.withPreferences([&](TfrmPreferences& f) {
        ran = true;
        QCOMPARE(f.windowTitle(), QString("Preferences"));
        QVERIFY(f.isModal());
        QCOMPARE(f.size(), QSize(px(410), px(271)));
        QCOMPARE(f.minimumSize(), f.maximumSize()); // fixed
        const Qt::WindowFlags flags = f.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
        const QPoint offCentre = f.frameGeometry().center() - screen->geometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 2, "centred on the screen");
        QCOMPARE(f.font().pointSize(), 8);

        const Control controls[] = {
            {f.GroupBox1, "GroupBox1", &f, " Colors ", {8, 8, 393, 129}},
            {f.grpColors, "grpColors", f.GroupBox1, " Items ", {8, 24, 129, 89}},
            {f.cmdForeground, "cmdForeground", f.GroupBox1, "&Foreground", {152, 33, 97, 32}},
            {f.cmdBackground, "cmdBackground", f.GroupBox1, "&Background", {152, 81, 97, 32}},
            {f.Label1, "Label1", f.GroupBox1, "Samples", {296, 16, 0, 0}},
            {f.pnlSize, "pnlSize", f.GroupBox1, "Different Size", {272, 37, 105, 25}},
            {f.pnlNewer, "pnlNewer", f.GroupBox1, "Newer", {272, 62, 105, 25}},
            {f.pnlOlder, "pnlOlder", f.GroupBox1, "Older", {272, 87, 105, 25}},
            {f.chkGridlines, "chkGridlines", &f, "Show Grid Lines", {8, 152, 129, 25}},
            {f.chkPrintMono, "chkPrintMono", &f, "&Print in Monochrome Only", {8, 179, 177, 25}},
            {f.Label2,
             "Label2",
             &f,
             "(Differences underlined instead of colored)",
             {24, 201, 0, 0}},
            {f.cmdOK, "cmdOK", &f, "&OK", {124, 232, 73, 33}},
            {f.cmdCancel, "cmdCancel", &f, "&Cancel", {212, 232, 73, 33}},
        };
        for (const Control& c : controls) {
            QCOMPARE(c.widget->objectName(), QString(c.name));
            QVERIFY2(c.widget->parentWidget() == c.parent, c.name);
            QVERIFY2(c.widget->isVisible(), c.name);
            QString text;
            if (auto* b = qobject_cast<QAbstractButton*>(c.widget))
                text = b->text();
            else if (auto* g = qobject_cast<QGroupBox*>(c.widget))
                text = g->title();
            else if (auto* l = qobject_cast<QLabel*>(c.widget))
                text = l->text();
            QCOMPARE(text, c.text);
            const QRect at = c.widget->geometry();
            QCOMPARE(at.topLeft(), QPoint(px(c.design.x()), px(c.design.y())));
            if (!c.design.isEmpty()) {
                QCOMPARE(at.height(), px(c.design.height()));
                // A check box may be widened a little, to its caption's own width.
                if (qobject_cast<QCheckBox*>(c.widget))
                    QVERIFY2(at.width() >= px(c.design.width()) &&
                                 at.width() <= px(c.design.width()) + 12,
                             c.name);
                else
                    QCOMPARE(at.width(), px(c.design.width()));
                if (auto* b = qobject_cast<QAbstractButton*>(c.widget))
                    QVERIFY2(captionFits(b), c.name);
            }
            QVERIFY2(c.parent->rect().contains(at), c.name);
        }
        // Captions are plain text, sample panels sunken, and each radio item has its row.
        for (QLabel* l : {f.Label1, f.Label2, f.pnlSize, f.pnlNewer, f.pnlOlder})
            QCOMPARE(l->textFormat(), Qt::PlainText);
        QCOMPARE(f.pnlSize->frameStyle(), int(QFrame::Panel | QFrame::Sunken));
        const char* items[] = {"Different  Size", "Newer", "Older"};
        for (int i = 0; i < 3; ++i) {
            QRadioButton* item = f.grpColorsItems[std::size_t(i)];
            QCOMPARE(item->text(), QString(items[i]));
            QVERIFY(f.grpColors->rect().contains(item->geometry()));
            QVERIFY(captionFits(item));
            QVERIFY(item->y() >= item->fontMetrics().height()); // below the group's title
            if (i > 0)
                QVERIFY(
                    !item->geometry().intersects(f.grpColorsItems[std::size_t(i - 1)]->geometry()));
        }
        QVERIFY(f.grpColorsItems[0]->isChecked());

        // UpdateSamples: the in-memory settings, here the defaults.
        shownSize = f.pnlSize->text();
        sizeText = f.pnlSize->palette().color(QPalette::WindowText);
        sizeGround = f.pnlSize->palette().color(QPalette::Window);
        QCOMPARE(f.pnlNewer->palette().color(QPalette::WindowText), kRed);
        QCOMPARE(f.pnlOlder->palette().color(QPalette::WindowText), kBlue);
        QVERIFY(f.pnlSize->autoFillBackground());
        gridLines = f.chkGridlines->isChecked();
        mono = f.chkPrintMono->isChecked();

        // The access keys: Alt+F and Alt+B open the colour dialog, Alt+P flips the box.
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // A button pressed by its key clicks a moment later, as it shows itself pressed.
        QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(rig.prompter.opened.size(), std::size_t(1));
        QTest::keyClick(&f, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(rig.prompter.opened.size(), std::size_t(2));
        QTest::keyClick(&f, Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY(f.chkPrintMono->isChecked());
        QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier); // Cancel
        QTRY_VERIFY(!f.isVisible());
    });
    QVERIFY(ran);
    QVERIFY(closed);
    QCOMPARE(sizeText, kGreen);
    QCOMPARE(sizeGround, kWhite);
    QVERIFY(gridLines && !mono);
    QVERIFY(!fs::exists(settingsFile())); // Cancel stores nothing
}

void PreferencesWindowTest::pickedColourShowsAtOnceAndIsStoredOnlyAfterOK() {
    Pairs fixture;
    Rig rig(fixture.dir);
    QVERIFY(rig.compare());
    QCOMPARE(foreground(rig.sizeCell(Side::Left)), kGreen);
    QTRY_COMPARE(shownGround(rig.grid(Side::Left), rig.sizeCell(Side::Left)), kWhite);
    const WinColor magenta = 0x00FF00FF, teal = 0x00808000; // 0x00BBGGRR
    rig.prompter.colors = {magenta, teal};
    QColor paintedLeft, paintedRight, textWhileOpen, sampleGround;
    bool storedWhileOpen = true;
    QColor groundBefore;
    QVERIFY(rig.withPreferences([&](TfrmPreferences& f) {
        // The window behind the dialog has been drawn inactive.
        QTRY_VERIFY(!rig.w->isActiveWindow());
        QVERIFY(quillfen::test::postedEventsDelivered());
        groundBefore = shownGround(rig.grid(Side::Left), rig.sizeCell(Side::Left));
        QTest::mouseClick(f.cmdForeground, Qt::LeftButton);
        QTest::mouseClick(f.cmdBackground, Qt::LeftButton);
        // The main window repaints behind the modal dialog with the new colours.
        textWhileOpen = foreground(rig.sizeCell(Side::Right));
        QTRY_COMPARE(shownGround(rig.grid(Side::Left), rig.sizeCell(Side::Left)), drawn(teal));
        paintedLeft = shownGround(rig.grid(Side::Left), rig.sizeCell(Side::Left));
        paintedRight = shownGround(rig.grid(Side::Right), rig.sizeCell(Side::Right));
        sampleGround = f.pnlSize->palette().color(QPalette::Window);
        storedWhileOpen = fs::exists(settingsFile());
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    }));
    QCOMPARE(groundBefore, kWhite);
    QCOMPARE(textWhileOpen, drawn(magenta));
    QCOMPARE(paintedLeft, drawn(teal));
    QCOMPARE(paintedRight, drawn(teal));
    QCOMPARE(sampleGround, drawn(teal));
    QVERIFY(!storedWhileOpen);
    // The colour dialog opened on black, then on the colour confirmed in it.
    QCOMPARE(rig.prompter.opened, (std::vector<std::uint32_t>{0, magenta}));

    // OK stored all eight, the picked ones among them, and read them back.
    const std::string text = readText(settingsFile());
    for (const SettingInfo& info : kSettingTable)
        QVERIFY2(text.find(std::string(info.name) + "=") != std::string::npos, info.name);
    QVERIFY(text.find("SizeColorF=16711935\n") != std::string::npos);
    QVERIFY(text.find("SizeColorB=8421376\n") != std::string::npos);
    QCOMPARE(rig.w->settings().SizeColorF, magenta);
    QVERIFY(rig.prompter.messages.empty());

    // The next opening starts from the last confirmed colour; a cancelled dialog changes
    // nothing.
    rig.prompter.colors = {std::nullopt};
    QVERIFY(rig.withPreferences([&](TfrmPreferences& f) {
        QTest::mouseClick(f.cmdForeground, Qt::LeftButton);
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    }));
    QCOMPARE(rig.prompter.opened.back(), teal);
    QCOMPARE(rig.w->settings().SizeColorF, magenta);
}

void PreferencesWindowTest::cancelAfterAPickKeepsItInMemoryOnly() {
    Pairs fixture;
    const WinColor yellow = 0x0000FFFF;
    {
        Rig rig(fixture.dir);
        QVERIFY(rig.compare());
        rig.prompter.colors = {yellow};
        QVERIFY(rig.withPreferences([&](TfrmPreferences& f) {
            clickIndicator(f.grpColorsItems[1]); // Newer
            QTest::mouseClick(f.cmdBackground, Qt::LeftButton);
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        }));
        QCOMPARE(rig.w->settings().NewerColorB, yellow);
        QCOMPARE(rig.w->settings().NewerColorF, WinColor(0x000000FF));
        QCOMPARE(background(rig.newerDate(Side::Left)), drawn(yellow));
        QTRY_COMPARE(shownGround(rig.grid(Side::Left), rig.newerDate(Side::Left)), drawn(yellow));
        QVERIFY(!fs::exists(settingsFile()));
        // Closed and opened again, the dialog shows the picked colour.
        QColor sample;
        QVERIFY(rig.withPreferences([&](TfrmPreferences& f) {
            sample = f.pnlNewer->palette().color(QPalette::Window);
            f.close();
        }));
        QCOMPARE(sample, drawn(yellow));
    }
    // The next run has the stored colour again.
    Rig restarted(fixture.dir);
    QCOMPARE(restarted.w->settings().NewerColorB, WinColor(0x00FFFFFF));
}

void PreferencesWindowTest::gridLinesAndMonochromeOnlyAfterOK() {
    Pairs fixture;
    Rig rig(fixture.dir);
    QVERIFY(rig.compare());
    const auto lines = [&] {
        return rig.grid(Side::Left)->showGrid() && rig.grid(Side::Right)->showGrid();
    };
    QVERIFY(lines());

    bool linesWhileOpen = false;
    QVERIFY(rig.withPreferences([&](TfrmPreferences& f) {
        clickIndicator(f.chkGridlines);
        clickIndicator(f.chkPrintMono);
        QVERIFY(!f.chkGridlines->isChecked() && f.chkPrintMono->isChecked());
        linesWhileOpen = lines();
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    }));
    QVERIFY(linesWhileOpen);
    QVERIFY(lines());
    QVERIFY(!rig.w->settings().PrintMono);

    // The next opening shows the in-memory flags again. A colour picked after the boxes
    // were changed leaves them as the user set them.
    bool gridBoxAgain = false, monoBoxAgain = true, gridBoxAfterPick = true;
    rig.prompter.colors = {0x00102030};
    QVERIFY(rig.withPreferences([&](TfrmPreferences& f) {
        gridBoxAgain = f.chkGridlines->isChecked();
        monoBoxAgain = f.chkPrintMono->isChecked();
        clickIndicator(f.chkGridlines);
        clickIndicator(f.chkPrintMono);
        QTest::mouseClick(f.cmdForeground, Qt::LeftButton);
        gridBoxAfterPick = f.chkGridlines->isChecked();
        linesWhileOpen = lines();
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    }));
    QVERIFY(gridBoxAgain && !monoBoxAgain);
    QVERIFY(!gridBoxAfterPick);
    QVERIFY(linesWhileOpen);
    QVERIFY(!rig.grid(Side::Left)->showGrid() && !rig.grid(Side::Right)->showGrid());
    QVERIFY(rig.w->settings().PrintMono);
    const std::string text = readText(settingsFile());
    QVERIFY(text.find("ShowGridLines=0\n") != std::string::npos);
    QVERIFY(text.find("PrintMono=1\n") != std::string::npos);
}

void PreferencesWindowTest::radioItemKeptBetweenOpenings() {
    Pairs fixture;
    Rig rig(fixture.dir);
    rig.prompter.colors = {0x00112233};
    QVERIFY(rig.withPreferences([&](TfrmPreferences& f) {
        clickIndicator(f.grpColorsItems[2]); // Older
        f.close();                           // the close box
    }));
    bool olderKept = false;
    QVERIFY(rig.withPreferences([&](TfrmPreferences& f) {
        olderKept = f.grpColorsItems[2]->isChecked() && !f.grpColorsItems[0]->isChecked();
        QTest::mouseClick(f.cmdForeground, Qt::LeftButton);
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    }));
    QVERIFY(olderKept);
    QCOMPARE(rig.w->settings().OlderColorF, WinColor(0x00112233));
    QCOMPARE(rig.w->settings().SizeColorF, WinColor(0x00008000));
    QVERIFY(!fs::exists(settingsFile()));
}

void PreferencesWindowTest::unwritableConfigurationKeepsTheDialogOpen() {
    Pairs fixture;
    Rig rig(fixture.dir);
    QVERIFY(rig.compare());
    // The configuration directory's place is taken by a file: nothing can be made under it,
    // not even by root.
    const std::string config = desktop_->home() / "config";
    fs::remove_all(config);
    std::ofstream(config) << "not a directory\n";
    const WinColor picked = 0x00654321;
    rig.prompter.colors = {picked};
    bool openAfterOK = false;
    QVERIFY(rig.withPreferences([&](TfrmPreferences& f) {
        QTest::mouseClick(f.cmdForeground, Qt::LeftButton);
        clickIndicator(f.chkGridlines);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        openAfterOK = f.isVisible();
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    }));
    fs::remove(config);
    fs::create_directory(config);
    QVERIFY(openAfterOK);
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    QCOMPARE(rig.prompter.messages[0].caption, std::string("Error"));
    // The file and the reason, not only the value.
    QCOMPARE(rig.prompter.messages[0].text,
             "Failed to set data for 'SizeColorF'\n" + config + "/Velmora.ini: Not a directory");
    QCOMPARE(rig.prompter.messages[0].icon, MessageIcon::Stop);
    // Settings were not read again: the grid lines stay, the picked colour stays in memory.
    QVERIFY(rig.grid(Side::Left)->showGrid() && rig.grid(Side::Right)->showGrid());
    QCOMPARE(rig.w->settings().SizeColorF, picked);
    QCOMPARE(foreground(rig.sizeCell(Side::Left)), drawn(picked));
}

void PreferencesWindowTest::realColourDialog() {
    QWidget owner;
    QtPrompter prompter(&owner);
    struct Seen {
        bool found = false;
        QColor opened;
        bool alpha = true;
    };
    // Answers the colour dialog once it is up: the colour to confirm, or nothing to cancel.
    const auto answer = [](Seen& seen, std::optional<QColor> pick) {
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, &seen, pick] {
            auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (d == nullptr)
                return;
            timer->stop();
            timer->deleteLater();
            seen = {true, d->currentColor(), d->testOption(QColorDialog::ShowAlphaChannel)};
            if (pick) {
                d->setCurrentColor(*pick);
                d->accept();
            } else {
                d->reject();
            }
        });
        timer->start();
    };
    Seen first, second;
    answer(first, QColor(10, 20, 30));
    QCOMPARE(prompter.chooseColor(0x00336699), std::optional<std::uint32_t>(0x001E140A));
    QVERIFY(first.found);
    QCOMPARE(first.opened, QColor(0x99, 0x66, 0x33));
    QVERIFY(!first.alpha);
    answer(second, std::nullopt);
    QCOMPARE(prompter.chooseColor(0), std::optional<std::uint32_t>());
    QVERIFY(second.found);
    QCOMPARE(second.opened, QColor(0, 0, 0));
}

QTEST_MAIN(PreferencesWindowTest)
#include "preferences_window_test.moc"
