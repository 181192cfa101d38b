/*
 * Builds a small yellow dialog once, in the constructor: a product label, a version label and an
 * OK button stacked in a fixed 280 by 170 box. The child widgets are parented to the dialog, which
 * deletes them with itself. Each show only moves the finished window to the middle of the primary
 * screen, and OK closes it through accept().
 */
#include "app/about_box.h"

#include "app/translations.h"
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace quillfen {

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    setWindowTitle(qtr("Dialogs", "About"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 0));
    setPalette(pal);

    lblProduct = new QLabel("Quillfen", this);
    lblProduct->setObjectName("lblProduct");
    // A copy of the dialog's font, so the family is kept; a size in pixels does not grow with the
    // font DPI, which matters in a window that cannot grow.
    QFont big = font();
    big.setPixelSize(28);
    big.setBold(true);
    lblProduct->setFont(big);
    QPalette navy = lblProduct->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lblProduct->setPalette(navy);
    lblProduct->setAlignment(Qt::AlignCenter);

    lblVersion =
        new QLabel(qtr("Dialogs", "Version %1").arg(QStringLiteral(QUILLFEN_VERSION)), this);
    lblVersion->setObjectName("lblVersion");
    QFont bold = font();
    bold.setBold(true);
    lblVersion->setFont(bold);
    lblVersion->setAlignment(Qt::AlignCenter);

    cmdOK = new QPushButton(qtr("Dialogs", "OK"), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdOK->setFixedSize(75, 25);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(24, 20, 24, 16);
    box->addWidget(lblProduct);
    box->addSpacing(6);
    box->addWidget(lblVersion);
    box->addStretch(1);
    box->addWidget(cmdOK, 0, Qt::AlignHCenter);
    setFixedSize(280, 170);
}

// On a 1920 by 1080 screen at 0,0, a 280 by 170 frame goes to 820,455. The move precedes the base
// handler because QDialog positions a dialog itself unless it was moved explicitly.
void TfrmAbout::showEvent(QShowEvent* event) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.left() + (s.width() - frameGeometry().width()) / 2,
             s.top() + (s.height() - frameGeometry().height()) / 2);
    }
    QDialog::showEvent(event);
}

} // namespace quillfen
