// The file commands driven through the real window and its real dialogs: shortcuts and
// clicks on TfrmMain, keys typed into TfrmRename, TfrmSynch and TfrmAnywhere, the real
// engine and the real trash of a desktop of the test's own, the person's answers scripted.
#include "app/anywhere_form.h"
#include "app/comparison_model.h"
#include "app/directory_list.h"
#include "app/file_grid.h"
#include "app/main_form.h"
#include "app/progress_dialog.h"
#include "app/rename_form.h"
#include "app/startup.h"
#include "app/synch_form.h"
#include "compare/paths.h"
#include "fileops/sync_state.h"
#include "fileops/undo.h"
#include "platform/volumes.h"
#include "support/temp_dir.h"
#include "window_rig.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace quillfen;
using quillfen::test::ScriptedPrompter;
using quillfen::test::TempDir;

namespace {

// Records, with every question, the marks and the totals panels the window showed then.
class WitnessPrompter final : public ScriptedPrompter {
public:
    // The witness runs before the scripted answer is returned, so it sees the window as it stands
    // while the question is still open.
    Answer ask(const std::string& caption, const std::string& text) override {
        if (witness)
            seen.push_back(witness());
        return ScriptedPrompter::ask(caption, text);
    }
    // Left empty, nothing is recorded. Set before the first question, `seen` has one entry per
    // question in the same order, so `seen[0]` belongs to `questions[0]`.
    std::function<QString()> witness;
    QStringList seen;
};

// The real engine with its work held at the start of one file until the operation is
// cancelled: long enough for the progress dialog. A cancel is passed on to the real
// engine once it is inside that file, as a Cancel clicked during a long copy would land.
class HeldEngine final : public FileOperationEngine {
public:
    // A worker thread hands the files one at a time to the real engine while the calling thread
    // sits in the waiter, where the dialog runs. Splitting the request means the totals, the
    // outcomes and the cancel flag have to be put together here.
    FileOpResult perform(const FileOpRequest& request, ProgressWaiter* progress) override {
        // The total comes from the listed sizes before any work, so the dialog can show its "of"
        // figure from the start: 10 + 134,217,728 + 9 gives 134,217,747 in the cancel test.
        std::uint64_t bytes = 0;
        for (const SourceFile& s : request.sources)
            bytes += s.listed.size;
        Progress op(activityOf(request.operation), bytes, request.sources.size());
        FileOpResult result;
        // The lambda holds `op`, `result` and `request` by reference. The join further down has to
        // come before the return, or the thread would write into objects that are gone.
        std::thread worker([&] {
            for (const SourceFile& s : request.sources) {
                op.startFile(s.path);
                if (s.path == heldFile) {
                    // Set after `startFile`, so whoever sees the flag can rely on the outer
                    // progress already naming the held file.
                    reachedHeld = true;
                    QElapsedTimer held;
                    held.start();
                    // The limit of 20 seconds lets the copy go on by itself when no Cancel comes,
                    // so the worker ends and the join cannot block for good.
                    while (!op.cancelRequested() && held.elapsed() < 20000)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                // The real engine gets this inner waiter and not the caller's. It reports on a
                // progress of its own, and the inner waiter is the only bridge that carries a
                // cancel from the outer progress to it.
                InsideFile inside(s.path, op);
                const FileOpResult r = systemFileOperations().perform(
                    {{s}, request.destination, request.operation}, &inside);
                result.files.insert(result.files.end(), r.files.begin(), r.files.end());
                // Sticky across files: true once a cancel was passed on with part of a file
                // already copied, which a cancel between two files does not count as.
                cancelledInside = cancelledInside || inside.cancelledAt > 0;
                // The files after a cancelled one are not started and get no outcome, and the
                // cancelled file's bytes are not added to the total.
                if (r.cancelled) {
                    result.cancelled = true;
                    break;
                }
                // Bytes and the file count move on only after a whole file, so during the hold the
                // figures stand still at those of the files before it.
                op.addBytes(s.listed.size);
                op.fileDone();
            }
            // Reached after the early break as well. Without it `waitFinished` below, and a waiter
            // that watches for the end, would not return.
            op.finish();
        });
        // A caller may pass no waiter. The work then runs to its end without a dialog.
        if (progress != nullptr)
            progress->wait(op);
        op.waitFinished();
        worker.join();
        // A cancel makes the result not ok even when no file has a failure recorded.
        result.ok = failuresOf(result).empty() && !result.cancelled;
        return result;
    }
    std::string whyNotKept(const FileOpRequest& request) override {
        return systemFileOperations().whyNotKept(request);
    }

    // Set it before `perform`, since the worker reads it without a lock. It has to match the path
    // in the request exactly, and an empty one holds nothing.
    std::string heldFile;
    // Atomic because the worker sets it while the test polls it from the window's thread, inside
    // the open dialog.
    std::atomic<bool> reachedHeld{false};
    std::atomic<bool> cancelledInside{false};

private:
    // Spins, so that the cancel lands while the file is still being copied.
    class InsideFile final : public ProgressWaiter {
    public:
        InsideFile(std::string file, Progress& outer) : file_(std::move(file)), outer_(outer) {}
        // Runs until the inner operation finishes, whether or not a cancel comes. The cancel is
        // passed on once, and only when the snapshot names this file and shows bytes copied, so
        // that it lands in the middle of the file.
        void wait(Progress& op) override {
            while (!op.finished()) {
                const ProgressSnapshot s = op.snapshot();
                if (outer_.cancelRequested() && !op.cancelRequested() && s.currentFile == file_ &&
                    s.bytesDone > 0) {
                    // Above zero by the condition just checked, so `perform` can read it as a flag
                    // as well as a position.
                    cancelledAt = s.bytesDone;
                    op.cancel();
                }
            }
        }
        std::uint64_t cancelledAt = 0;

    private:
        std::string file_;
        // Refers to the `op` of `perform`. That outlives this object, which lives for one turn of
        // the worker's loop.
        Progress& outer_;
    };
};

// The real engine, noting what the window showed while it worked; with `failAll` it fails
// every file without touching it.
class WatchingEngine final : public FileOperationEngine {
public:
    // The state is noted before any work, so an entry is there for a failed operation too, and the
    // number of entries tells how often the engine was reached.
    FileOpResult perform(const FileOpRequest& request, ProgressWaiter* progress) override {
        duringWork.push_back(shown());
        if (!failAll)
            return systemFileOperations().perform(request, progress);
        FileOpResult r;
        for (const SourceFile& f : request.sources) {
            FileOutcome o;
            o.outcome = Outcome::Failed;
            // A real errno value, so the window's message ends in the system's own text for it,
            // "Input/output error".
            o.error = EIO;
            o.shown = f.path;
            r.files.push_back(std::move(o));
        }
        return r;
    }
    std::string whyNotKept(const FileOpRequest& request) override {
        return systemFileOperations().whyNotKept(request);
    }
    // One string for the three things observed: the status text, the cursor, and whether a model
    // was in the middle of a reset. "Copying files|hourglass" with nothing after it means that no
    // reset was open.
    QString shown() const {
        // Qt gives a null pointer when no override cursor is set, so that is tested before the
        // shape is read.
        const bool hourglass = QApplication::overrideCursor() != nullptr &&
                               QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        return window->StatusText->text() + (hourglass ? "|hourglass" : "|normal") +
               (resets.open() == 0 ? "" : "|in reset");
    }
    // Call it before the first `perform`, because `shown` reads through `window`. Resets are
    // counted from here on, so a comparison made earlier stays out of the numbers.
    void watch(TfrmMain* w) {
        window = w;
        resets.watch(w);
    }
    TfrmMain* window = nullptr;
    bool failAll = false;
    QStringList duringWork;
    quillfen::test::ResetCounter resets;
};

// The real trash, with Undo's move back of one file held, as a long copy back across
// volumes would hold it, until Undo's Cancel reaches it through the waiter it was given.
class HeldTrash final : public VolumeTrash {
public:
    PutBackResult removeCreated(const std::string& path, const KnownFile& expected,
                                const std::optional<CopiedFrom>& source) override {
        return systemVolumeTrash().removeCreated(path, expected, source);
    }
    PutBackResult restore(const TrashEntry& entry, const std::string& path,
                          const std::optional<KnownFile>& current) override {
        return systemVolumeTrash().restore(entry, path, current);
    }
    // Files other than `heldFile` go straight to the real trash. For the held one a stand-alone
    // progress is shown to the waiter, and no file is touched until it is known whether a Cancel
    // came.
    PutBackResult moveBack(const std::string& path, const KnownFile& expected,
                           const std::string& to, ProgressWaiter* waiter) override {
        if (path != heldFile)
            return systemVolumeTrash().moveBack(path, expected, to, waiter);
        Progress copy(Activity::Move, expected.stamp.size, 1, path);
        // Finishes the progress on a cancel or after 20 seconds, whichever comes first. The
        // calling thread is in the waiter meanwhile and could not do it itself.
        std::thread held([&] {
            QElapsedTimer t;
            t.start();
            while (!copy.cancelRequested() && t.elapsed() < 20000)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            copy.finish();
        });
        if (waiter != nullptr)
            waiter->wait(copy);
        copy.waitFinished();
        held.join();
        // Tells the test that Undo handed a waiter down. Without one there would be no dialog to
        // press Cancel in.
        waitedWith = waiter != nullptr;
        // Returning before the real move is what keeps the file where it was. If the time ran out
        // without a cancel, the real move follows instead.
        if (copy.cancelRequested())
            return {PutBack::Cancelled, {}};
        return systemVolumeTrash().moveBack(path, expected, to, waiter);
    }
    std::string heldFile;
    bool waitedWith = false;
};

// A file that cannot be opened reads as an empty string, so a comparison with some expected
// content also proves that the file exists.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whole seconds, or -1 when the file cannot be read. The times used in these tests are well after
// 1970, so -1 does not match one of them.
std::int64_t mtimeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? std::int64_t(st.st_mtime) : -1;
}

// Hidden and system entries are listed too, so that a temporary file left behind by an operation
// would show up in the comparison.
QStringList namesIn(const std::string& dir) {
    QStringList names =
        QDir(QString::fromStdString(dir))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Sorted, so that tests can compare with a fixed list.
    names.sort();
    return names;
}

// A modal dialog blocks the test until it closes: `act` runs once a visible top-level
// window of this object name is up. A dialog never acted on is closed after a while, so
// that a fault fails the test instead of hanging it.
class DialogDriver {
public:
    // Queue the step before the key or click that opens the dialog, as that call does not return
    // until the dialog closes. The timer keeps firing inside the dialog's own event loop, and that
    // is how `act` gets to run.
    void whenShown(const QString& objectName, std::function<void(QWidget*)> act) {
        steps_.push_back({objectName, std::move(act)});
        if (!timer_) {
            timer_ = std::make_unique<QTimer>();
            timer_->setInterval(10);
            QObject::connect(timer_.get(), &QTimer::timeout, [this] { look(); });
            timer_->start();
            waited_.start();
        }
    }
    // True as soon as the last step is taken, and also after a step was given up. `missed` tells
    // the two apart, which is why tests look at both.
    bool done() const { return steps_.empty(); }
    QStringList missed;

private:
    struct Step {
        QString objectName;
        std::function<void(QWidget*)> act;
    };
    // Only the front step is looked for, so dialogs are served in the order they were queued. A
    // window further down the queue waits for its turn.
    void look() {
        if (steps_.empty())
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == steps_.front().objectName) {
                // Copied and taken off the queue before it runs. `act` may spin the event loop, as
                // a wait for a listing does, and the timer would then come back here and run the
                // same step again.
                const Step step = steps_.front();
                steps_.erase(steps_.begin());
                waited_.restart();
                step.act(w);
                return;
            }
        }
        // Giving up drops the remaining steps and closes the modal dialog, which lets the blocked
        // call in the test return and the checks after it fail.
        if (waited_.elapsed() > 30000) {
            missed << steps_.front().objectName;
            steps_.clear();
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        }
    }
    std::vector<Step> steps_;
    std::unique_ptr<QTimer> timer_;
    QElapsedTimer waited_;
};

