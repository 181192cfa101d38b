// The directory lists read off the window's thread: what shows while a read is on its way,
// a read overtaken by a newer one, the highlight the user chose, failures, and a list
// closed while it reads. The subdirectory reader is the real one, held at its seam where a
// test must decide when a read ends.
#include "app/directory_list.h"
#include "app/main_form.h"
#include "support/temp_dir.h"
#include "window_rig.h"

#include <QApplication>
#include <QTest>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace quillfen;
using quillfen::test::TempDir;

namespace {

// The real reader, whose reads of the held directories wait until let go, or fail.
class HeldReader final : public SubdirectoryReader {
public:
    void hold(const std::string& dir) {
        const std::lock_guard<std::mutex> lock(mutex_);
        held_.insert(dir);
    }
    void letGo(const std::string& dir) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            held_.erase(dir);
        }
        changed_.notify_all();
    }
    void failReadsOf(const std::string& dir) {
        const std::lock_guard<std::mutex> lock(mutex_);
        failing_.insert(dir);
    }
    // Reads of `dir` that have begun, and that have ended.
    int started(const std::string& dir) {
        const std::lock_guard<std::mutex> lock(mutex_);
        return int(started_.count(dir));
    }
    int finished(const std::string& dir) {
        const std::lock_guard<std::mutex> lock(mutex_);
        return int(finished_.count(dir));
    }
    // Reads whose threads have ended: all they would hand to the window is posted by then.
    int ended(const std::string& dir) {
        const std::lock_guard<std::mutex> lock(ends_->mutex);
        return int(ends_->ended.count(dir));
    }

    std::unique_ptr<OpenedSubdirectories> open(const std::string& dir,
                                               std::error_code& err) override {
        std::unique_ptr<OpenedSubdirectories> real = systemSubdirectoryReader().open(dir, err);
        if (real == nullptr)
            return nullptr;
        return std::make_unique<Opened>(*this, dir, std::move(real));
    }

private:
    struct Opened final : OpenedSubdirectories {
        Opened(HeldReader& r, std::string d, std::unique_ptr<OpenedSubdirectories> o)
            : reader(r), dir(std::move(d)), real(std::move(o)) {}
        std::error_code read(std::vector<std::string>& names) override {
            std::unique_lock<std::mutex> lock(reader.mutex_);
            reader.started_.insert(dir);
            reader.changed_.wait(lock, [this] { return reader.held_.count(dir) == 0; });
            const bool fail = reader.failing_.count(dir) > 0;
            lock.unlock();
            const std::error_code err =
                fail ? std::make_error_code(std::errc::io_error) : real->read(names);
            lock.lock();
            reader.finished_.insert(dir);
            // Noted when the reading thread ends, after the window's callback has run.
            thread_local ThreadEnd end;
            end.ends = reader.ends_;
            end.dir = dir;
            return err;
        }
        HeldReader& reader;
        std::string dir;
        std::unique_ptr<OpenedSubdirectories> real;
    };

    struct Ends {
        std::mutex mutex;
        std::multiset<std::string> ended;
    };
    // Kept by a thread that outlives the reader.
    struct ThreadEnd {
        std::shared_ptr<Ends> ends;
        std::string dir;
        ~ThreadEnd() {
            if (ends) {
                const std::lock_guard<std::mutex> lock(ends->mutex);
                ends->ended.insert(dir);
            }
        }
    };
    std::shared_ptr<Ends> ends_ = std::make_shared<Ends>();
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> held_, failing_;
    std::multiset<std::string> started_, finished_;
};

struct Rig : test::WindowRig<> {
    Rig(const TempDir& fixture, HeldReader& reader) : WindowRig(fixture, seamsWith(reader)) {}
    static test::RigSeams seamsWith(HeldReader& reader) {
        test::RigSeams s;
        s.services.subdirectories = &reader;
        return s;
    }
    QStringList lines() const {
        QStringList out;
        for (int i = 0; i < w->Dir1->count(); ++i)
            out << w->Dir1->lineText(i);
        return out;
    }
};

} // namespace

class DirectoryListTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { desktop_ = std::make_unique<test::TestDesktop>(); }
    void theChainShowsAtOnceAndTheSubdirectoriesWhenRead();
    void aReadOvertakenByANewerOneIsDropped();
    void theHighlightTheUserMovedIsKeptAndCompared();
    void readAgainTheHighlightStaysWhileItsLineIsListed();
    void aReadThatFailsIsReported();
    void aListClosedWhileItReadsEndsCleanly();

