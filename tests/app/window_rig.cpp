/*
 * Puts a real main window over a temporary fixture and drives it as a user would, for tests that
 * read the result back. The constructor hands the window the rig's own prompter, volumes and, by
 * default, locale; the tests then open both lists, compare, and look at cells. Reading runs on
 * while the event loop turns, so opening, comparing and key presses end in a wait on the window's
 * reading() state. Those waits give up after a time limit and return false, which open() and
 * press() do not pass on. Shown cells are read through the grid's model, the others straight from
 * the workspace.
 */
#include "window_rig.h"

#include "platform/posix_cpus.h"

#include "app/comparison_model.h"
#include "app/directory_list.h"
#include "grid/cell_colors.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

namespace quillfen::test {

// Returns false if the marker has not arrived within qWaitFor's default limit of five seconds.
bool postedEventsDelivered() {
    // Posted events are delivered by priority, in order within one: a marker of the lowest
    // priority comes after everything already queued and everything that posts more, the
    // widgets' own repaints included.
    struct Marker final : QObject {
        bool reached = false;
        bool event(QEvent* e) override {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            reached = true;
            return true;
        }
    } marker; // its events go with it, should the wait fail
    QCoreApplication::postEvent(&marker, new QEvent(QEvent::User), Qt::LowEventPriority - 1);
    return QTest::qWaitFor([&] { return marker.reached; });
}

// Thirty seconds rather than the default five, as a comparison may have files to read. With
// nothing under way it returns true at once.
bool comparisonEnded(TfrmMain& w) {
    return QTest::qWaitFor([&w] { return !w.reading(); }, 30000);
}

LocaleFormats UsLocale::formats() {
    LocaleFormats f{",", "M/d/yy", "h:mm AP"};
    // As the system's source: the zone pinned for the test, the CPUs of the process.
    f.timeZone = systemTimeZone();
    // Taken from the process itself, so a run confined to some CPUs is not given more threads than
    // it may use.
    f.usableCpus = posix::usableCpus();
    return f;
}

FixtureVolumes::FixtureVolumes(std::string fixture, std::vector<std::string> unreadable)
    : fixture_(std::move(fixture)), unreadable_(std::move(unreadable)) {}

// The unreadable volumes are listed like the others; only check() tells them apart, so the window
// meets the failure when it tries one.
std::vector<std::string> FixtureVolumes::mountPoints() {
    std::vector<std::string> out{"/", fixture_};
    out.insert(out.end(), unreadable_.begin(), unreadable_.end());
    return out;
}

std::error_code FixtureVolumes::check(const std::string& mountPoint) {
    if (std::find(unreadable_.begin(), unreadable_.end(), mountPoint) != unreadable_.end())
        return std::make_error_code(std::errc::no_such_device);
    return {};
}

// Compares the start of the path as text: with the fixture at /tmp/f, /tmp/f/right belongs to
// /tmp/f and /etc to "/".
std::string FixtureVolumes::volumeOf(const std::string& path) {
    return path.compare(0, fixture_.size(), fixture_) == 0 ? fixture_ : "/";
}

// The variables are set for the whole process and not put back, so the object has to live as long
// as anything that looks up these directories.
TestDesktop::TestDesktop() : tz_("UTC") {
    // The XDG rules want the runtime directory open to its owner alone, hence the 0700 set on it
    // next.
    const std::string runtime = home_.dir("runtime");
    ::chmod(runtime.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("HOME", home_.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", home_.dir("data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", home_.dir("config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", home_.dir("state").c_str(), 1);
}

// The services hold plain pointers to the prompter and to the rig's members. The prompter sits in
// an earlier base, and volumes and locale are declared before forms, so all three are built before
// the window and destroyed after it.
MainWindowRig::MainWindowRig(const TempDir& fixture, Prompter& prompter, RigSeams seams)
    : volumes(fixture.path(), std::move(seams.unreadableVolumes)) {
    MainServices& s = seams.services;
    s.prompter = &prompter;
    s.volumes = &volumes;
    // With systemLocale set, the locale source already in the test's services is left as it is.
    if (!seams.systemLocale)
        s.locale = &locale;
    s.startDirectory = fixture.path();
    s.helpFile = fixture / "missing-help.html";
    forms = createForms(s);
    w = forms.frmMain.get();
    w->show();
    QApplication::setActiveWindow(w);
}

void MainWindowRig::open(Side side, const std::string& directory) {
    w->openSideDirectory(side, directory);
    listed();
}

// Both lists are checked in one condition, so the wait ends only at a moment when neither is
// reading.
bool MainWindowRig::listed() {
    return QTest::qWaitFor([this] { return !w->Dir1->reading() && !w->Dir2->reading(); });
}

void MainWindowRig::openBoth(const std::string& left, const std::string& right) {
    open(Side::Left, left);
    open(Side::Right, right);
}

bool MainWindowRig::active() {
    return QTest::qWaitForWindowActive(w);
}

// The key is sent only to an active window. A comparison that ends in an error also stops reading,
// so the workspace's compared flag decides whether there are rows to test.
bool MainWindowRig::compare() {
    if (!active())
        return false;
    QTest::keyClick(w, Qt::Key_F5);
    return compared() && w->workspace().compared;
}

// The order matters: the comparison is awaited first, then any reading of the lists still going
// on; a timeout in the first skips the second.
bool MainWindowRig::compared() {
    return comparisonEnded(*w) && listed();
}

QModelIndex MainWindowRig::index(Side side, int row, Column col) const {
    return grid(side)->model()->index(row, col);
}

// The left grid's row count stands for both sides, which show the same comparison line by line.
int MainWindowRig::rows() const {
    return grid(Side::Left)->model()->rowCount();
}

QStringList MainWindowRig::names(Side side) const {
    QStringList out;
    for (int r = 0; r < rows(); ++r)
        out << cell(side, r, colName);
    return out;
}

QString MainWindowRig::cell(Side side, int row, Column col) const {
    // The machine-readable columns are not the view's: they are read as the logic makes them.
    if (col >= kShownColumns) {
        // No model guards these columns, so the row is checked here; one outside the comparison
        // reads as empty text.
        const Workspace& ws = w->workspace();
        if (row < 0 || std::size_t(row) >= ws.comparison.rows.size())
            return {};
        return QString::fromStdString(
            cellText(ws.comparison, side, std::size_t(row), col, ws.formats));
    }
    return index(side, row, col).data().toString();
}

// Gives the first match from the top, or -1 when the name is not shown on that side.
int MainWindowRig::rowOf(Side side, const QString& shownName, Qt::CaseSensitivity cs) const {
    for (int r = 0; r < grid(side)->model()->rowCount(); ++r)
        if (cell(side, r, colName).compare(shownName, cs) == 0)
            return r;
    return -1;
}

bool MainWindowRig::marked(Side side, int row) const {
    return index(side, row, colCheck).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

// visualRect answers in the viewport's coordinates, which is why the clicks are sent to the
// viewport and not to the grid.
QPoint MainWindowRig::centre(Side side, int row, Column col) const {
    return grid(side)->visualRect(index(side, row, col)).center();
}

void MainWindowRig::click(Side side, int row, Column col, Qt::MouseButton button) {
    QTest::mouseClick(grid(side)->viewport(), button, {}, centre(side, row, col));
}

// Asks the style where it draws the indicator within the cell, as that place differs between
// styles. If the indicator's centre falls outside the cell, the result is (-1, -1), a point that
// hits no row; a null point would make QTest click the middle of the widget.
QPoint MainWindowRig::box(Side side, int row) const {
    FileGrid* g = grid(side);
    QStyleOptionViewItem opt;
    opt.initFrom(g);
    opt.rect = g->visualRect(index(side, row, colCheck));
    // Without this feature the style would take the item to have no check box and reserve no room
    // for one.
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect r = g->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, g);
    return opt.rect.contains(r.center()) ? r.center() : QPoint(-1, -1);
}

void MainWindowRig::clickBox(Side side, int row) {
    QTest::mouseClick(grid(side)->viewport(), Qt::LeftButton, {}, box(side, row));
}

void MainWindowRig::press(int key, Qt::KeyboardModifiers mods) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QTest::keyClick(target, Qt::Key(key), mods);
    // keyClick delivers the key before it returns, so a comparison it started directly is already
    // visible here.
    if (w->reading())
        compared();
}

} // namespace quillfen::test