// A window with both sides open on "left" and "right" in the fixture. An engine or trash passed in
// is used through a plain pointer, so the tests declare it before the Rig and it is destroyed
// after it.
struct Rig : quillfen::test::WindowRig<WitnessPrompter> {
    explicit Rig(const TempDir& fixture, FileOperationEngine* engine = nullptr,
                 VolumeTrash* trash = nullptr)
        : WindowRig(withSides(fixture), seams(engine, trash)), left(fixture / "left"),
          right(fixture / "right") {
        // `left` and `right` are ready by now, being members that are initialised after the base
        // class. The base could not open the directories itself.
        openBoth(left, right);
    }
    // Both sides' directories, made before the window first lists the fixture.
    static const TempDir& withSides(const TempDir& fixture) {
        // Called from the argument of the base class constructor, which puts it ahead of the
        // window's own construction.
        fixture.dir("left");
        fixture.dir("right");
        return fixture;
    }
    static quillfen::test::RigSeams seams(FileOperationEngine* engine, VolumeTrash* trash) {
        // A null pointer leaves the field as `RigSeams` sets it, so a test names only the service
        // it wants to replace.
        quillfen::test::RigSeams s;
        if (engine != nullptr)
            s.services.fileOperations = engine;
        if (trash != nullptr)
            s.services.volumeTrash = trash;
        return s;
    }
    QString undoItem() const { return w->menuItem("Undo1")->text(); }
    int rowOf(Side side, const QString& name) const {
        // The base version is named in full because this overload hides it. The same goes for
        // `marked` and `clickBox` below.
        return WindowRig::rowOf(side, name, Qt::CaseInsensitive);
    }
    // The names of the files a side shows, without its blank rows.
    QStringList fileNames(Side side) const {
        QStringList out;
        for (int r = 0; r < grid(side)->model()->rowCount(); ++r)
            if (const QString n = cell(side, r, colName); !n.isEmpty())
                out << n;
        return out;
    }
    QStringList marked(Side side) const {
        QStringList out;
        for (int r = 0; r < grid(side)->model()->rowCount(); ++r)
            if (WindowRig::marked(side, r))
                out << cell(side, r, colName);
        return out;
    }
    void clickBox(Side side, const QString& name) { WindowRig::clickBox(side, rowOf(side, name)); }
    // A click on the name: that row of that grid becomes the current file of the active list.
    void pick(Side side, const QString& name) { click(side, rowOf(side, name), colName); }
    QString status() const { return w->StatusText->text(); }
    // What the window manager does once a dialog has closed; the offscreen platform has none.
    bool backToWindow() {
        // Keys go to the active window, so call this after a dialog has closed and before the next
        // key press. It returns whether the window did become active.
        QApplication::setActiveWindow(w);
        return active();
    }

    std::string left, right;
};

// A click on the radio item's text, where a user clicks.
void clickItem(QRadioButton* item) {
    // Half of the size hint and not of the widget: a layout can stretch the item well past its
    // text, and the middle would then lie in the empty part.
    QTest::mouseClick(item, Qt::LeftButton, {},
                      QPoint(item->sizeHint().width() / 2, item->height() / 2));
}

std::vector<Answer> answers(std::initializer_list<Answer> a) {
    return a;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with `initTestCase` first. Each
// test makes its own fixture and window; what they share is the desktop, and with it the trash,
// the settings and the stored synchronisation states.
class FileOpsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void copyAsksThenCopiesTheMarkedFiles();
    void aCopyWorksUnderTheHourglassThenComparesInOneReset();
    void undoTakesBackTheLastCopy();
    void undoLeavesWhatChangedAndTakesBackTheRest();
    void undoOfAMoveIsCancelledInItsProgressDialog();
    void theUndoItemNamesTheLastCommand();
    void deleteSendsFilesToTheTrash();
    void renameThroughTheDialog();
    void copyAnywhereToAHighlightedSubdirectory();
    void synchronizeThroughTheDialog();
    void synchronizeRemembersAndUndoPutsTheStateBack();
    void cancelInTheProgressDialogKeepsTheDestination();

private:
    // A member, so that the desktop lasts until the last test is over.
    std::unique_ptr<quillfen::test::TestDesktop> desktop_;
};