private:
    std::unique_ptr<test::TestDesktop> desktop_;
};

void DirectoryListTest::theChainShowsAtOnceAndTheSubdirectoriesWhenRead() {
    TempDir fixture;
    const std::string a = fixture.dir("a");
    fixture.dir("a/Sub");
    fixture.dir("a/.dot");
    HeldReader reader;
    Rig rig(fixture, reader);
    QVERIFY(rig.active());
    reader.hold(a);
    rig.w->openSideDirectory(Side::Left, a);
    // Not read yet: the chain down to "a", highlighted, and the window goes on.
    QVERIFY(rig.w->Dir1->reading());
    QCOMPARE(rig.lines().last(), QString("a"));
    QCOMPARE(rig.w->Dir1->count(), rig.w->Dir1->lineOf(a) + 1);
    QCOMPARE(rig.w->Dir1->highlighted(), a);
    QCOMPARE(rig.w->workspace().side(Side::Left).highlighted, a);
    // A read that takes a while shows the busy cursor over the list, until it is shown.
    QWidget* lines = rig.w->Dir1->viewport();
    QVERIFY(!lines->testAttribute(Qt::WA_SetCursor));
    QVERIFY(QTest::qWaitFor([&] { return lines->cursor().shape() == Qt::BusyCursor; }));
    QVERIFY(rig.w->Dir1->reading());
    reader.letGo(a);
    QVERIFY(rig.listed());
    QVERIFY(!lines->testAttribute(Qt::WA_SetCursor));
    QCOMPARE(rig.lines().mid(rig.w->Dir1->lineOf(a)), QStringList({"a", "Sub", ".dot"}));
    QCOMPARE(rig.w->Dir1->highlighted(), a);
    QVERIFY(rig.prompter.messages.empty());
}

void DirectoryListTest::aReadOvertakenByANewerOneIsDropped() {
    TempDir fixture;
    const std::string slow = fixture.dir("slow"), fast = fixture.dir("fast");
    fixture.dir("slow/from-slow");
    fixture.dir("fast/from-fast");
    HeldReader reader;
    Rig rig(fixture, reader);
    QVERIFY(rig.active());
    reader.hold(slow);
    rig.w->openSideDirectory(Side::Left, slow);
    QVERIFY(QTest::qWaitFor([&] { return reader.started(slow) == 1; }));
    rig.w->openSideDirectory(Side::Left, fast); // the newer one, read first
    QVERIFY(rig.listed());
    QCOMPARE(rig.lines().last(), QString("from-fast"));
    reader.letGo(slow);
    QVERIFY(QTest::qWaitFor([&] { return reader.ended(slow) == 1; }));
    QCoreApplication::sendPostedEvents(); // what the older read handed over, if it did
    QCOMPARE(rig.lines().last(), QString("from-fast"));
    QVERIFY(!rig.lines().contains("from-slow"));
    QCOMPARE(rig.w->Dir1->directory(), fast);
    QCOMPARE(rig.w->workspace().side(Side::Left).highlighted, fast);
    QVERIFY(!rig.w->Dir1->reading());
}

void DirectoryListTest::theHighlightTheUserMovedIsKeptAndCompared() {
    TempDir fixture;
    const std::string left = fixture.dir("left"), right = fixture.dir("right");
    const std::string inner = fixture.dir("left/inner");
    fixture.file("left/outer.txt", "o");
    fixture.file("left/inner/inner.txt", "i");
    HeldReader reader;
    Rig rig(fixture, reader);
    rig.open(Side::Right, right);
    QVERIFY(rig.active());
    reader.hold(inner);
    rig.w->openSideDirectory(Side::Left, inner);
    rig.w->Dir1->setFocus();
    rig.press(Qt::Key_Up); // onto "left" while "inner" is still being read
    QCOMPARE(rig.w->Dir1->highlighted(), left);
    reader.letGo(inner);
    QVERIFY(rig.listed());
    QCOMPARE(rig.w->Dir1->highlighted(), left);
    QCOMPARE(rig.w->workspace().side(Side::Left).highlighted, left);

    // F5 while a read is on its way compares the line the user highlighted.
    reader.hold(inner);
    rig.w->openSideDirectory(Side::Left, inner);
    rig.w->Dir1->setFocus();
    rig.press(Qt::Key_Up);
    rig.press(Qt::Key_F5);
    QCOMPARE(rig.w->workspace().side(Side::Left).listedDirectory, left);
    QVERIFY(rig.rowOf(Side::Left, "outer.txt", Qt::CaseInsensitive) >= 0);
    reader.letGo(inner);
    QVERIFY(rig.listed());
    QCOMPARE(rig.w->Dir1->directory(), left);
    QCOMPARE(rig.lines().last(), QString("inner"));
    // The overtaken read of inner is done with the reader before the reader goes.
    QVERIFY(QTest::qWaitFor([&] { return reader.ended(inner) == reader.started(inner); }));
}

