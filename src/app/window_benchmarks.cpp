#include "app/window_benchmarks.h"

#include "app/directory_list.h"
#include "app/file_grid.h"
#include "app/main_form.h"
#include "compare/refresh_schedule.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>

#include <QComboBox>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace quillfen {

namespace {

// The longest gap between two ticks of a 5 ms timer: how long the thread was held.
class StallMeter {
public:
    StallMeter() {
        clock_.start();
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            since_ = std::max(since_, now - last_);
            last_ = now;
        });
        timer_.start(5);
    }
    double longestSeconds() const { return double(longest_) / 1e9; }
    // The longest since `restart`; the throughout figure goes on.
    double sinceSeconds() const { return double(since_) / 1e9; }
    void restart() {
        last_ = clock_.nsecsElapsed();
        since_ = 0;
    }

private:
    QElapsedTimer clock_;
    QTimer timer_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    qint64 since_ = 0;
};

// Runs the event loop until the comparison under way has shown its rows.
bool untilCompared(TfrmMain& w) {
    if (!w.reading())
        return true;
    QEventLoop loop;
    QObject::connect(&w, &TfrmMain::comparisonFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(600000, &loop, [&loop] { loop.exit(1); });
    return loop.exec() == 0;
}

// Starts a comparison from the event loop, as a user's input does, and runs the loop until
// its rows are shown (or, with `refreshed`, a refresh's); seconds taken, or -1.
double fromTheLoop(TfrmMain& w, const std::function<void()>& input, bool refreshed = false) {
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    if (refreshed)
        QObject::connect(&w, &TfrmMain::refreshed, &loop, &QEventLoop::quit);
    else
        QObject::connect(&w, &TfrmMain::comparisonFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(0, &w, [&] {
        input();
        if (!refreshed && !w.reading())
            loop.exit(1); // refused: nothing was read
    });
    QTimer::singleShot(600000, &loop, [&loop] { loop.exit(1); });
    return loop.exec() == 0 ? double(clock.nsecsElapsed()) / 1e9 : -1;
}

// Runs the event loop until the list shows what it last read; seconds since `since`.
double untilListed(DirectoryList* list, const QElapsedTimer& since) {
    if (list->reading()) {
        QEventLoop loop;
        QObject::connect(list, &DirectoryList::linesRead, &loop, &QEventLoop::quit);
        loop.exec();
    }
    list->viewport()->repaint();
    return double(since.nsecsElapsed()) / 1e9;
}

void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// For the repaint benchmark: both grids drawn whole, again and again, each time on
// another top row in the middle of the listing, so that every drawing decides its cells
// anew.
void timeRepaints(TfrmMain& w, int times) {
    const int rows = w.grdFiles1->model()->rowCount();
    const int span = std::max(1, w.ScrollBar1->maximum() + 1);
    // Drawn into a picture of their own: the window may not be on a screen yet.
    QPixmap canvas(w.grdFiles1->viewport()->size());
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < times; ++i) {
        w.ScrollBar1->setValue((rows / 2 + i) % span);
        for (FileGrid* g : {w.grdFiles1, w.grdFiles2})
            g->viewport()->render(&canvas);
    }
    std::fprintf(stderr, "quillfen: %d repaints of %d rows, %.1f us each\n", times,
                 w.grdFiles1->fullyVisibleRows(), double(timer.nsecsElapsed()) / 1e3 / times);
}

// Once the window's thread is back in its event loop with both directory lists read, the
// comparison is shown: one line says so, with its status text.
void reportWhenShown(TfrmMain& w, int presses) {
    if (w.reading() || w.Dir1->reading() || w.Dir2->reading()) {
        QTimer::singleShot(5, &w, [&w, presses] { reportWhenShown(w, presses); });
        return;
    }
    std::fprintf(stderr, "quillfen: shown after %d F5, %zu rows, status \"%s\"\n", presses,
                 w.workspace().comparison.rows.size(), w.workspace().statusText.c_str());
}

// For the memory benchmark under a real display: the first comparison and each F5 the
// user presses after it are reported once shown, so that whoever presses the keys knows
// when to read the peak and press the next. The window goes on until it is closed.
void reportEachComparison(TfrmMain& w) {
    QObject::connect(w.menuItem("Compare1"), &QAction::triggered, &w, [&w] {
        static int presses = 0;
        // Connected after the handler: the comparison's read has begun by now.
        QTimer::singleShot(0, &w, [&w, n = ++presses] { reportWhenShown(w, n); });
    });
    QTimer::singleShot(0, &w, [&w] { reportWhenShown(w, 0); });
}

} // namespace