void FileOpsWindowTest::initTestCase() {
    // The trash and the settings of a desktop of the test's own, before GIO starts.
    desktop_ = std::make_unique<quillfen::test::TestDesktop>();
}

// The same marks are answered with No and then with Yes, so the second half also proves that the
// refusal left the window ready to go on.
void FileOpsWindowTest::copyAsksThenCopiesTheMarkedFiles() {
    TempDir fixture;
    // A time long past: a copy that got the current time instead of its source's would be noticed.
    const auto t1 = quillfen::test::localTime(2003, 4, 5, 6, 7, 8);
    // The window is opened on the empty sides and the files are made afterwards. It is
    // `rig.compare()` that brings them into the grids.
    Rig rig(fixture);
    fixture.file("left/a.txt", "new a", t1, 0640);
    fixture.file("left/b.txt", "b", t1);
    fixture.file("left/c.txt", "not marked", t1);
    // Longer than its replacement, 13 bytes against 5, so a copy that wrote over the old content
    // without shortening the file would leave a tail.
    fixture.file("right/a.txt", "old a, longer");
    QVERIFY(rig.compare());
    rig.clickBox(Side::Left, "a.txt");
    rig.clickBox(Side::Left, "b.txt");
    QCOMPARE(rig.marked(Side::Left), QStringList({"a.txt", "b.txt"}));
    QVERIFY(rig.w->cmdCopy->isEnabled() && rig.w->cmdMove->isEnabled() &&
            rig.w->cmdDelete->isEnabled() && rig.w->cmdSynch->isEnabled());

    // No: nothing is copied, the marks stay.
    rig.prompter.answers = answers({Answer::No});
    rig.press(Qt::Key_F8, Qt::ControlModifier);
    // Exactly one question for two marked files, since the command asks once for the whole set.
    QCOMPARE(rig.prompter.questions.size(), std::size_t(1));
    QCOMPARE(rig.prompter.questions[0].caption, std::string("Confirm"));
    QCOMPARE(rig.prompter.questions[0].text,
             "Are you sure you want to copy 2 files \nfrom " + rig.left + " to " + rig.right + "?");
    QCOMPARE(readFile(rig.right + "/a.txt"), std::string("old a, longer"));
    QCOMPARE(namesIn(rig.right), QStringList({"a.txt"}));
    QCOMPARE(rig.marked(Side::Left), QStringList({"a.txt", "b.txt"}));
    QCOMPARE(rig.status(), QString());

    // Yes: both files, content, mode and time, and the grids show the directories again.
    rig.prompter.answers = answers({Answer::Yes});
    rig.press(Qt::Key_F8, Qt::ControlModifier);
    QCOMPARE(readFile(rig.right + "/a.txt"), std::string("new a"));
    QCOMPARE(readFile(rig.right + "/b.txt"), std::string("b"));
    QCOMPARE(mtimeOf(rig.right + "/a.txt"), t1);
    struct stat st {};
    QCOMPARE(::stat((rig.right + "/a.txt").c_str(), &st), 0);
    // The mask drops the file type bits, which `st_mode` carries beside the permissions.
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(namesIn(rig.right), QStringList({"a.txt", "b.txt"}));
    QCOMPARE(rig.status(), QString("Files copied"));
    QCOMPARE(rig.fileNames(Side::Right), QStringList({"a.txt", "b.txt"}));
    QCOMPARE(rig.marked(Side::Left), QStringList());
    // 5 bytes of "new a" and 1 of "b" make 6. The panel is filled from the new comparison, so the
    // figure also shows that the right side was read again.
    QCOMPARE(rig.w->pnlStat2->text(), QString(" 2 files; 6 bytes;  Selected: 0 files; 0 bytes"));
    QVERIFY(rig.prompter.messages.empty());
    // A null override cursor means that each hourglass put up during the test was taken down
    // again.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void FileOpsWindowTest::aCopyWorksUnderTheHourglassThenComparesInOneReset() {
    TempDir fixture;
    // Declared before the Rig, which keeps a pointer to it.
    WatchingEngine engine;
    Rig rig(fixture, &engine);
    fixture.file("left/a.txt", "a");
    QVERIFY(rig.compare());
    // After the first comparison, so its resets are not counted, and before the copy, because the
    // engine reads the window through this pointer.
    engine.watch(rig.w);
    rig.clickBox(Side::Left, "a.txt");

    // The work under the hourglass with its status shown, then the comparison: one reset of
    // each model lets the old rows go while it reads, one brings the new, and the status
    // comes last.
    rig.prompter.answers = answers({Answer::Yes});
    rig.press(Qt::Key_F8, Qt::ControlModifier);
    // One entry, so the engine was called once for the command.
    QCOMPARE(engine.duringWork, QStringList({"Copying files|hourglass"}));
    // Two models, one for each side, with two resets each make 4. As many ended as begun, so no
    // model was left in the middle of a reset.
    QCOMPARE(engine.resets.begun, 4);
    QCOMPARE(engine.resets.ended, 4);
    QCOMPARE(rig.fileNames(Side::Right), QStringList({"a.txt"}));
    QCOMPARE(rig.status(), QString("Files copied"));

    // A failure: the engine's message, then the command's, both after the work; no
    // comparison, the marks and the status stay.
    engine.failAll = true;
    // Marked again, because the comparison after the successful copy took the marks away.
    rig.clickBox(Side::Left, "a.txt");
    rig.prompter.answers = answers({Answer::Yes});
    rig.press(Qt::Key_F8, Qt::ControlModifier);
    // The second entry proves that the engine was reached, so the messages below come from a
    // failed copy and not from a command refused earlier.
    QCOMPARE(engine.duringWork.size(), 2);
    QCOMPARE(rig.prompter.messages.size(), std::size_t(2));
    QCOMPARE(rig.prompter.messages[0].text,
             "These files could not be copied:\n" + rig.left + "/a.txt: Input/output error");
    QCOMPARE(rig.prompter.messages[1].text, std::string("Error copying files"));
    // Still the 4 of the first copy: another comparison would have raised the count.
    QCOMPARE(engine.resets.begun, 4);
    QCOMPARE(rig.marked(Side::Left), QStringList({"a.txt"}));
    QCOMPARE(rig.status(), QString("Copying files"));
}