void DirectoryListTest::readAgainTheHighlightStaysWhileItsLineIsListed() {
    TempDir fixture;
    const std::string a = fixture.dir("a");
    const std::string keep = fixture.dir("a/keep"), gone = fixture.dir("a/gone");
    HeldReader reader;
    Rig rig(fixture, reader);
    rig.open(Side::Left, a);
    QVERIFY(rig.active());
    const struct {
        std::string highlight;
        bool remove;
        std::string after;
    } cases[] = {{keep, false, keep}, {gone, true, a}, {fixture.path(), false, fixture.path()}};
    for (const auto& c : cases) {
        DirectoryList* list = rig.w->Dir1;
        list->setCurrentIndex(list->model()->index(list->lineOf(c.highlight), 0));
        QCOMPARE(rig.w->workspace().side(Side::Left).highlighted, c.highlight);
        if (c.remove)
            QVERIFY(::rmdir(c.highlight.c_str()) == 0);
        list->listAgain();
        QVERIFY(rig.listed());
        QCOMPARE(list->highlighted(), c.after);
        QCOMPARE(rig.w->workspace().side(Side::Left).highlighted, c.after);
        QCOMPARE(list->lineOf(gone) >= 0, ::access(gone.c_str(), F_OK) == 0);
    }
}

void DirectoryListTest::aReadThatFailsIsReported() {
    TempDir fixture;
    const std::string a = fixture.dir("a");
    fixture.dir("a/sub");
    HeldReader reader;
    Rig rig(fixture, reader);
    QVERIFY(rig.active());
    reader.failReadsOf(a);
    rig.w->openSideDirectory(Side::Left, a);
    QVERIFY(rig.listed());
    QCOMPARE(rig.prompter.messages.size(), std::size_t(1));
    QCOMPARE(rig.prompter.messages[0].caption, std::string("Error"));
    QVERIFY(rig.prompter.messages[0].text.rfind("Unable to read directory " + a + "\n", 0) == 0);
    QCOMPARE(rig.lines().last(), QString("a")); // no subdirectories to pretend
    QCOMPARE(rig.w->Dir1->directory(), a);

    // One that cannot be opened is told at once, and the list stays where it was.
    rig.w->guarded([&] { rig.w->openSideDirectory(Side::Left, fixture / "missing"); });
    QCOMPARE(rig.prompter.messages.size(), std::size_t(2));
    QVERIFY(rig.prompter.messages[1].text.rfind("Unable to open directory " + fixture / "missing",
                                                0) == 0);
    QCOMPARE(rig.w->Dir1->directory(), a);
    QVERIFY(!rig.w->Dir1->reading());
}

void DirectoryListTest::aListClosedWhileItReadsEndsCleanly() {
    TempDir fixture;
    const std::string a = fixture.dir("a");
    static HeldReader reader; // outlives the reads the closed lists leave behind
    {
        Rig rig(fixture, reader);
        QVERIFY(rig.active());
        reader.hold(a);
        rig.w->openSideDirectory(Side::Left, a);
        rig.w->openSideDirectory(Side::Right, a);
        QVERIFY(rig.w->Dir1->reading());
        QVERIFY(QTest::qWaitFor([&] { return reader.started(a) == 2; }));
    } // the window closes at once, with both reads waiting
    reader.letGo(a);
    QVERIFY(QTest::qWaitFor([&] { return reader.ended(a) == 2; }));
    QCoreApplication::sendPostedEvents(); // a result of a closed list finds nobody to show it
}

QTEST_MAIN(DirectoryListTest)
#include "directory_list_test.moc"
