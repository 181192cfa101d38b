#include "app/progress_dialog.h"

#include "app/display_text.h"
#include "app/guards.h"
#include "compare/formats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quillfen {

namespace {

using std::chrono::milliseconds;

constexpr int kBarSteps = 1000;
constexpr int kDialogWidth = 440;
constexpr milliseconds kLookInterval{50};

QLabel* plainLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText); // file names are never markup
    return label;
}

} // namespace

ProgressDialog::ProgressDialog(QWidget* owner, const QString& caption, ProgressSource& source,
                               std::string groupSeparator)
    : QDialog(owner), source_(source), groupSeparator_(std::move(groupSeparator)) {
    setObjectName("dlgProgress");
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    if (owner != nullptr)
        setFont(owner->font());

    lblFile = plainLabel(this, "lblFile");
    barProgress = new QProgressBar(this);
    barProgress->setObjectName("barProgress");
    barProgress->setRange(0, kBarSteps);
    barProgress->setTextVisible(false);
    lblBytes = plainLabel(this, "lblBytes");
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setFixedSize(75, 25);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancelClick(); });

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(16, 14, 16, 12);
    box->setSpacing(8);
    box->addWidget(lblFile);
    box->addWidget(barProgress);
    box->addWidget(lblBytes);
    box->addSpacing(4);
    box->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    setFixedWidth(kDialogWidth);

    timer_ = new QTimer(this);
    timer_->setInterval(kLookInterval);
    connect(timer_, &QTimer::timeout, this, &ProgressDialog::refresh);
    timer_->start();
    refresh();
}

void ProgressDialog::refresh() {
    const ProgressState s = source_.state();
    const int width = kDialogWidth - 32;
    lblFile->setText(lblFile->fontMetrics().elidedText(shown(s.fileLine), Qt::ElideMiddle, width));
    std::string bytes = formatGrouped(s.bytesDone, groupSeparator_) + " of " +
                        formatGrouped(s.bytesTotal, groupSeparator_) + " bytes";
    if (!s.detail.empty())
        bytes += "; " + s.detail;
    lblBytes->setText(shown(bytes));
    // A file that grew while it was read may pass its listed size.
    const double part = s.bytesTotal == 0
                            ? 0.0
                            : double(std::min(s.bytesDone, s.bytesTotal)) / double(s.bytesTotal);
    barProgress->setValue(int(part * kBarSteps));
    if (source_.waitFinished(milliseconds(0)))
        QDialog::done(Accepted);
}

void ProgressDialog::cmdCancelClick() {
    if (cancelled_)
        return;
    cancelled_ = true;
    cmdCancel->setEnabled(false);
    source_.cancel();
    refresh();
}

void ProgressDialog::reject() {
    cmdCancelClick();
}

void ProgressDialog::waitFor(QWidget* owner, const QString& caption, ProgressSource& source,
                             const std::string& groupSeparator, milliseconds delay) {
    const WaitCursor cursor;
    QElapsedTimer waited;
    waited.start();
    // Short work is over before anything but the cursor shows; the window is still drawn
    // meanwhile, and what the user types waits for the end.
    for (;;) {
        const milliseconds left = delay - milliseconds(waited.elapsed());
        if (left <= milliseconds(0))
            break;
        if (source.waitFinished(std::min(left, milliseconds(20))))
            return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ProgressDialog dialog(owner, caption, source, groupSeparator);
    if (source.waitFinished(milliseconds(0)))
        return;
    // The pointer still says busy, but shows that Cancel can be clicked.
    QApplication::changeOverrideCursor(Qt::BusyCursor);
    dialog.exec();
    QApplication::changeOverrideCursor(Qt::WaitCursor);
}

} // namespace quillfen
