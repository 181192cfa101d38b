// Refresh Automatically: the compared directories are watched, and after a change and a

#include "platform/ui_text.h"
// quiet moment the comparison runs again by itself over the listed directories, keeping
// the marks, the current rows and the top row. It waits while a command or a dialog runs.
#include "app/comparison_model.h"
#include "app/directory_watcher.h"
#include "app/display_text.h"
#include "app/file_grid.h"
#include "app/guards.h"
#include "app/main_form.h"
#include "compare/compare.h"
#include "compare/refresh_watch.h"
#include "grid/kept_view.h"
#include "grid/scrolling.h"
#include "inspect/content_pass.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>

#include <chrono>
#include <exception>
#include <optional>
#include <tuple>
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
    refreshFailed_ = {};
    heldUnwatched_ = {};
    watchReports_.forget(); // turned on again: what it cannot watch is worth saying again
    for (const Side s : kBothSides)
        heldUnwatched_[s] = ws.compared && ws.side(s).unreadable;
    watchSides(refreshDirectories(ws));
}

void TfrmMain::stopWatching() {
    delete watcher_;
    watcher_ = nullptr;
    refreshTimer_->stop();
    refreshSchedule_.read();
    refreshHeldBack_ = false;
    showRefreshWatch();
}

// Each side is watched where its directory is now: one made anew is watched as the new
// one, one that is gone is awaited. What cannot be watched is said once.
void TfrmMain::watchSides(const PerSide<std::string>& directories) {
    PerSide<SideWatch> made;
    for (const Side s : kBothSides) {
        const std::string directory = heldUnwatched_[s] ? std::string() : directories[s];
        made[s] = {directory, watcher_->watch(s, directory)};
    }
    showRefreshWatch();
    if (const std::optional<Message> m = watchReports_.noted(made))
        prompter().message(m->caption, m->text, m->icon);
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
    refreshFailed_ = {};
    heldUnwatched_ = {};
    watchSides(request.directories);
    watcher_->discardPending();
    refreshSchedule_.read();
    refreshHeldBack_ = false;
    refreshTimer_->stop();
}

void TfrmMain::comparisonShown() {
    startContentsPass();
    if (watcher_ == nullptr)
        return;
    // Its message has been given by the run: a refresh would only give it again.
    for (const Side s : kBothSides)
        if (ws.side(s).unreadable) {
            refreshFailed_[s] = true;
            heldUnwatched_[s] = true;
            watcher_->unwatch(s);
        }
    showRefreshWatch();
}

void TfrmMain::watchedChanged() {
    refreshSchedule_.changed(services_.clock->monotonicMilliseconds());
    if (!refreshHeldBack_ && !refreshTimer_->isActive())
        refreshDue();
}

void TfrmMain::refreshDue() {
    const std::optional<std::int64_t> due = refreshSchedule_.dueAt();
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
    return commandsRunning_ > 0 || QApplication::activeModalWidget() != nullptr ||
           QApplication::activePopupWidget() != nullptr || !ws.compared;
}

void TfrmMain::runRefresh() {
    ++commandsRunning_; // a message box's loop must not start another
    const auto done = qScopeGuard([this] { --commandsRunning_; });
    // The listed directories and the file specification the rows were read with, not what the
    // lists or the box show now; those are left as the user has them.
    CompareRequest request = compareRequest(ws);
    request.directories = refreshDirectories(ws);
    request.fileSpec = ws.listedFileSpec;
    // Watched again first: a directory removed and made again is another directory, and
    // what changes in it from now on must be seen.
    watchSides(request.directories);
    const CompareCheck check = checkDirectories(request, *services_.reader);
    if (check.outcome == CompareOutcome::SameDirectory) {
        refreshRefused(std::nullopt, *check.refusal);
        return;
    }
    if (check.outcome == CompareOutcome::CannotOpen) {
        refreshSchedule_.read(); // tried: the next change tries again
        refreshFailed(check.refusal->text);
        return;
    }

    watcher_->discardPending();
    refreshSchedule_.read();
    const KeptView kept = keepView(ws, grdFiles1->topRow());
    PerSide<std::optional<Message>> unreadable;
    {
        const DrawingSuspended drawing(this);
        std::optional<ComparisonRead> read;
        try {
            read.emplace(readDirectories(request, *services_.reader));
        } catch (const std::exception& e) {
            refreshFailed(e.what());
            return;
        }
        for (const Side s : kBothSides) {
            unreadable[s] = unreadableMessage(*read, s);
            if (!unreadable[s])
                refreshFailed_[s] = false; // read again: if it goes now, that is news
        }
        Comparison old;
        {
            const ModelsRebuilding rebuild(models);
            PerSide<std::pair<std::string, std::string>> lists;
            for (const Side s : kBothSides)
                lists[s] = {ws.side(s).openDirectory, ws.side(s).highlighted};
            const std::string typedSpec = ws.fileSpec;
            // The old rows stay until the view is carried over: they hold the names and
            // the marks.
            old = std::exchange(ws.comparison, Comparison{});
            applyComparison(ws, std::move(*read));
            for (const Side s : kBothSides)
                std::tie(ws.side(s).openDirectory, ws.side(s).highlighted) = lists[s];
            ws.fileSpec = typedSpec;
        }
        showRefreshed(restoreView(ws, old, kept));
    }
    for (const Side s : kBothSides)
        if (const std::optional<Message>& m = unreadable[s])
            refreshRefused(s, *m);
    emit refreshed();
}

// A side the refresh could not read is reported once, and watched no more until the next
// comparison.
void TfrmMain::refreshRefused(std::optional<Side> side, const Message& message) {
    const bool fresh = !side || !refreshFailed_[*side];
    for (const Side s : kBothSides)
        if (!side || s == *side) {
            refreshFailed_[s] = true;
            heldUnwatched_[s] = true;
            watcher_->unwatch(s);
        }
    showRefreshWatch();
    if (fresh)
        prompter().message(message.caption, message.text, message.icon);
}

// The comparison could not run (a directory is gone): the rows stay, the failing side is
// reported once, and its return is awaited: then it refreshes by itself.
void TfrmMain::refreshFailed(const std::string& text) {
    PerSide<bool> gone{};
    for (const Side s : kBothSides) {
        FileIdentity id;
        gone[s] = bool(services_.reader->identify(ws.side(s).listedDirectory, id));
    }
    if (!gone.left() && !gone.right())
        gone = {true, true};
    bool fresh = false;
    for (const Side s : kBothSides)
        if (gone[s]) {
            fresh = fresh || !refreshFailed_[s];
            refreshFailed_[s] = true;
        }
    if (fresh)
        prompter().message("Error", text, MessageIcon::Stop);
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
    setStatusText(uiText("TfrmMain", "Refreshed"));
}

} // namespace quillfen