void timeRefresh(TfrmMain& w, const std::string& file, int rounds) {
    if (!w.options().refreshAutomatically) {
        w.menuItem("RefreshAutomatically1")->setChecked(true);
        w.guarded([&] { w.RefreshAutomatically1Click(); });
        // Turned on after the rows were read, the watch knows nothing of what came before:
        // F5 once, as a user who compares with it on.
        w.guarded([&] { w.cmdCompareClick(); });
    }
    settle(200);
    // Paired rounds, one line each: the refresh from the write that changed the file until
    // the rows are shown, less the quiet half second it waits for (the change's way to the
    // window counts against it); then F5 in the same window.
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        // One byte more in one file, as an editor's save would change it.
        if (FILE* f = std::fopen(file.c_str(), "ab")) {
            std::fputc('x', f);
            std::fclose(f);
        }
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] { seen = seen || w.refreshPending(); });
        poll.start(1);
        QEventLoop loop;
        QObject::connect(&w, &TfrmMain::refreshed, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, [&loop] { loop.exit(1); });
        if (loop.exec() != 0 || !seen) {
            std::fprintf(stderr, "quillfen: no refresh came\n");
            return;
        }
        const double itself = double(clock.nsecsElapsed()) / 1e9 - double(kRefreshQuietMs) / 1e3;
        settle(100);
        clock.restart();
        w.guarded([&] { w.cmdCompareClick(); });
        untilCompared(w);
        const double compare = double(clock.nsecsElapsed()) / 1e9;
        settle(100);
        std::fprintf(stderr,
                     "quillfen: %d rows, round %d: the refresh after one changed file %.4f s, a "
                     "full comparison (F5) %.4f s\n",
                     w.grdFiles1->model()->rowCount(), i + 1, itself, compare);
    }
}

void timeDirectoryList(TfrmMain& w, const std::string& directory) {
    settle(100); // the window shown, the start-up's own lists read
    StallMeter stalls;
    settle(20);
    QElapsedTimer clock;
    clock.start();
    w.guarded([&] { w.openSideDirectory(Side::Left, directory); });
    const double opened = untilListed(w.Dir1, clock);
    const int lines = w.Dir1->count();
    settle(20);
    clock.restart();
    w.guarded([&] { w.cmdCompareClick(); });
    untilCompared(w);
    const double compared = untilListed(w.Dir1, clock);
    settle(20);
    std::fprintf(stderr,
                 "quillfen: directory list of %d lines opened in %.3f s, F5 beside it listed "
                 "again in %.3f s, longest stall %.3f s\n",
                 lines, opened, compared, stalls.longestSeconds());
}

