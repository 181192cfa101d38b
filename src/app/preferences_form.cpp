#include "app/preferences_form.h"

#include "app/grid_painting.h"
#include "app/main_form.h"
#include "app/translations.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace quillfen {

namespace {

constexpr double kDesignDpi = 120.0;
constexpr QSize kClientSize{410, 271};

// The design's places, in its parent, at 120 pixels per inch; an empty size is the text's
// own (a label).
struct Place {
    const char* name;
    QRect rect;
};
constexpr Place kPlaces[] = {
    {"GroupBox1", {8, 8, 393, 129}},      {"grpColors", {8, 24, 129, 89}},
    {"cmdForeground", {152, 33, 97, 32}}, {"cmdBackground", {152, 81, 97, 32}},
    {"Label1", {296, 16, 0, 0}},          {"pnlSize", {272, 37, 105, 25}},
    {"pnlNewer", {272, 62, 105, 25}},     {"pnlOlder", {272, 87, 105, 25}},
    {"chkGridlines", {8, 152, 129, 25}},  {"chkPrintMono", {8, 179, 177, 25}},
    {"Label2", {24, 201, 0, 0}},          {"cmdOK", {124, 232, 73, 33}},
    {"cmdCancel", {212, 232, 73, 33}},
};

// grpColors' items and the sample panels, in the order of kColorItems.
constexpr const char* kItemCaptions[] = {QT_TRANSLATE_NOOP("TfrmPreferences", "Different  Size"),
                                         QT_TRANSLATE_NOOP("TfrmPreferences", "Newer"),
                                         QT_TRANSLATE_NOOP("TfrmPreferences", "Older")};
constexpr const char* kSampleCaptions[] = {QT_TRANSLATE_NOOP("TfrmPreferences", "Different Size"),
                                           QT_TRANSLATE_NOOP("TfrmPreferences", "Newer"),
                                           QT_TRANSLATE_NOOP("TfrmPreferences", "Older")};
constexpr const char* kSampleNames[] = {"pnlSize", "pnlNewer", "pnlOlder"};

QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(qtr("TfrmPreferences", caption), parent);
    b->setObjectName(name);
    // Enter presses no button of its own accord, as in the other dialogs.
    b->setAutoDefault(false);
    return b;
}

QLabel* label(const char* name, const char* caption, QWidget* parent) {
    auto* l = new QLabel(qtr("TfrmPreferences", caption), parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A check box is never narrower than its indicator and caption: this font can run a few
// pixels wider than the design's, and nothing stands to the right of either box.
int captionWidth(QCheckBox* box) {
    const QStyle* style = box->style();
    return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) +
           box->fontMetrics().horizontalAdvance(QString(box->text()).remove('&')) + 2;
}

// The radio items share the group's room below its title, one row each, as a radio group
// lays them out.
QRect itemRect(QSize group, int textHeight, int index, int count) {
    const int room = group.height() - textHeight - 5;
    const int height = room / count;
    const int top = textHeight + 1 + (room % count) / 2;
    return {8, top + index * height, group.width() - 10, height};
}

} // namespace

