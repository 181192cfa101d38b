// Refresh Automatically: the compared directories are watched, and after a change and a
// quiet moment the comparison runs again by itself over the listed directories, keeping
// the marks, the current rows and the top row. It waits while a command or a dialog runs.
// What it reads and when it gives up on a side is compare/auto_refresh.h's; the window
// schedules it and shows what it did.
#include "compare/auto_refresh.h"
#include "app/comparison_reads.h"
#include "app/directory_watcher.h"
#include "app/display_text.h"
#include "app/file_grid.h"
#include "app/main_form.h"
#include "compare/comparison_pipeline.h"
#include "inspect/content_pass.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace quillfen {

namespace {

constexpr int kHeldBackRetryMs = 100; // a dialog that closes outside a command is noticed

} // namespace

void TfrmMain::connectAutoRefresh() {
    QAction* a = menuItem("RefreshAutomatically1");
    a->setCheckable(true);
    a->setChecked(options_.refreshAutomatically);
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    // The quiet moment is all a refresh waits: a coarse timer would add up to 5 % of it.
    refreshTimer_->setTimerType(Qt::PreciseTimer);
    connect(refreshTimer_, &QTimer::timeout, this, [this] { refreshDue(); });
    setMenuHandler("RefreshAutomatically1", [this] { RefreshAutomatically1Click(); });
    if (options_.refreshAutomatically)
        startWatching();
}

void TfrmMain::RefreshAutomatically1Click() {
    const bool on = menuItem("RefreshAutomatically1")->isChecked();
    if (on == options_.refreshAutomatically)
        return;
    options_.refreshAutomatically = on;
    if (on)
        startWatching();
    else
        stopWatching();
    StoreRefreshAutomatically(*services_.settingsStore, on);
}

bool TfrmMain::watchingSide(Side side) const {
    return watcher_ != nullptr && watcher_->watching(side);
}

bool TfrmMain::awaitingSide(Side side) const {
    return watcher_ != nullptr && watcher_->awaiting(side);
}

void TfrmMain::startWatching() {
    watcher_ = new DirectoryWatcher(services_.directoryChanges(), this);
    connect(watcher_, &DirectoryWatcher::changed, this, [this] { watchedChanged(); });
    watchSides(autoRefresh_.started(ws));
}

void TfrmMain::stopWatching() {
    if (underWay_ && underWay_->refresh) {
        // A refresh under way is dropped: there is nothing left to show it to.
        reads_->cancel();
        underWay_.reset();
        leaveReading();
        emit comparisonFinished();
    }
    delete watcher_;
    watcher_ = nullptr;
    refreshTimer_->stop();
    autoRefresh_.stopped();
    refreshHeldBack_ = false;
    showRefreshWatch();
}

// Each side is watched where its directory is now: one made anew is watched as the new
// one, one that is gone is awaited. What cannot be watched is said once.
void TfrmMain::watchSides(const PerSide<std::string>& directories, bool deferNew) {
    const PerSide<std::string> watched = autoRefresh_.watchedOf(directories);
    PerSide<SideWatch> made;
    if (deferNew) {
        DirectoryWatcher::Plan plan = watcher_->planBoth(watched);
        for (const Side s : kBothSides)
            made[s] = {watched[s], plan.errors[s]};
        if (plan.slow) {
            // Said once the read has made the new ones.
            plannedWatch_ = PlannedWatch{std::move(plan.slow), std::move(made)};
            return;
        }
    } else {
        const PerSide<std::error_code> errors = watcher_->watchBoth(watched);
        for (const Side s : kBothSides)
            made[s] = {watched[s], errors[s]};
    }
    showRefreshWatch();
    if (const std::optional<Message> m = autoRefresh_.watchesMade(made))
        prompter().message(m->caption, m->text, m->icon);
}

std::optional<Message> TfrmMain::installWatch(std::optional<PlannedWatch>& planned) {
    if (!planned)
        return std::nullopt;
    PlannedWatch p = std::move(*planned);
    planned.reset();
    if (watcher_ == nullptr)
        return std::nullopt; // turned off meanwhile: its watches go with the plan
    const PerSide<std::optional<std::error_code>> got = watcher_->install(*p.slow);
    for (const Side s : kBothSides)
        if (got[s])
            p.made[s].error = *got[s];
    showRefreshWatch();
    return autoRefresh_.watchesMade(p.made);
}