void timeComparisonStalls(TfrmMain& w) {
    const std::string left = w.workspace().side(Side::Left).listedDirectory;
    const std::string right = w.workspace().side(Side::Right).listedDirectory;
    // A file of the benchmark's own, first in the rows: copied by F8, then changed for the
    // refresh; both copies are removed at the end.
    const std::string made = "!quillfen-stall-bench.txt";
    if (FILE* f = std::fopen((left + "/" + made).c_str(), "wb")) {
        std::fputs("made by the stall benchmark\n", f);
        std::fclose(f);
    }
    settle(100);
    StallMeter stalls;
    std::string line;
    bool failed = false;
    const auto step = [&](const char* name, const std::function<void()>& input,
                          bool refreshed = false) {
        settle(50);
        stalls.restart();
        const double took = fromTheLoop(w, input, refreshed);
        settle(20);
        failed = failed || took < 0;
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s%s %.3f s (stall %.3f s)", line.empty() ? "" : ", ", name,
                      took, stalls.sinceSeconds());
        line += buf;
    };
    const auto trigger = [&w](const char* item) {
        return [&w, item] { w.menuItem(item)->trigger(); };
    };
    step("F5", trigger("Compare1"));
    step("display filter", [&w] { w.cboDisplay->setCurrentIndex(3); });
    step("display filter back", [&w] { w.cboDisplay->setCurrentIndex(0); });
    step("file patterns", [&w] {
        w.cboFilespec->setEditText("*.*,*");
        w.menuItem("Compare1")->trigger();
    });
    step("Swap Sides", trigger("SwapSides1"));
    step("Swap Sides back", trigger("SwapSides1"));
    // The benchmark's file is the first row of the left list.
    step("after F8", [&w] {
        w.grdFiles1->setFocus();
        w.grdFiles1->setCurrentRow(0);
        w.menuItem("Copy2")->trigger();
    });
    if (!w.options().refreshAutomatically) {
        w.menuItem("RefreshAutomatically1")->setChecked(true);
        w.guarded([&] { w.RefreshAutomatically1Click(); });
    }
    step(
        "refresh",
        [&] {
            if (FILE* f = std::fopen((left + "/" + made).c_str(), "ab")) {
                std::fputc('x', f);
                std::fclose(f);
            }
        },
        true);
    std::remove((left + "/" + made).c_str());
    std::remove((right + "/" + made).c_str());
    std::fprintf(
        stderr,
        "quillfen: comparisons of %d rows from the event loop: %s; longest stall %.3f s%s\n",
        w.grdFiles1->model()->rowCount(), line.c_str(), stalls.longestSeconds(),
        failed ? "; a comparison did not end" : "");
}

void timeMarks(TfrmMain& w, int times) {
    FileGrid* grid = w.grdFiles1;
    grid->setFocus();
    const int rows = grid->model()->rowCount();
    QElapsedTimer clock;
    qint64 handled = 0, drawn = 0;
    for (int i = 0; i < times; ++i) {
        grid->setCurrentRow(int((std::int64_t(i) * 7919) % rows));
        QApplication::processEvents();
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(grid, &press);
        QApplication::sendEvent(grid, &release);
        handled += clock.nsecsElapsed();
        clock.start();
        grid->viewport()->repaint();
        w.pnlStat1->repaint();
        drawn += clock.nsecsElapsed();
    }
    std::fprintf(stderr, "quillfen: %d marks over %d rows, %.1f us each, %.1f us drawn\n", times,
                 rows, double(handled) / 1e3 / times, double(drawn) / 1e3 / times);
}

void runWindowBenchmarks(TfrmMain& w, bool compared, const QElapsedTimer& started) {
    if (std::getenv("QUILLFEN_REPORT_COMPARISONS") != nullptr && compared) {
        reportEachComparison(w);
        return;
    }
    if (const char* n = std::getenv("QUILLFEN_REPAINT_BENCH"); n != nullptr && compared) {
        timeRepaints(w, std::max(1, std::atoi(n)));
        QCoreApplication::exit(0);
        return;
    }
    if (const char* n = std::getenv("QUILLFEN_MARK_BENCH"); n != nullptr && compared) {
        timeMarks(w, std::max(1, std::atoi(n)));
        QCoreApplication::exit(0);
        return;
    }
    if (const char* file = std::getenv("QUILLFEN_REFRESH_BENCH"); file != nullptr && compared) {
        const char* rounds = std::getenv("QUILLFEN_REFRESH_ROUNDS");
        timeRefresh(w, file, std::max(1, rounds != nullptr ? std::atoi(rounds) : 5));
        QCoreApplication::exit(0);
        return;
    }
    if (std::getenv("QUILLFEN_STALL_BENCH") != nullptr && compared) {
        timeComparisonStalls(w);
        QCoreApplication::exit(0);
        return;
    }
    if (const char* dir = std::getenv("QUILLFEN_DIRLIST_BENCH"); dir != nullptr) {
        timeDirectoryList(w, dir);
        QCoreApplication::exit(0);
        return;
    }
    // For the window benchmark: quit once the first comparison is drawn, and say when.
    if (std::getenv("QUILLFEN_QUIT_AFTER_COMPARE") != nullptr) {
        w.grdFiles1->viewport()->repaint();
        w.grdFiles2->viewport()->repaint();
        std::fprintf(stderr, "quillfen: compared and drawn %.3f s after start\n",
                     double(started.nsecsElapsed()) / 1e9);
        QCoreApplication::exit(compared ? 0 : 2);
    }
}

} // namespace quillfen
