/*
 * Waits on the GUI thread for work that runs elsewhere and shows how far it has got. waitFor first
 * polls the Progress in short slices and returns without a dialog if the work ends within the
 * delay; after that it runs a modal one. A timer there calls refresh, which takes a snapshot, has
 * progressLines put it into words and closes the dialog once the work has ended. Cancelling only
 * passes the request on, so the caller gets control back when the work has stopped, not at the
 * click.
 */
#include "app/progress_dialog.h"

#include "app/display_text.h"
#include "app/guards.h"
#include "app/translations.h"
#include "compare/formats.h"
#include "platform/ui_text.h"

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

// The bar counts in thousandths, since its value is an int and a byte count may not fit one.
constexpr int kBarSteps = 1000;
constexpr int kDialogWidth = 440;
constexpr milliseconds kLookInterval{50};

// caption and verb are untranslated source texts that serve as lookup keys; the %1 in verb takes
// the file's name.
struct Wording {
    const char* caption;
    const char* verb;
    bool countsFiles;
};

Wording wordingOf(Activity activity) {
    switch (activity) {
    case Activity::Move:
        return {QT_TRANSLATE_NOOP("Progress", "Move"), QT_TRANSLATE_NOOP("Progress", "Moving %1"),
                true};
    case Activity::Trash:
        return {QT_TRANSLATE_NOOP("Progress", "Delete"),
                QT_TRANSLATE_NOOP("Progress", "Moving to the trash %1"), true};
    case Activity::CheckContents:
        return {QT_TRANSLATE_NOOP("Progress", "Check Content"),
                QT_TRANSLATE_NOOP("Progress", "Checking contents of %1"), false};
    case Activity::Undo:
        return {QT_TRANSLATE_NOOP("Progress", "Undo"),
                QT_TRANSLATE_NOOP("Progress", "Putting back %1"), true};
    case Activity::Copy:
        break;
    }
    return {QT_TRANSLATE_NOOP("Progress", "Copy"), QT_TRANSLATE_NOOP("Progress", "Copying %1"),
            true};
}

QLabel* plainLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText); // file names are never markup
    return label;
}

} // namespace

ProgressLines progressLines(Activity activity, const ProgressSnapshot& s,
                            const std::string& groupSeparator) {
    const Wording w = wordingOf(activity);
    std::string bytes = fillText(
        uiText("Progress", "%1 of %2 bytes"),
        {formatGrouped(s.bytesDone, groupSeparator), formatGrouped(s.bytesTotal, groupSeparator)});
    // The content check has no file count, so its line ends at the bytes, as in "512 of 2,048
    // bytes".
    if (w.countsFiles)
        bytes += fillText(uiText("Progress", "; %1 of %2 files"),
                          {std::to_string(s.filesDone), std::to_string(s.filesTotal)});
    return {uiText("Progress", w.caption), fillText(uiText("Progress", w.verb), {s.currentFile}),
            bytes};
}

ProgressDialog::ProgressDialog(QWidget* owner, Progress& progress, std::string groupSeparator)
    : QDialog(owner), progress_(progress), groupSeparator_(std::move(groupSeparator)) {
    setObjectName("dlgProgress");
    setWindowTitle(qtr("Progress", wordingOf(progress.activity()).caption));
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
    cmdCancel = new QPushButton(qtr("Progress", "Cancel"), this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setFixedSize(75, 25);
    // Not the default button: an Enter meant for the window behind, or typed on, must not
    // stop the copy. Escape, the close box and a click do.
    cmdCancel->setAutoDefault(false);
    cmdCancel->setDefault(false);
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
    // One snapshot feeds both labels and the bar, so they agree with each other while the work
    // goes on.
    const ProgressSnapshot s = progress_.snapshot();
    const ProgressLines lines = progressLines(progress_.activity(), s, groupSeparator_);
    // The layout's side margins, 16 on each side, leave 408 pixels; a longer text loses its middle
    // and keeps the verb and the end of the name.
    const int width = kDialogWidth - 32;
    lblFile->setText(lblFile->fontMetrics().elidedText(shown(lines.file), Qt::ElideMiddle, width));
    lblBytes->setText(shown(lines.bytes));
    // With no bytes to do, the bar stays empty instead of dividing by zero. Otherwise 2,621,440 of
    // 5,242,880 bytes gives 0.5 and sets the bar to 500.
    const double part = s.bytesTotal == 0 ? 0.0 : double(s.bytesDone) / double(s.bytesTotal);
    barProgress->setValue(int(part * kBarSteps));
    if (progress_.finished())
        QDialog::done(Accepted);
}

void ProgressDialog::cmdCancelClick() {
    // Disabling the button is not enough: Esc and the close box still arrive here through reject.
    if (cancelled_)
        return;
    cancelled_ = true;
    cmdCancel->setEnabled(false);
    progress_.cancel();
    refresh();
}

void ProgressDialog::reject() {
    // QDialog::reject is not called, as it would end exec while the work still runs.
    cmdCancelClick();
}

void ProgressDialog::waitFor(QWidget* owner, Progress& progress, const std::string& groupSeparator,
                             milliseconds delay) {
    const WaitCursor cursor;
    QElapsedTimer waited;
    waited.start();
    // Short work is over before anything but the cursor shows; the window is still drawn
    // meanwhile, and what the user types waits for the end.
    for (;;) {
        const milliseconds left = delay - milliseconds(waited.elapsed());
        if (left <= milliseconds(0))
            break;
        // Short slices let the windows repaint in between. The last one is cut to what is left of
        // the delay: at 490 of 500 ms it waits 10 ms, not 20.
        if (progress.waitFinished(std::min(left, milliseconds(20))))
            return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ProgressDialog dialog(owner, progress, groupSeparator);
    // The work may have ended while the dialog was being built, which is then never shown. If it
    // ends after this test, the next timer tick closes the dialog.
    if (progress.finished())
        return;
    // The pointer still says busy, but shows that Cancel can be clicked.
    QApplication::changeOverrideCursor(Qt::BusyCursor);
    dialog.exec();
    // Both calls swap the current override cursor rather than stack another, so they need no
    // restore of their own.
    QApplication::changeOverrideCursor(Qt::WaitCursor);
}

void WindowWaiter::wait(Progress& progress) {
    ProgressDialog::waitFor(owner_, progress, groupSeparator_);
}

} // namespace quillfen