TfrmPreferences::TfrmPreferences(TfrmMain& owner, SettingsStore& store, Prompter* prompter)
    : CommandDialog(&owner, "frmPreferences", QT_TRANSLATE_NOOP("Dialogs", "Preferences")),
      main_(owner), store_(store) {
    setPrompter(prompter);
    QFont f("Arial"); // a metric-compatible stand-in for the design's MS Sans Serif
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    setFont(f);

    GroupBox1 = new QGroupBox(qtr("TfrmPreferences", " Colors "), this);
    GroupBox1->setObjectName("GroupBox1");
    grpColors = new QGroupBox(qtr("TfrmPreferences", " Items "), GroupBox1);
    grpColors->setObjectName("grpColors");
    items_ = new QButtonGroup(this);
    for (int i = 0; i < int(grpColorsItems.size()); ++i) {
        auto* item = new QRadioButton(qtr("TfrmPreferences", kItemCaptions[i]), grpColors);
        item->setObjectName(QString("grpColorsItem%1").arg(i));
        items_->addButton(item, i);
        grpColorsItems[std::size_t(i)] = item;
    }
    grpColorsItems[0]->setChecked(true);
    connect(items_, &QButtonGroup::idClicked, this, [this](int id) { form_.itemIndex = id; });

    cmdForeground =
        button("cmdForeground", QT_TRANSLATE_NOOP("TfrmPreferences", "&Foreground"), GroupBox1);
    cmdBackground =
        button("cmdBackground", QT_TRANSLATE_NOOP("TfrmPreferences", "&Background"), GroupBox1);
    for (QPushButton* b : {cmdForeground, cmdBackground})
        connect(b, &QPushButton::clicked, this,
                [this, b] { main_.guarded([this, b] { cmdForegroundClick(b); }); });

    Label1 = label("Label1", QT_TRANSLATE_NOOP("TfrmPreferences", "Samples"), GroupBox1);
    // It stands where this style draws the group's top line: the line runs behind it.
    Label1->setAutoFillBackground(true);
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        QLabel* panel = label(kSampleNames[i], kSampleCaptions[i], GroupBox1);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment(Qt::AlignCenter);
        panel->setAutoFillBackground(true);
        samples_[i] = panel;
    }
    pnlSize = samples_[0], pnlNewer = samples_[1], pnlOlder = samples_[2];

    chkGridlines = new QCheckBox(qtr("TfrmPreferences", "Show Grid Lines"), this);
    chkGridlines->setObjectName("chkGridlines");
    chkPrintMono = new QCheckBox(qtr("TfrmPreferences", "&Print in Monochrome Only"), this);
    chkPrintMono->setObjectName("chkPrintMono");
    Label2 = label(
        "Label2",
        QT_TRANSLATE_NOOP("TfrmPreferences", "(Differences underlined instead of colored)"), this);

    cmdOK = button("cmdOK", QT_TRANSLATE_NOOP("TfrmPreferences", "&OK"), this);
    cmdCancel = button("cmdCancel", QT_TRANSLATE_NOOP("TfrmPreferences", "&Cancel"), this);
    connect(cmdOK, &QPushButton::clicked, this,
            [this] { main_.guarded([this] { cmdOKClick(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancelClick(); });

    layOut();
}

// Every control at its design place, scaled to the screen's logical resolution.
void TfrmPreferences::layOut() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const double scale =
        screen != nullptr ? screen->logicalDotsPerInch() / kDesignDpi : 96.0 / kDesignDpi;
    const auto px = [scale](int design) { return int(std::lround(design * scale)); };
    for (const Place& p : kPlaces) {
        auto* w = findChild<QWidget*>(p.name);
        if (p.rect.isEmpty()) {
            w->adjustSize();
            w->move(px(p.rect.x()), px(p.rect.y()));
        } else {
            int width = px(p.rect.width());
            if (auto* box = qobject_cast<QCheckBox*>(w))
                width = std::max(width, captionWidth(box));
            w->setGeometry(px(p.rect.x()), px(p.rect.y()), width, px(p.rect.height()));
        }
    }
    const int textHeight = grpColors->fontMetrics().height();
    for (int i = 0; i < int(grpColorsItems.size()); ++i)
        grpColorsItems[std::size_t(i)]->setGeometry(
            itemRect(grpColors->size(), textHeight, i, int(grpColorsItems.size())));
    setFixedSize(px(kClientSize.width()), px(kClientSize.height()));
}

void TfrmPreferences::showEvent(QShowEvent* event) {
    layOut(); // the screen it opens on may not be the one it was made on
    UpdateSamples();
    CommandDialog::showEvent(event);
}

void TfrmPreferences::UpdateSamples() {
    showSamples();
    const Settings& s = main_.settings();
    chkGridlines->setChecked(s.ShowGridLines);
    chkPrintMono->setChecked(s.PrintMono);
}

void TfrmPreferences::showSamples() {
    const Settings& s = main_.settings();
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        const SampleColors c = sampleColors(s, int(i));
        QPalette pal = samples_[i]->palette();
        pal.setColor(QPalette::Window, qtColor(c.background));
        pal.setColor(QPalette::WindowText, qtColor(c.text));
        samples_[i]->setPalette(pal);
    }
}

void TfrmPreferences::cmdForegroundClick(QPushButton* button) {
    const ColorButton which =
        button == cmdBackground ? ColorButton::Background : ColorButton::Foreground;
    if (form_.cmdForegroundClick(which, main_.settings(), prompter()))
        main_.settingsChanged();
    // The check boxes keep what the user set in them until OK or Cancel.
    showSamples();
}

void TfrmPreferences::cmdOKClick() {
    if (!form_.cmdOKClick(main_.settings(), chkGridlines->isChecked(), chkPrintMono->isChecked(),
                          store_, prompter()))
        return;
    main_.LoadSettings();
    accept();
}

void TfrmPreferences::cmdCancelClick() {
    reject();
}

} // namespace quillfen
