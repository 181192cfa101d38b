// Options, Compare Contents: after each comparison the window starts the content pass
// over the rows it shows, and takes its verdicts in batches, each one model update, while
// the window stays in use; the status bar shows how far it is, with Stop (and Esc).
#include "app/comparison_model.h"
#include "app/display_text.h"
#include "app/file_grid.h"
#include "app/main_form.h"
#include "app/translations.h"
#include "grid/options_commands.h"
#include "inspect/content_pass.h"
#include "platform/posix_cpus.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <vector>

namespace quillfen {

namespace {

// Verdicts are put on the rows this often: often enough to look live, seldom enough that
// a pass of a million pairs costs few model updates.
constexpr int kVerdictBatchMs = 150;

} // namespace

void TfrmMain::connectContentsCommands() {
    QAction* a = menuItem("CompareContents1");
    a->setCheckable(true);
    a->setChecked(options_.compareContents);
    setMenuHandler("CompareContents1", [this] { CompareContents1Click(); });

    lblContents = new QLabel(StatusBar1);
    lblContents->setObjectName("lblContents");
    lblContents->setTextFormat(Qt::PlainText);
    lblContents->setAccessibleName(qtr("TfrmMain", "Contents comparison"));
    lblContents->hide();
    StatusBar1->addPermanentWidget(lblContents);
    btnStopContents = new QToolButton(StatusBar1);
    btnStopContents->setObjectName("btnStopContents");
    btnStopContents->setText(qtr("TfrmMain", "Stop"));
    btnStopContents->setToolTip(qtr("TfrmMain", "Stop comparing contents (Esc)"));
    btnStopContents->setAccessibleName(qtr("TfrmMain", "Stop comparing contents"));
    btnStopContents->setFocusPolicy(Qt::NoFocus); // the active list keeps the focus
    btnStopContents->hide();
    StatusBar1->addPermanentWidget(btnStopContents);
    connect(btnStopContents, &QToolButton::clicked, this,
            [this] { guarded([this] { StopContentsClick(); }); });
    stopContents_ = new QAction(this);
    stopContents_->setObjectName("StopContents");
    stopContents_->setShortcut(QKeySequence(Qt::Key_Escape));
    stopContents_->setShortcutContext(Qt::WindowShortcut);
    stopContents_->setEnabled(false);
    addAction(stopContents_);
    connect(stopContents_, &QAction::triggered, this,
            [this] { guarded([this] { StopContentsClick(); }); });

    contentsTimer_ = new QTimer(this);
    contentsTimer_->setInterval(kVerdictBatchMs);
    connect(contentsTimer_, &QTimer::timeout, this, [this] { contentsTick(); });
    // A refresh shows new rows without the comparison's own steps.
    connect(this, &TfrmMain::refreshed, this, [this] { startContentsPass(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { stopContentsPass(); });
}

void TfrmMain::CompareContents1Click() {
    const bool on = menuItem("CompareContents1")->isChecked();
    const ContentsChoice choice = chooseCompareContents(ws, options_, *services_.settingsStore, on);
    if (!on) {
        stopContentsPass();
        lblContents->hide();
        for (const Side s : kBothSides)
            models[s]->rowsChanged(0, int(ws.comparison.rows.size()) - 1);
    }
    if (choice.compareAgain)
        CompareDirectories();
    else if (choice.startPass)
        startContentsPass();
    if (choice.notStored)
        prompter().message(choice.notStored->caption, choice.notStored->text,
                           choice.notStored->icon);
}

void TfrmMain::StopContentsClick() {
    if (contentPass_ != nullptr)
        contentPass_->cancel();
}

void TfrmMain::stopContentsPass() {
    contentPass_.reset(); // cancels and waits for at most one read of each thread
    if (contentsTimer_ != nullptr)
        contentsTimer_->stop();
    if (stopContents_ != nullptr)
        stopContents_->setEnabled(false);
    if (btnStopContents != nullptr)
        btnStopContents->hide();
}

void TfrmMain::startContentsPass() {
    stopContentsPass(); // the rows it read are gone
    Comparison& c = ws.comparison;
    c.compareContents = options_.compareContents && ws.compared;
    if (!c.compareContents) {
        lblContents->hide();
        return;
    }
    c.contentsPass = ++contentPasses_;
    ContentJobs jobs = contentJobs(ws);
    lblContents->show();
    if (jobs.jobs.empty()) { // every pair's sizes tell
        ContentPassProgress none;
        none.finished = true;
        lblContents->setText(shown(contentsProgressText(none, ws.formats.groupSeparator)));
        return;
    }
    contentPass_ =
        std::make_unique<ContentPass>(*services_.fileReader, std::move(jobs),
                                      contentPassTuning(posix::usableCpus()), *services_.clock);
    lblContents->setText(
        shown(contentsProgressText(contentPass_->progress(), ws.formats.groupSeparator)));
    stopContents_->setEnabled(true);
    btnStopContents->show();
    contentsTimer_->start();
}

// Rows must not change under a command, a dialog or a menu that works on them: the
// verdicts wait in the pass meanwhile.
bool TfrmMain::contentsHeldBack() const {
    return commandsRunning_ > 0 || QApplication::activeModalWidget() != nullptr ||
           QApplication::activePopupWidget() != nullptr;
}

void TfrmMain::contentsTick() {
    if (contentPass_ == nullptr) {
        contentsTimer_->stop();
        return;
    }
    // Rows shown since without their own pass (none is started for them) are not its.
    if (ws.comparison.contentsPass != contentPasses_) {
        stopContentsPass();
        lblContents->hide();
        return;
    }
    if (contentsHeldBack())
        return;
    // The progress before the verdicts: once it says finished, every verdict is in.
    const ContentPassProgress progress = contentPass_->progress();
    showContentVerdicts(contentPasses_);
    lblContents->setText(shown(contentsProgressText(progress, ws.formats.groupSeparator)));
    if (progress.finished)
        stopContentsPass();
}

void TfrmMain::showContentVerdicts(std::uint64_t pass) {
    const std::vector<ContentResult> results = contentPass_->takeResults();
    if (results.empty() || ws.comparison.contentsPass != pass)
        return;
    const VerdictsApplied applied = applyContentResults(ws, results);
    if (!applied.rowsToDrop) {
        if (applied.firstRow >= 0)
            for (const Side s : kBothSides)
                models[s]->rowsChanged(applied.firstRow, applied.lastRow);
        return;
    }
    int top = 0;
    {
        const ModelsRebuilding rebuild(models);
        top = dropSameContentRows(ws, grdFiles1->topRow());
    }
    for (const Side s : kBothSides)
        statPanels[s]->setText(shown(ws.panelText(s)));
    updateScrollRange();
    showRowsFrom(top);
    grids[ws.activeSide]->setMarkerShown(true);
    grids[ws.otherSide()]->setMarkerShown(false);
    showRowCommands();
}

} // namespace quillfen