void TfrmMain::showRefreshWatch() {
    PerSide<bool> notWatched{};
    if (watcher_ != nullptr && ws.compared)
        for (const Side s : kBothSides)
            notWatched[s] = !watcher_->watching(s) && !watcher_->awaiting(s);
    menuItem("RefreshAutomatically1")
        ->setText(QString::fromUtf8(refreshMenuCaption(watcher_ != nullptr, notWatched)));
}

void TfrmMain::comparisonReading(const CompareRequest& request) {
    if (contentPass_ != nullptr)
        contentPass_->cancel(); // its rows are about to go: it winds down meanwhile
    if (watcher_ == nullptr)
        return;
    // The directories this run reads; what changed before it begins is in its rows.
    autoRefresh_.comparisonBegins();
    watchSides(request.directories, true);
    watcher_->discardPending();
    autoRefresh_.readBegins();
    refreshHeldBack_ = false;
    refreshTimer_->stop();
}

void TfrmMain::comparisonShown() {
    startContentsPass();
    if (watcher_ == nullptr)
        return;
    showRefreshStep(autoRefresh_.comparisonShown(ws));
}

void TfrmMain::watchedChanged() {
    autoRefresh_.changed(services_.clock->monotonicMilliseconds());
    if (!refreshHeldBack_ && !refreshTimer_->isActive())
        refreshDue();
}

void TfrmMain::refreshDue() {
    const std::optional<std::int64_t> due = autoRefresh_.dueAt();
    if (!due || watcher_ == nullptr) {
        refreshHeldBack_ = false;
        return;
    }
    const std::int64_t now = services_.clock->monotonicMilliseconds();
    if (now < *due && !refreshHeldBack_) {
        refreshTimer_->start(int(*due - now));
        return;
    }
    if (refreshBlocked()) {
        refreshHeldBack_ = true;
        refreshTimer_->start(kHeldBackRetryMs);
        return;
    }
    refreshHeldBack_ = false;
    try {
        runRefresh();
    } catch (const std::exception& e) {
        prompter().message("Error", e.what(), MessageIcon::Stop);
    }
}

// A refresh must never swap the rows under a command, a dialog or a menu that works on
// them.
bool TfrmMain::refreshBlocked() const {
    return rowsInUse() || reading() || !ws.compared;
}

void TfrmMain::runRefresh() {
    ++commandsRunning_; // a message box's loop must not start another
    const auto done = qScopeGuard([this] { --commandsRunning_; });
    // The listed directories and the file patterns the rows were read with, not what the
    // lists or the box show now; those are left as the user has them.
    ComparisonPipeline run(ComparisonKind::Refresh, ws);
    // Watched again first: a directory removed and made again is another directory, and
    // what changes in it from now on must be seen.
    watchSides(run.request().directories);
    const CompareCheck check = run.check(*services_.reader);
    if (check.refusal) {
        showRefreshStep(autoRefresh_.refused(check, ws, *services_.reader));
        return;
    }
    run.changesSeen(ws, watcher_->takeChanges());
    autoRefresh_.readBegins();
    startRead(std::move(run), {}, true);
}

void TfrmMain::refreshShown(ComparisonShown&& shown) {
    showRefreshed(shown.topRow);
    showRefreshStep(autoRefresh_.shown(shown));
    // The rows of before are let go once the new ones are on the screen.
    QTimer::singleShot(
        0, this,
        [replaced = std::make_shared<Comparison>(std::move(shown.replaced))] { (void)replaced; });
    emit refreshed();
}

void TfrmMain::refreshFailed(const std::string& reason) {
    showRefreshStep(autoRefresh_.failed(reason, ws, *services_.reader));
}

// A side given up on is watched no more until the next comparison; what is news is said.
void TfrmMain::showRefreshStep(const RefreshStep& step) {
    for (const Side s : kBothSides)
        if (step.unwatch[s])
            watcher_->unwatch(s);
    showRefreshWatch();
    showMessages(prompter(), step.messages);
}

void TfrmMain::showRefreshed(int topRow) {
    for (const Side s : kBothSides)
        statPanels[s]->setText(shown(ws.panelText(s)));
    updateScrollRange();
    showRowsFrom(topRow);
    grids[ws.activeSide]->setMarkerShown(true);
    grids[ws.otherSide()]->setMarkerShown(false);
    showRowCommands();
    showExclusionSign();
    setStatusText(ws.statusText);
}

} // namespace quillfen
