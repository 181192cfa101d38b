#include "app/version_form.h"

#include "app/display_text.h"
#include "app/translations.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace quillfen {

namespace {

// The window was drawn at 120 pixels per inch; Qt's pixels are those of 96.
int scaled(int designPixels) {
    return int(std::lround(designPixels * 96.0 / 120.0));
}

// The version text may end its lines in CR LF: shown as plain line feeds.
QString shownLines(const std::string& text) {
    QString s = shown(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

} // namespace

TfrmVersion::TfrmVersion(QWidget* parent) : QDialog(parent) {
    setObjectName("frmVersion");
    setWindowTitle(qtr("Dialogs", "Version Information"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    if (parent != nullptr)
        setFont(parent->font());

    txtVersion = new QPlainTextEdit(this);
    txtVersion->setObjectName("txtVersion");
    txtVersion->setAccessibleName(qtr("Dialogs", "Version information"));
    txtVersion->setReadOnly(true);
    // No scroll bars; the wheel and the arrow keys still reach text below the edge.
    txtVersion->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtVersion->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtVersion->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtVersion->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtVersion->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtVersion->setGeometry(0, 0, scaled(620), scaled(369));

    cmdClose = new QPushButton(qtr("Dialogs", "Close"), this);
    cmdClose->setObjectName("cmdClose");
    cmdClose->setAutoDefault(false); // the cancel button: Esc presses it, Enter does not
    cmdClose->setGeometry(scaled(250), scaled(384), scaled(121), scaled(57));
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdCloseClick(); });

    // As wide as the memo, and the memo's gap to the button again below the button.
    setFixedSize(scaled(621), scaled(384 + 57 + 15));
}

void TfrmVersion::showText(const std::string& text) {
    txtVersion->setPlainText(shownLines(text));
    txtVersion->moveCursor(QTextCursor::Start);
    exec();
}

void TfrmVersion::cmdCloseClick() {
    close();
}

void TfrmVersion::done(int result) {
    txtVersion->clear();
    QDialog::done(result);
}

void TfrmVersion::showEvent(QShowEvent* event) {
    const QWidget* owner = parentWidget();
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect s = screen->geometry();
        move(s.left() + (s.width() - frameGeometry().width()) / 2,
             s.top() + (s.height() - frameGeometry().height()) / 2);
    }
    QDialog::showEvent(event);
}

} // namespace quillfen