// The copy does two different things, replacing a.txt and adding b.txt, and Undo has to reverse
// both: the old a.txt comes back and b.txt goes.
void FileOpsWindowTest::undoTakesBackTheLastCopy() {
    TempDir fixture;
    // Neither the source's time nor the present one, so the restored file can be told from the
    // copy and from a file written anew.
    const auto t0 = quillfen::test::localTime(2001, 2, 3, 4, 5, 6);
    const auto t1 = quillfen::test::localTime(2003, 4, 5, 6, 7, 8);
    Rig rig(fixture);
    fixture.file("left/a.txt", "new a", t1);
    fixture.file("left/b.txt", "b", t1);
    fixture.file("right/a.txt", "old a, longer", t0);
    QVERIFY(rig.compare());
    QAction* undo = rig.w->menuItem("Undo1");
    QVERIFY(!undo->isEnabled());
    // The test depends on this option: the old a.txt can come back only because it was kept when
    // the copy replaced it.
    QVERIFY(rig.w->options().keepReplacedInTrash);
    rig.clickBox(Side::Left, "a.txt");
    rig.clickBox(Side::Left, "b.txt");
    rig.prompter.answers = answers({Answer::Yes});
    rig.press(Qt::Key_F8, Qt::ControlModifier);
    QCOMPARE(readFile(rig.right + "/a.txt"), std::string("new a"));
    QVERIFY(undo->isEnabled());

    rig.press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(readFile(rig.right + "/a.txt"), std::string("old a, longer"));
    QCOMPARE(mtimeOf(rig.right + "/a.txt"), t0);
    QCOMPARE(namesIn(rig.right), QStringList({"a.txt"}));
    QCOMPARE(rig.fileNames(Side::Right), QStringList({"a.txt"}));
    // 13 bytes is the length of "old a, longer", the only file left on the right.
    QCOMPARE(rig.w->pnlStat2->text(), QString(" 1 files; 13 bytes;  Selected: 0 files; 0 bytes"));
    QCOMPARE(rig.status(), QString("Operation undone"));
    QVERIFY(rig.prompter.messages.empty());
    // Undo goes back one step only, so the item is disabled again once it has run.
    QVERIFY(!undo->isEnabled());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void FileOpsWindowTest::deleteSendsFilesToTheTrash() {
    TempDir fixture;
    Rig rig(fixture);
    // The trash lasts for the whole run, so these names are used by no other test here; a name
    // already taken would be stored under a different one. The space and the "#" need escaping in
    // the trash's record.
    fixture.file("left/trash-one #1.txt", "one");
    fixture.file("left/trash-two.txt", "two");
    fixture.file("left/stays.txt", "stays");
    QVERIFY(rig.compare());
    // The variable is set for the test desktop made in `initTestCase`, so this is not the trash of
    // the person running the test.
    const std::string trash = std::string(std::getenv("XDG_DATA_HOME")) + "/Trash";

    // Ctrl+Del: the marked files, after the question.
    rig.clickBox(Side::Left, "trash-one #1.txt");
    rig.prompter.answers = answers({Answer::Yes});
    rig.press(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(rig.prompter.questions.size(), std::size_t(1));
    QCOMPARE(rig.prompter.questions[0].text,
             "Are you sure you want to delete 1 files \nfrom " + rig.left + "?");
    QCOMPARE(namesIn(rig.left), QStringList({"stays.txt", "trash-two.txt"}));
    QCOMPARE(readFile(trash + "/files/trash-one #1.txt"), std::string("one"));
    const std::string info = readFile(trash + "/info/trash-one #1.txt.trashinfo");
    // The line breaks on both ends make it match a whole line. The space is written as %20 and "#"
    // as %23.
    QVERIFY2(info.find("\nPath=" + rig.left + "/trash-one%20%231.txt\n") != std::string::npos,
             info.c_str());
    QCOMPARE(rig.fileNames(Side::Left), QStringList({"stays.txt", "trash-two.txt"}));
    // Deleting the marked files leaves the status empty, whereas deleting the current file below
    // ends with "File deleted".
    QCOMPARE(rig.status(), QString());

    // Del in the grid: the current file alone, without a question. On a loaded machine the
    // trash can take long enough for the progress dialog, which leaves no window active.
    QVERIFY(rig.backToWindow());
    rig.pick(Side::Left, "trash-two.txt");
    rig.press(Qt::Key_Delete);
    // The count is still the 1 from the first delete, so no second question came up.
    QCOMPARE(rig.prompter.questions.size(), std::size_t(1));
    QCOMPARE(namesIn(rig.left), QStringList({"stays.txt"}));
    QCOMPARE(readFile(trash + "/files/trash-two.txt"), std::string("two"));
    QCOMPARE(rig.status(), QString("File deleted"));
    QVERIFY(rig.prompter.messages.empty());
}

void FileOpsWindowTest::renameThroughTheDialog() {
    TempDir fixture;
    Rig rig(fixture);
    fixture.file("left/a.txt", "a");
    fixture.file("left/b.txt", "b");
    QVERIFY(rig.compare());
    // The same form object serves each opening, so text left in its field can still be there the
    // next time.
    TfrmRename* form = rig.forms.frmRename.get();
    QCOMPARE(form->windowTitle(), QString("Rename File"));
    QCOMPARE(form->Label1->text(), QString("Current name:"));
    QCOMPARE(form->Label2->text(), QString("New name (cannot include directory path):"));
    QVERIFY(form->cmdOK->isDefault());
    rig.pick(Side::Left, "a.txt");
    // A text to start from, so that the empty status checked after the refusal shows that the
    // command cleared it.
    rig.w->setStatusText("before");

    // An existing name is refused and nothing is replaced; the dialog stays with the text,
    // and closing it through its frame keeps the text for the next time.
    DialogDriver driver;
    QString shownOld;
    bool openAfterRefusal = false;
    driver.whenShown("frmRename", [&](QWidget*) {
        // Zero-width spaces give a long path places to wrap. They are taken out so that the label
        // can be compared with the plain path.
        shownOld = form->lblOldName->text().remove(QChar(0x200B));
        QTest::keyClicks(form->txtNewName, "b.txt");
        QTest::keyClick(form->txtNewName, Qt::Key_Return);
        // `keyClick` returns after the key has been handled, so by now the rename was tried and
        // refused, and an open dialog means that the refusal kept it open.
        openAfterRefusal = form->isVisible();
        form->close();
    });
    // Does not return until the callback above has closed the dialog.
    rig.press(Qt::Key_F2);
    QVERIFY(driver.done());
    QVERIFY(rig.compared());
    QCOMPARE(shownOld, QString::fromStdString(rig.left + "/a.txt"));
    QVERIFY(openAfterRefusal);
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    QCOMPARE(rig.prompter.messages[0].caption, std::string("Error"));
    QCOMPARE(rig.prompter.messages[0].text, std::string("Unable to rename file"));
    QCOMPARE(readFile(rig.left + "/a.txt"), std::string("a"));
    QCOMPARE(readFile(rig.left + "/b.txt"), std::string("b"));
    QCOMPARE(rig.status(), QString());

    // The text is back; Esc is Cancel, which empties it.
    QVERIFY(rig.backToWindow());
    // With the focus back in the left grid, F2 works on a.txt again without another click. The
    // last rename relies on this too.
    QCOMPARE(QApplication::focusWidget(), rig.grid(Side::Left));
    QString kept;
    driver.whenShown("frmRename", [&](QWidget*) {
        kept = form->txtNewName->text();
        QTest::keyClick(form->txtNewName, Qt::Key_Escape);
    });
    rig.press(Qt::Key_F2);
    QVERIFY(driver.done());
    QVERIFY(rig.compared());
    QCOMPARE(kept, QString("b.txt"));
    QCOMPARE(namesIn(rig.left), QStringList({"a.txt", "b.txt"}));

    // A new name: renamed, compared again.
    QVERIFY(rig.backToWindow());
    // The expected value is an empty text, so the variable starts as something else. Otherwise a
    // callback that did not run would look like a success.
    QString startText = "unset";
    driver.whenShown("frmRename", [&](QWidget*) {
        startText = form->txtNewName->text();
        QTest::keyClicks(form->txtNewName, "c.txt");
        QTest::keyClick(form->txtNewName, Qt::Key_Return);
    });
    rig.press(Qt::Key_F2);
    QVERIFY(driver.done());
    QVERIFY(rig.compared());
    QCOMPARE(startText, QString());
    QCOMPARE(namesIn(rig.left), QStringList({"b.txt", "c.txt"}));
    // c.txt holds the content of a.txt, so it was the current file that got the new name.
    QCOMPARE(readFile(rig.left + "/c.txt"), std::string("a"));
    QCOMPARE(rig.status(), QString("File renamed"));
    QCOMPARE(rig.fileNames(Side::Left), QStringList({"b.txt", "c.txt"}));
    // Still only the message of the refusal: neither Esc nor the successful rename added one.
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    QVERIFY(driver.missed.isEmpty());
}

void FileOpsWindowTest::copyAnywhereToAHighlightedSubdirectory() {
    TempDir fixture;
    Rig rig(fixture);
    fixture.file("left/a.txt", "a");
    fixture.dir("elsewhere");
    const std::string target = fixture.dir("elsewhere/inner");
    QVERIFY(rig.compare());
    rig.clickBox(Side::Left, "a.txt");
    TfrmAnywhere* form = rig.forms.frmAnywhere.get();

    // The dialog starts where the program started; a single click on a subdirectory
    // highlights it without opening it, and that is where the file goes.
    DialogDriver driver;
    QString caption, heading;
    driver.whenShown("frmAnywhere", [&](QWidget*) {
        caption = form->windowTitle();
        heading = form->lblHeading->text();
        DirectoryList* dir = form->Dir1;
        // The list reads directories in the background and a line's position holds only once that
        // is done, so each step that changes the listing is followed by this wait.
        const auto read = [dir] { return QTest::qWaitFor([dir] { return !dir->reading(); }); };
        QVERIFY(read());
        const QPoint at = dir->lineRect(dir->lineOf(fixture / "elsewhere")).center();
        QTest::mouseClick(dir->viewport(), Qt::LeftButton, {}, at);
        // The double click opens the directory and so replaces the listing. Positions taken before
        // it are of no use afterwards, which is why the target's line is looked up anew.
        QTest::mouseDClick(dir->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(read());
        // A negative line would mean that the directory is not in the list.
        QVERIFY(dir->lineOf(target) >= 0);
        QTest::mouseClick(dir->viewport(), Qt::LeftButton, {},
                          dir->lineRect(dir->lineOf(target)).center());
        QTest::mouseClick(form->cmdOK, Qt::LeftButton);
    });
    rig.prompter.answers = answers({Answer::Yes});
    rig.w->menuItem("CopyAnywhere1")->trigger();
    QVERIFY(driver.done());
    QVERIFY(rig.compared());
    QCOMPARE(caption, QString("Copy Anywhere"));
    QCOMPARE(heading, QString("Copy to:"));
    // The list still stands in the parent while the file went to "inner", so the destination comes
    // from the highlighted line and not from the open directory.
    QCOMPARE(form->Dir1->directory(), fixture / "elsewhere");
    QCOMPARE(rig.prompter.questions.back().text,
             "Are you sure you want to copy 1 files \nfrom " + rig.left + " to " + target + "?");
    QCOMPARE(readFile(target + "/a.txt"), std::string("a"));
    QCOMPARE(rig.status(), QString("Files copied"));
    // No comparison follows a copy anywhere: the marks stay.
    QCOMPARE(rig.marked(Side::Left), QStringList({"a.txt"}));

    // Move Anywhere: the same place is still highlighted; Cancel does nothing.
    QString moveCaption;
    std::string highlighted;
    driver.whenShown("frmAnywhere", [&](QWidget*) {
        moveCaption = form->windowTitle() + "|" + form->lblHeading->text();
        highlighted = form->Dir1->highlighted();
        QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
    });
    rig.w->menuItem("MoveAnywhere1")->trigger();
    QVERIFY(driver.done());
    QVERIFY(rig.compared());
    QCOMPARE(moveCaption, QString("Move Anywhere|Move to:"));
    // The form keeps its state between Copy Anywhere and Move Anywhere, as one form serves both.
    QCOMPARE(highlighted, target);
    QCOMPARE(namesIn(rig.left), QStringList({"a.txt"}));
    // Cancel ends the command before the question, so the count stays at the one from the copy.
    QCOMPARE(rig.prompter.questions.size(), std::size_t(1));
    QVERIFY(driver.missed.isEmpty());
}

void FileOpsWindowTest::synchronizeThroughTheDialog() {
    using quillfen::test::localTime;
    TempDir fixture;
    Rig rig(fixture);
    // `t1` is the older and `t2` the newer time. Among the names on both sides, n.txt is newer on
    // the left, o.txt is newer on the right, and same.txt has equal times.
    const auto t1 = localTime(2010, 1, 1, 8, 0, 0), t2 = localTime(2011, 1, 1, 8, 0, 0);
    fixture.file("left/a-left.txt", "only left", t1);
    fixture.file("left/n.txt", "newer left", t2);
    fixture.file("left/o.txt", "older left", t1);
    fixture.file("left/same.txt", "same left", t1);
    fixture.file("right/b-right.txt", "only right", t1);
    fixture.file("right/n.txt", "older right", t1);
    fixture.file("right/o.txt", "newer right", t2);
    // Equal time but another size. Neither side is missing or newer, so no direction can be
    // chosen, and both versions must survive the synchronisation.
    fixture.file("right/same.txt", "same right, other size", t1);
    QVERIFY(rig.compare());
    TfrmSynch* form = rig.forms.frmSynch.get();
    QCOMPARE(form->windowTitle(), QString("Synchronize Directories"));
    QCOMPARE(form->Label1->text(), QString("This operation will copy files in both directions."));
    QCOMPARE(form->grpFiles->title(), QString(" Files to Copy "));
    QCOMPARE(form->grpFilesItems[2]->text(), QString("Newer files only "));
    QVERIFY(form->grpFilesItems[0]->isChecked());
    QVERIFY(!form->cmdOK->isDefault() && !form->cmdCancel->isDefault());
    // Four parts joined by "|": the marks on the left, the marks on the right, and the two totals
    // panels. The command sets the marks itself and they are gone after a No, so they can be seen
    // only while the question is open.
    rig.prompter.witness = [&] {
        return rig.marked(Side::Left).join(",") + "|" + rig.marked(Side::Right).join(",") + "|" +
               rig.w->pnlStat1->text() + "|" + rig.w->pnlStat2->text();
    };

    // "Missing files only", then No: the chosen files were shown marked, then nothing.
    DialogDriver driver;
    driver.whenShown("frmSynch", [&](QWidget*) {
        clickItem(form->grpFilesItems[1]);
        QTest::mouseClick(form->cmdOK, Qt::LeftButton);
    });
    rig.prompter.answers = answers({Answer::No});
    QTest::mouseClick(rig.w->cmdSynch, Qt::LeftButton);
    QVERIFY(driver.done());
    QVERIFY(rig.compared());
    QCOMPARE(rig.prompter.questions.size(), std::size_t(1));
    QCOMPARE(rig.prompter.questions[0].text, "This process will copy: \n\n1 files\nFrom " +
                                                 rig.left + " To " + rig.right +
                                                 "\n\n1 files\nFrom " + rig.right + " To " +
                                                 rig.left + "\n\nDo you want to proceed?");
    // The left files have 9 + 10 + 10 + 9 = 38 bytes and the right ones 10 + 11 + 11 + 22 = 54.
    // `value(0)` gives an empty string if no question was asked, so the check fails without
    // reading past the end.
    QCOMPARE(rig.prompter.seen.value(0),
             QString("a-left.txt|b-right.txt| 4 files; 38 bytes;  Selected: 1 files; 9 bytes| "
                     "4 files; 54 bytes;  Selected: 1 files; 10 bytes"));
    // The lists of both sides are joined, so one comparison shows that neither has a mark left.
    QCOMPARE(rig.marked(Side::Left) + rig.marked(Side::Right), QStringList());
    QVERIFY(rig.w->pnlStat1->text().endsWith("Selected: 0 files; 0 bytes"));
    QCOMPARE(namesIn(rig.left), QStringList({"a-left.txt", "n.txt", "o.txt", "same.txt"}));

    // The item stays chosen; "Missing and newer files" with Yes copies both ways.
    bool keptItem = false;
    driver.whenShown("frmSynch", [&](QWidget*) {
        keptItem = form->grpFilesItems[1]->isChecked();
        clickItem(form->grpFilesItems[0]);
        QTest::mouseClick(form->cmdOK, Qt::LeftButton);
    });
    rig.prompter.answers = answers({Answer::Yes});
    rig.w->menuItem("Synchronize1")->trigger();
    QVERIFY(driver.done());
    QVERIFY(rig.compared());
    QVERIFY(keptItem);
    // Only the first two parts, the marks. n.txt goes from left to right and o.txt the other way,
    // while same.txt is in neither list.
    QCOMPARE(rig.prompter.seen.value(1).section('|', 0, 1),
             QString("a-left.txt,n.txt|b-right.txt,o.txt"));
    QCOMPARE(readFile(rig.right + "/a-left.txt"), std::string("only left"));
    QCOMPARE(readFile(rig.right + "/n.txt"), std::string("newer left"));
    QCOMPARE(readFile(rig.left + "/b-right.txt"), std::string("only right"));
    QCOMPARE(readFile(rig.left + "/o.txt"), std::string("newer right"));
    QCOMPARE(readFile(rig.left + "/same.txt"), std::string("same left"));
    QCOMPARE(readFile(rig.right + "/same.txt"), std::string("same right, other size"));
    QCOMPARE(rig.status(), QString("Synchronization complete"));
    // Four files before, and b-right.txt as the fifth. o.txt was replaced and does not add to the
    // count.
    QCOMPARE(rig.fileNames(Side::Left).size(), 5);
    QCOMPARE(rig.marked(Side::Left) + rig.marked(Side::Right), QStringList());

    // Cancel: nothing at all.
    driver.whenShown("frmSynch", [&](QWidget*) { form->close(); });
    rig.w->menuItem("Synchronize1")->trigger();
    QVERIFY(driver.done());
    QVERIFY(rig.compared());
    // Two questions from the two earlier rounds and none for the cancelled one.
    QCOMPARE(rig.prompter.questions.size(), std::size_t(2));
    QVERIFY(driver.missed.isEmpty());
}

// A deletion that the remembered state offers is done to the trash, and Undo through the menu
// brings the file back and the stored state with it.
void FileOpsWindowTest::synchronizeRemembersAndUndoPutsTheStateBack() {
    TempDir fixture;
    Rig rig(fixture);
    fixture.file("left/a.txt", "a");
    fixture.file("left/b.txt", "b");
    QVERIFY(rig.compare());
    TfrmSynch* form = rig.forms.frmSynch.get();
    DialogDriver driver;
    // One full round: the dialog is queued first, then the Yes, then the menu item that opens it.
    // The first item is clicked each time, so a round does not depend on what was chosen before.
    const auto synchronize = [&] {
        driver.whenShown("frmSynch", [&](QWidget*) {
            clickItem(form->grpFilesItems[0]);
            QTest::mouseClick(form->cmdOK, Qt::LeftButton);
        });
        rig.prompter.answers = answers({Answer::Yes});
        rig.w->menuItem("Synchronize1")->trigger();
        QVERIFY(driver.done());
        QVERIFY(rig.compared());
    };
    synchronize();
    QCOMPARE(namesIn(rig.right), QStringList({"a.txt", "b.txt"}));
    // The file name is made from the two directories, so each pair has a state of its own. Both
    // paths come from this fixture, so no other test's state is picked up.
    const std::string state = std::string(std::getenv("XDG_STATE_HOME")) + "/quillfen/" +
                              quillfen::stateFileName(rig.left, rig.right);
    // The state after the first round, when both files were on both sides. Undo must bring back
    // exactly these bytes.
    const std::string remembered = readFile(state);
    QVERIFY(remembered.starts_with("quillfen synchronisation state 1\n"));

    ::unlink((rig.right + "/b.txt").c_str());
    // The file was removed without the window knowing, so the grids have to be compared again
    // before the next round.
    rig.w->menuItem("Compare1")->trigger();
    QVERIFY(rig.compared());
    QCOMPARE(rig.fileNames(Side::Right), QStringList({"a.txt"}));
    synchronize();
    // Without a remembered state b.txt would be copied to the right again, as in the first round.
    // The state says it was on both sides, so its absence counts as a deletion to be repeated on
    // the left.
    QVERIFY(rig.prompter.questions.back().text.find(
                "1 files deleted from " + rig.right +
                " since the last synchronisation\nTo the trash from " + rig.left) !=
            std::string::npos);
    QCOMPARE(namesIn(rig.left), QStringList({"a.txt"}));
    QVERIFY(readFile(state) != remembered);
    // Nothing was copied in this round, so the 1 is the deleted file: deletions count as files of
    // the operation.
    QCOMPARE(rig.undoItem(), QString("&Undo Synchronize of 1 File"));

    rig.w->menuItem("Undo1")->trigger();
    QVERIFY(rig.compared());
    QCOMPARE(namesIn(rig.left), QStringList({"a.txt", "b.txt"}));
    QCOMPARE(readFile(state), remembered);
    QCOMPARE(rig.status(), QString("Operation undone"));
    QVERIFY(driver.missed.isEmpty());
}

void FileOpsWindowTest::cancelInTheProgressDialogKeepsTheDestination() {
    TempDir fixture;
    HeldEngine engine;
    Rig rig(fixture, &engine);
    // 128 MiB, which is 134,217,728 bytes, so that the copy takes long enough for the cancel to
    // land before it ends.
    const std::string large(std::size_t(128) << 20, 'L');
    fixture.file("left/1-first.txt", "first, new");
    // The path as the fixture returns it, since the engine compares it with the paths in the
    // request.
    engine.heldFile = fixture.file("left/2-large.bin", large);
    fixture.file("left/3-last.txt", "last, new");
    fixture.file("right/1-first.txt", "first, old");
    fixture.file("right/2-large.bin", "the old large file");
    fixture.file("right/3-last.txt", "last, old");
    QVERIFY(rig.compare());
    // Select All marks the files of the list in use, so the left grid gets the focus first.
    rig.grid(Side::Left)->setFocus();
    rig.press(Qt::Key_A, Qt::ControlModifier); // Select All
    QCOMPARE(rig.marked(Side::Left).size(), 3);

    // The dialog comes up while the copy is held inside the large file, and Cancel ends it.
    DialogDriver driver;
    QString caption, fileLine, bytesLine, statusDuring;
    bool mainWindowBlocked = false;
    driver.whenShown("dlgProgress", [&](QWidget* dialog) {
        // The object name was matched by the driver, and that name belongs to the progress dialog.
        auto* progress = static_cast<ProgressDialog*>(dialog);
        caption = progress->windowTitle();
        // On a loaded machine the dialog can come up while the first file is still copying.
        QTRY_VERIFY_WITH_TIMEOUT(engine.reachedHeld, 20000);
        // Brings the labels up to date with the held file before they are read, instead of waiting
        // for the dialog to do so in its own time.
        progress->refresh();
        fileLine = progress->lblFile->text();
        bytesLine = progress->lblBytes->text();
        statusDuring = rig.status();
        mainWindowBlocked = QApplication::activeModalWidget() == dialog;
        QTest::mouseClick(progress->cmdCancel, Qt::LeftButton);
    });
    rig.prompter.answers = answers({Answer::Yes});
    rig.press(Qt::Key_F8, Qt::ControlModifier);
    QVERIFY(driver.done());
    QVERIFY(rig.compared());
    QVERIFY(driver.missed.isEmpty());
    QCOMPARE(caption, QString("Copy"));
    QCOMPARE(fileLine, QString::fromStdString("Copying " + rig.left + "/2-large.bin"));
    // The 10 bytes are "first, new", the one finished file. The hold comes before the real engine
    // starts on the large file, so the figures do not depend on the speed of the machine.
    QCOMPARE(bytesLine, QString("10 of 134,217,747 bytes; 1 of 3 files"));
    QCOMPARE(statusDuring, QString("Copying files"));
    QVERIFY(mainWindowBlocked);
    // Proves that part of the large file had been written when the cancel came. Without this, the
    // checks below would also pass for a cancel between two files.
    QVERIFY(engine.cancelledInside);

    // What was finished stays; the large file and the one after keep their old versions,
    // and no temporary file is left.
    QCOMPARE(readFile(rig.right + "/1-first.txt"), std::string("first, new"));
    QCOMPARE(readFile(rig.right + "/2-large.bin"), std::string("the old large file"));
    QCOMPARE(readFile(rig.right + "/3-last.txt"), std::string("last, old"));
    QCOMPARE(namesIn(rig.right), QStringList({"1-first.txt", "2-large.bin", "3-last.txt"}));
    QCOMPARE(readFile(rig.left + "/2-large.bin").size(), large.size());
    // A cancelled copy is a failed one: its message, no comparison, the marks stay.
    QCOMPARE(rig.prompter.messages.back().text, std::string("Error copying files"));
    QCOMPARE(rig.status(), QString("Copying files"));
    QCOMPARE(rig.marked(Side::Left).size(), 3);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

namespace {

// Another program rewrites a file in place, as long as it was, and puts its time back: only
// the change time tells.
void editInPlaceKeepingTheTime(const std::string& path) {
    // The times are read before the write, because the write itself changes the modification time.
    struct stat st {};
    QCOMPARE(::stat(path.c_str(), &st), 0);
    // Opened without truncating or creating, so it stays the same file with the same length: "bbb"
    // becomes "XYZ", 3 bytes before and after.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QCOMPARE(::pwrite(fd, "XYZ", 3, 0), ssize_t(3));
    ::close(fd);
    // Both times go back to the nanosecond. The change time cannot be set this way; the system
    // moves it on for the write and for this call.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// F2, the new name typed into TfrmRename, Enter.
void renameByKeys(Rig& rig, const QString& from, const QString& to) {
    // For files on the left side only. It leaves the main window active, so that the next key
    // press arrives there.
    rig.pick(Side::Left, from);
    DialogDriver driver;
    driver.whenShown("frmRename", [&](QWidget*) {
        QTest::keyClicks(rig.forms.frmRename->txtNewName, to);
        QTest::keyClick(rig.forms.frmRename->txtNewName, Qt::Key_Return);
    });
    rig.press(Qt::Key_F2);
    QVERIFY(driver.done());
    QVERIFY(rig.compared());
    QVERIFY(rig.backToWindow());
}

// A directory on another volume than the fixture, where the machine has one.
std::unique_ptr<TempDir> onAnotherVolume(const TempDir& fixture) {
    struct stat here {
    }, shm{};
    // Two paths are on the same volume when their device numbers agree. Where /dev/shm does not
    // exist, is the fixture's own volume or cannot be written, the result is null and the caller
    // skips its case.
    if (::stat(fixture.path().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0)
        return nullptr;
    const char* old = std::getenv("TMPDIR");
    // A copy of the value, as the pointer from `getenv` need not hold once `setenv` has changed
    // the variable.
    const std::string kept = old != nullptr ? old : "";
    ::setenv("TMPDIR", "/dev/shm", 1);
    // TMPDIR is changed around this one line only, because it decides where the new directory is
    // made. Fixtures made later go back to the usual place.
    auto dir = std::make_unique<TempDir>();
    // An unset variable is unset again and not left as an empty one, which is a different thing to
    // a program that reads it.
    if (old != nullptr)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    return dir;
}

} // namespace

void FileOpsWindowTest::undoLeavesWhatChangedAndTakesBackTheRest() {
    // One row is one whole story: a command, what happens behind the window's back, then Ctrl+Z
    // and what must be found on both sides. An empty `leftAlone` means that Undo has nothing to
    // report.
    struct Case {
        const char* what;
        bool acrossVolumes;                  // the right side on another volume
        std::function<void(Rig&)> command;   // the user's keys
        QString item;                        // the Undo item after it
        std::function<void(Rig&)> meanwhile; // another program, before Ctrl+Z
        QStringList left, right;             // after Ctrl+Z
        QString leftAlone;                   // "right/b.txt: why", as Undo names it
        QString status;
    };
    // F8 without Ctrl copies the current file, where Ctrl+F8 copies the marked ones. F7 in `moveB`
    // differs from Ctrl+F7 in the same way.
    const auto copyB = [](Rig& rig) {
        rig.pick(Side::Left, "b.txt");
        rig.press(Qt::Key_F8);
    };
    const auto moveB = [](Rig& rig) {
        rig.pick(Side::Left, "b.txt");
        rig.press(Qt::Key_F7);
    };
    const auto nothing = [](Rig&) {};
    const QStringList both{"a.txt", "b.txt"};
    // A source that was deleted and one that was edited give the same reason. In both cases the
    // copy may be the last place that still has the old content, so Undo must not take it away.
    const QString sourceGone = kSourceGoneText, changed = kChangedSinceText;
    const Case cases[] = {
        {"an untouched copy goes to the trash",
         false,
         copyB,
         "&Undo Copy of 1 File",
         nothing,
         both,
         {},
         {},
         kUndoneText},
        {"a copy whose source was deleted since stays",
         false,
         copyB,
         "&Undo Copy of 1 File",
         [](Rig& rig) { QCOMPARE(::unlink((rig.left + "/b.txt").c_str()), 0); },
         {"a.txt"},
         {"b.txt"},
         "right/b.txt: " + sourceGone,
         kNothingUndoneText},
        {"a copy whose source was edited in place stays",
         false,
         copyB,
         "&Undo Copy of 1 File",
         [](Rig& rig) { editInPlaceKeepingTheTime(rig.left + "/b.txt"); },
         both,
         {"b.txt"},
         "right/b.txt: " + sourceGone,
         kNothingUndoneText},
        {"a copy edited in place with its time put back stays",
         false,
         copyB,
         "&Undo Copy of 1 File",
         [](Rig& rig) { editInPlaceKeepingTheTime(rig.right + "/b.txt"); },
         both,
         {"b.txt"},
         "right/b.txt: " + changed,
         kNothingUndoneText},
        {"a rename is taken back",
         false,
         [](Rig& rig) { renameByKeys(rig, "a.txt", "c.txt"); },
         "&Undo Rename",
         nothing,
         both,
         {},
         {},
         kUndoneText},
        {"a renamed file edited in place stays",
         false,
         [](Rig& rig) { renameByKeys(rig, "a.txt", "c.txt"); },
         "&Undo Rename",
         [](Rig& rig) { editInPlaceKeepingTheTime(rig.left + "/c.txt"); },
         {"b.txt", "c.txt"},
         {},
         "left/c.txt: " + changed,
         kNothingUndoneText},
        {"a move across volumes is copied back",
         true,
         moveB,
         "&Undo Move of 1 File",
         nothing,
         both,
         {},
         {},
         kUndoneText},
        {"a file moved across volumes and edited in place stays",
         true,
         moveB,
         "&Undo Move of 1 File",
         [](Rig& rig) { editInPlaceKeepingTheTime(rig.right + "/b.txt"); },
         {"a.txt"},
         {"b.txt"},
         "right/b.txt: " + changed,
         kNothingUndoneText},
    };
    const auto t1 = quillfen::test::localTime(2003, 4, 5, 6, 7, 8);
    for (const Case& c : cases) {
        // Names the case in the log, since a failed check gives only its line, and that is the
        // same for the whole table.
        qInfo("%s", c.what);
        // A new fixture and window for each case, so neither files nor an earlier operation to
        // undo carry over.
        TempDir fixture;
        Rig rig(fixture);
        fixture.file("left/a.txt", "aaa", t1);
        fixture.file("left/b.txt", "bbb", t1);
        std::unique_ptr<TempDir> other;
        if (c.acrossVolumes) {
            other = onAnotherVolume(fixture);
            if (!other) {
                qInfo("skipped: no second volume beside the fixture");
                continue;
            }
            // The expectations below are built from `rig.right`, so it has to be changed together
            // with what the window has open.
            rig.right = other->dir("right");
            rig.openBoth(rig.left, rig.right);
        }
        QVERIFY(rig.compare());
        c.command(rig);
        // The command was quiet, so a message found after Ctrl+Z comes from Undo.
        QCOMPARE(rig.prompter.messages.size(), std::size_t(0));
        QCOMPARE(rig.undoItem(), c.item);
        QVERIFY(rig.w->menuItem("Undo1")->isEnabled());
        c.meanwhile(rig);

        rig.press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(namesIn(rig.left), c.left);
        QCOMPARE(namesIn(rig.right), c.right);
        if (c.leftAlone.isEmpty()) {
            QCOMPARE(rig.prompter.messages.size(), std::size_t(0));
        } else {
            QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
            // The table uses short names because the real paths exist only at run time.
            // "right/b.txt: why" becomes the full path of the right side followed by "/b.txt:
            // why".
            QString line = c.leftAlone;
            line.replace("right/", QString::fromStdString(rig.right + "/"));
            line.replace("left/", QString::fromStdString(rig.left + "/"));
            QCOMPARE(QString::fromStdString(rig.prompter.messages[0].caption), QString("Undo"));
            QCOMPARE(QString::fromStdString(rig.prompter.messages[0].text),
                     "These files were left as they are:\n" + line);
        }
        // Checked only where the whole operation was taken back. For the move across volumes this
        // shows that b.txt kept its time through two copies, there and back.
        for (const QString& name : c.left)
            if (c.leftAlone.isEmpty())
                QCOMPARE(mtimeOf(rig.left + "/" + name.toStdString()), t1);
        QCOMPARE(rig.status(), c.status);
        // No comparison is asked for here, so the grid shows these names because Undo compared
        // again by itself.
        QCOMPARE(rig.fileNames(Side::Left), c.left);
        // One level: whatever it did, there is nothing left to take back.
        QVERIFY(!rig.w->menuItem("Undo1")->isEnabled());
        QCOMPARE(rig.undoItem(), QString("&Undo Last Operation"));
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }
}

void FileOpsWindowTest::undoOfAMoveIsCancelledInItsProgressDialog() {
    TempDir fixture;
    HeldTrash trash;
    // Only the trash is replaced; the move itself goes through the usual engine.
    Rig rig(fixture, nullptr, &trash);
    fixture.file("left/a.txt", "aaa");
    fixture.file("left/b.txt", "bbb");
    QVERIFY(rig.compare());
    rig.grid(Side::Left)->setFocus();
    rig.press(Qt::Key_A, Qt::ControlModifier);
    rig.prompter.answers = answers({Answer::Yes});
    rig.press(Qt::Key_F7, Qt::ControlModifier);
    QCOMPARE(namesIn(rig.right), QStringList({"a.txt", "b.txt"}));
    QCOMPARE(rig.undoItem(), QString("&Undo Move of 2 Files"));

    // The last file first: held inside its move back, the dialog comes up, and Cancel ends
    // the Undo with both files where the move left them.
    trash.heldFile = rig.right + "/b.txt";
    // Queued before Ctrl+Z, which stays blocked in the progress dialog until Cancel is clicked
    // there.
    DialogDriver driver;
    QString caption, fileLine, statusDuring;
    bool blocked = false;
    driver.whenShown("dlgProgress", [&](QWidget* dialog) {
        auto* progress = static_cast<ProgressDialog*>(dialog);
        progress->refresh();
        caption = progress->windowTitle();
        fileLine = progress->lblFile->text();
        statusDuring = rig.status();
        blocked = QApplication::activeModalWidget() == dialog;
        QTest::mouseClick(progress->cmdCancel, Qt::LeftButton);
    });
    rig.press(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(driver.done());
    QVERIFY(rig.compared());
    QVERIFY(driver.missed.isEmpty());
    // Shows that the dialog came from the waiter handed to the held move back.
    QVERIFY(trash.waitedWith);
    QCOMPARE(caption, QString("Undo"));
    QCOMPARE(fileLine, QString::fromStdString("Putting back " + rig.right + "/b.txt"));
    QCOMPARE(statusDuring, QString("Undoing the last operation"));
    QVERIFY(blocked);
    QCOMPARE(namesIn(rig.right), QStringList({"a.txt", "b.txt"}));
    // a.txt is not back either: the Cancel came at the first file Undo took up, and it did not go
    // on to the next.
    QCOMPARE(namesIn(rig.left), QStringList());
    QCOMPARE(rig.status(), QString(kUndoCancelledText));
    QVERIFY(rig.prompter.messages.empty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // What the Cancel stopped is still to undo, under the same name.
    QVERIFY(rig.w->menuItem("Undo1")->isEnabled());
    QCOMPARE(rig.undoItem(), QString("&Undo Move of 2 Files"));

    // With no path to match, the second Undo goes through the real trash without a hold and
    // completes what the first one left.
    trash.heldFile.clear();
    QVERIFY(rig.backToWindow());
    rig.press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(namesIn(rig.left), QStringList({"a.txt", "b.txt"}));
    QCOMPARE(namesIn(rig.right), QStringList());
    QCOMPARE(rig.status(), QString(kUndoneText));
    QVERIFY(!rig.w->menuItem("Undo1")->isEnabled());
}

void FileOpsWindowTest::theUndoItemNamesTheLastCommand() {
    TempDir fixture;
    Rig rig(fixture);
    fixture.file("left/a.txt", "aaa");
    fixture.file("left/b.txt", "bbb");
    fixture.file("left/c.txt", "ccc");
    QVERIFY(rig.compare());
    QAction* undo = rig.w->menuItem("Undo1");
    // The menu text, the status tip and the enabled state in one string, so each check covers the
    // three together. "|disabled" appears only for a disabled item.
    const auto item = [&] {
        return undo->text() + "|" + undo->statusTip() + (undo->isEnabled() ? "" : "|disabled");
    };
    QCOMPARE(item(), QString("&Undo Last Operation|Undo Last Operation|disabled"));

    rig.clickBox(Side::Left, "a.txt");
    rig.clickBox(Side::Left, "b.txt");
    rig.prompter.answers = answers({Answer::Yes});
    rig.press(Qt::Key_F8, Qt::ControlModifier);
    QCOMPARE(item(), QString("&Undo Copy of 2 Files|Undo Copy of 2 Files"));

    // A No tries nothing: the copy stays the last operation.
    rig.clickBox(Side::Left, "c.txt");
    rig.prompter.answers = answers({Answer::No});
    rig.press(Qt::Key_F8, Qt::ControlModifier);
    QCOMPARE(item(), QString("&Undo Copy of 2 Files|Undo Copy of 2 Files"));

    // One file by the plain key, so the item must change both its number and its wording, from "2
    // Files" to "1 File".
    rig.pick(Side::Left, "c.txt");
    rig.press(Qt::Key_F8);
    QCOMPARE(item(), QString("&Undo Copy of 1 File|Undo Copy of 1 File"));

    rig.pick(Side::Right, "a.txt");
    rig.press(Qt::Key_Delete);
    QCOMPARE(item(), QString("&Undo Delete of 1 File|Undo Delete of 1 File"));

    // A delete that was tried and did nothing is the last operation: Ctrl+Z does not reach
    // back to the one before it.
    rig.pick(Side::Right, "b.txt");
    // The file is removed after it was picked, so the window still lists it and the delete meets a
    // file that is gone.
    QCOMPARE(::unlink((rig.right + "/b.txt").c_str()), 0);
    rig.press(Qt::Key_Delete);
    QVERIFY(!rig.prompter.messages.empty());
    // Emptied here so that the count of 0 at the end covers the commands that follow.
    rig.prompter.messages.clear();
    QCOMPARE(item(), QString("&Undo Last Operation|Undo Last Operation|disabled"));
    rig.press(Qt::Key_Z, Qt::ControlModifier);
    // a.txt went with the first delete and b.txt was removed above. Had Ctrl+Z reached back to the
    // first delete, a.txt would be here again.
    QCOMPARE(namesIn(rig.right), QStringList({"c.txt"}));

    QVERIFY(rig.backToWindow());
    renameByKeys(rig, "a.txt", "d.txt");
    QCOMPARE(item(), QString("&Undo Rename|Undo Rename"));

    rig.pick(Side::Left, "b.txt");
    rig.press(Qt::Key_F7);
    QCOMPARE(item(), QString("&Undo Move of 1 File|Undo Move of 1 File"));

    DialogDriver driver;
    driver.whenShown("frmSynch", [&](QWidget*) {
        QTest::mouseClick(rig.forms.frmSynch->cmdOK, Qt::LeftButton);
    });
    rig.prompter.answers = answers({Answer::Yes});
    QTest::mouseClick(rig.w->cmdSynch, Qt::LeftButton);
    QVERIFY(driver.done());
    QVERIFY(rig.compared());
    QCOMPARE(rig.prompter.messages.size(), std::size_t(0));
    // By now the left side has c.txt and d.txt, the right side b.txt and c.txt. d.txt goes right
    // and b.txt goes left, which makes 2; c.txt is the same on both sides.
    QCOMPARE(item(), QString("&Undo Synchronize of 2 Files|Undo Synchronize of 2 Files"));
}

// Supplies `main` with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(FileOpsWindowTest)
#include "file_ops_window_test.moc"
