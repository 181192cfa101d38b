// Undo Last Operation over real directories, the real engine and the test's own trash:
// every file back as it was, contents and times, and what changed since left alone.
#include "fileops/undo.h"

#include "../platform/isolated_desktop.h"
#include "fileops/batch.h"
#include "fileops/synchronize.h"
#include "fixture.h"

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace quillfen::test {
namespace {

using Names = std::vector<std::string>;

// The left files get the newer time, so a synchronize run copies kOdd from left to right, as the
// copy and move do.
constexpr std::int64_t kOld = 1500000000;
constexpr std::int64_t kNew = 1600000000;
// The space and the dot end the two hex escapes, which would otherwise take in any hex digits that
// follow.
const std::string kOdd = "caf\xe9 \xff.txt"; // not UTF-8

// Sets the access and modification times alike; the change time moves to the present by itself and
// cannot be set. An ASSERT in a void helper returns from the helper alone, so after a failure here
// the calling test still goes on.
void setTime(const std::string& path, std::int64_t seconds, long nanoseconds) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Each file of a directory: its content and its modification time to the nanosecond.
using Contents = std::map<std::string, std::tuple<std::string, std::int64_t, long>>;

// lstat describes a link itself and not its target. st starts zeroed, so a failed call gives times
// of 0 and not leftover bytes. Two results are equal just when names, bytes and times all agree,
// which lets one comparison check a whole directory.
Contents contentsOf(const std::string& dir) {
    Contents c;
    for (const std::string& name : namesIn(dir)) {
        struct stat st {};
        ::lstat((dir + "/" + name).c_str(), &st);
        c[name] = {readAll(dir + "/" + name), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    }
    return c;
}

// Each entry in the trash has one info file, so the number of names is the number of files held.
// Tests compare it with trashBefore and do not assume that the trash began empty.
Names trashInfos() {
    return namesIn(dataHome() + "/Trash/info");
}

// Waits as the window does, keeping the last progress it saw.
class Watching final : public ProgressWaiter {
public:
    // The snapshot is taken after waitFinished, so last holds the final counts; taken earlier it
    // could show a copy half done.
    void wait(Progress& p) override {
        activity = p.activity();
        p.waitFinished();
        last = p.snapshot();
    }
    Activity activity = Activity::Copy;
    ProgressSnapshot last;
};

// The run methods are public because kOperations takes pointers to them from outside the class.
// Each queues its answers, carries one command through to the end and leaves what was done in
// record.
class UndoTest : public FileOpsTest {
public:
    void runCopy() {
        prompter.answers = {Answer::Yes};
        run(BatchCopy(ws, ctx, sideTarget(ws, Side::Right), true));
    }
    void runMove() {
        prompter.answers = {Answer::Yes};
        run(BatchMove(ws, ctx, sideTarget(ws, Side::Right)));
    }
    void runDelete() {
        prompter.answers = {Answer::Yes};
        run(BatchDelete(ws, ctx));
    }
    // Chooses its files itself, whatever was marked before: kOdd and n.txt go right and r.txt goes
    // left. That makes three files where the other commands handle two.
    void runSynchronize() {
        dialogs.synch = {true, kMissingAndNewer};
        prompter.answers = {Answer::Yes};
        run(SynchronizeDirs(ws, ctx, dialogs));
    }

protected:
    // The four files have different nanoseconds, so a restore that kept whole seconds alone would
    // show in contentsOf. The snapshots come last, once the files are in place; a test that mounts
    // a volume over a directory has to take its own.
    void SetUp() override {
        // The file a copy or move replaces, and one each side alone.
        setTime(left.file(kOdd, "the left one, newer"), kNew, 111);
        setTime(right.file(kOdd, "the right one"), kOld, 222333444);
        setTime(left.file("n.txt", "left only"), kNew, 5);
        setTime(right.file("r.txt", "right only"), kOld, 6);
        compare();
        ctx.keepReplaced = true;
        // The record of a command reaches the tests through this pointer, and undo() hands the
        // same object on. It has to be set before a command runs.
        view.keepInto = &record;
        leftBefore = contentsOf(left.path());
        rightBefore = contentsOf(right.path());
        trashBefore = trashInfos();
    }

    // One name exists on the right and the other does not, so a copy or move makes both a
    // replacement and a new file.
    void markLeft() {
        mark(Side::Left, kOdd);
        mark(Side::Left, "n.txt");
    }
    // Messages of the command before are dropped, so messages() then holds just what Undo said. A
    // test that cares about the earlier ones must check them first.
    void undo() {
        prompter.messages.clear();
        run(UndoLastOperation(ws, record, systemVolumeTrash()));
    }
    // An empty string means that no message was shown. One comparison with this text covers the
    // captions, the wording and the number of messages together.
    std::string messages() const {
        std::string text;
        for (const ShownMessage& m : prompter.messages)
            text += m.caption + ": " + m.text + "\n";
        return text;
    }

    OperationRecord record;
    Contents leftBefore, rightBefore;
    Names trashBefore;
};

// The command is a pointer to member, called on the running test object, so the table can be built
// before any fixture exists.
struct Operation {
    const char* name;
    void (UndoTest::*run)();
    std::size_t files;     // in its record
    std::size_t takenBack; // copies Undo puts in the trash
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// Operation. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Operation& o, std::ostream* os) {
    *os << o.name;
}

// Undoing the copy sends both copies to the trash and takes the replaced file out of it, which
// leaves 2 more entries than before. Undoing a move or delete puts the files themselves back, so
// no entry remains. Synchronize makes three copies, and all three are taken back.
const Operation kOperations[] = {
    {"copy", &UndoTest::runCopy, 2, 2},
    {"move", &UndoTest::runMove, 2, 0},
    {"delete", &UndoTest::runDelete, 2, 0},
    {"synchronize", &UndoTest::runSynchronize, 3, 3},
};

// UndoTest is already a test class, so the parameter comes in through the bare interface;
// TestWithParam would bring in a second Test base.
class UndoEach : public UndoTest, public ::testing::WithParamInterface<Operation> {};

TEST_P(UndoEach, PutsBothDirectoriesBackAsTheyWereAndComparesAgain) {
    // These marks serve copy, move and delete; synchronize sets its own in their place.
    markLeft();
    (this->*GetParam().run)();
    ASSERT_EQ(messages(), "");
    ASSERT_EQ(record.size(), GetParam().files);
    // A command that changed nothing would let the comparisons after Undo pass without proving
    // anything.
    ASSERT_NE(std::make_pair(contentsOf(left.path()), contentsOf(right.path())),
              std::make_pair(leftBefore, rightBefore));
    // Cleared so that the text checked below must come from Undo.
    ws.statusText.clear();
    undo();
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(contentsOf(left.path()), leftBefore);
    EXPECT_EQ(contentsOf(right.path()), rightBefore);
    // The restored files' info is gone with them; what Undo took back went to the trash
    // in its turn, never away for good.
    EXPECT_EQ(trashInfos().size(), trashBefore.size() + GetParam().takenBack);
    EXPECT_TRUE(record.empty()) << "one level: nothing left to undo";
    EXPECT_EQ(ws.statusText, kUndoneText);
    // Compared again: the rows are the restored files.
    EXPECT_EQ(ws.comparison.fileAt(Side::Right, rowOf(Side::Right, kOdd))->mtimeNanoseconds,
              222333444u);
    // 9 is the length of "left only". After a move or delete this row was gone from the left, so
    // it must have been listed again.
    EXPECT_EQ(ws.comparison.fileAt(Side::Left, rowOf(Side::Left, "n.txt"))->size, 9u);
}

// The name becomes part of the test's name, where GoogleTest accepts just letters, digits and
// underscores and wants each one unique.
INSTANTIATE_TEST_SUITE_P(Operations, UndoEach, ::testing::ValuesIn(kOperations),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UndoTest, WithNothingRecordedNothingHappensAndTheStatusSaysSo) {
    ws.statusText = "before";
    undo();
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(ws.statusText, kNothingToUndoText);
    EXPECT_EQ(contentsOf(right.path()), rightBefore);
}

TEST_F(UndoTest, AFileChangedSinceTheCopyIsLeftAloneAndNamedAndTheRestIsUndone) {
    markLeft();
    runCopy();
    ASSERT_EQ(record.size(), 2u);
    // Saved anew after the copy, with the copy's own time: only the identity tells.
    const std::string copied = right / kOdd;
    ASSERT_EQ(::unlink(copied.c_str()), 0);
    right.file(kOdd, "saved anew");
    setTime(copied, kNew, 111);
    // One refused file must not stop the rest: n.txt is still taken back although kOdd is not.
    undo();
    EXPECT_EQ(messages(), "Undo: These files were left as they are:\n" + copied + ": " +
                              kChangedSinceText + "\n");
    EXPECT_EQ(readAll(copied), "saved anew");
    EXPECT_EQ(namesIn(right.path()), (Names{kOdd, "r.txt"})) << "the new copy was removed";
    EXPECT_EQ(ws.statusText, kPartlyUndoneText);
    // The file it replaced is still in the trash, never lost, and the copy taken back is
    // there too.
    EXPECT_EQ(trashInfos().size(), trashBefore.size() + 2);
}

TEST_F(UndoTest, ACopyWrittenToSinceIsLeftAlone) {
    mark(Side::Left, "n.txt");
    runCopy();
    const std::string copied = right / "n.txt";
    // Adds a byte in place, so the file keeps its inode while its size goes from 9 to 10.
    const int fd = ::open(copied.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "!", 1), 1);
    ::close(fd);
    setTime(copied, kNew, 5); // the same time, another size
    undo();
    EXPECT_EQ(messages(), "Undo: These files were left as they are:\n" + copied + ": " +
                              kChangedSinceText + "\n");
    EXPECT_EQ(readAll(copied), "left only!");
}

TEST_F(UndoTest, ATrashEntryThatIsGoneOrANameTakenAgainIsNamedAndLeftAlone) {
    markLeft();
    runDelete();
    ASSERT_EQ(record.size(), 2u);
    // The entries are picked by path, so the test does not depend on their order. They are
    // references into record, which undo() can empty, so the trash path needed afterwards is
    // copied to keptInTrash first.
    const DoneFile& odd = record[0].path == left / kOdd ? record[0] : record[1];
    const DoneFile& only = record[0].path == left / kOdd ? record[1] : record[0];
    ASSERT_TRUE(odd.trashed && only.trashed);
    ASSERT_EQ(::unlink(odd.trashed->file.c_str()), 0); // the trash was emptied
    // Takes the name the delete had freed. Undo must not write over this file, so the deleted one
    // has to stay in the trash.
    left.file("n.txt", "a new file of the name");
    const std::string keptInTrash = only.trashed->file;
    undo();
    // n.txt is named before kOdd because Undo goes through the record from its end.
    EXPECT_EQ(messages(), "Undo: These files were left as they are:\n" + left / "n.txt" + ": " +
                              kOccupiedText + "\n" + left / kOdd + ": " + kTrashGoneText + "\n");
    EXPECT_EQ(readAll(left / "n.txt"), "a new file of the name");
    EXPECT_EQ(readAll(keptInTrash), "left only") << "still in the trash";
}

TEST_F(UndoTest, WithTheSettingOffNothingGoesToTheTrashAndTheReplacedFileIsNamed) {
    // The old kOdd is now overwritten with nothing kept, so Undo can just name it. n.txt replaced
    // nothing and is still taken back.
    ctx.keepReplaced = false;
    markLeft();
    runCopy();
    EXPECT_EQ(trashInfos(), trashBefore);
    undo();
    EXPECT_EQ(messages(), "Undo: These files were left as they are:\n" + right / kOdd + ": " +
                              kReplacedPlainlyText + "\n");
    EXPECT_EQ(readAll(right / kOdd), "the left one, newer");
    EXPECT_EQ(namesIn(right.path()), (Names{kOdd, "r.txt"}));
}

// Keeping never turns itself off: where the volume has no trash the user is asked once, and
// decides between a plain replacement (which Undo then names) and skipping those files.
TEST_F(UndoTest, OnAVolumeWithoutATrashTheUserChoosesAndUndoSaysWhatCannotComeBack) {
    struct Case {
        Answer answer;
        const char* rightOdd; // what the replaced name holds after the copy
        bool undoNames;       // Undo names the file it cannot restore
    };
    // Yes gives up the old content, so Undo has to name the file. No leaves that file out of the
    // copy, so it keeps its content and Undo does not mention it.
    for (const Case c : {Case{Answer::Yes, "the left one, newer", true},
                         Case{Answer::No, "the right one", false}}) {
        SCOPED_TRACE(c.answer == Answer::Yes ? "replace plainly" : "skip");
        // The body reports by its returned text: empty for success, otherwise the reason. A text
        // that begins with "SKIP:" skips the test.
        const std::string text = inChild([&]() -> std::string {
            if (std::string why = mountSmallTmpfs(right.path(), "size=1m"); !why.empty())
                return why;
            // The mount hides what SetUp wrote on the right, so kOdd is made again and the sides
            // are compared again. r.txt is not made again, which is why the last listing expects
            // just kOdd and n.txt.
            right.file(kOdd, "the right one");
            compare();
            mark(Side::Left, kOdd);
            mark(Side::Left, "n.txt");
            // The first answer is for the copy itself, the second for the question about the
            // trash. Asking once for each file would break the count of 2 below.
            prompter.answers = {Answer::Yes, c.answer};
            run(BatchCopy(ws, ctx, sideTarget(ws, Side::Right), true));
            if (prompter.questions.size() != 2 ||
                prompter.questions[1].text.find("cannot be kept in the trash (The volume has "
                                                "no trash)") == std::string::npos)
                return "not asked about the trash once";
            if (!prompter.messages.empty())
                return "the copy failed: " + messages();
            if (readAll(right / kOdd) != c.rightOdd)
                return "the replaced file holds " + readAll(right / kOdd);
            if (readAll(right / "n.txt") != "left only")
                return "the new file was not copied";
            undo();
            // Without a trash the new copy cannot be taken back either: it stays, named.
            std::string expected = "Undo: These files were left as they are:\n" + right / "n.txt" +
                                   ": could not be restored: The volume has no trash\n";
            if (c.undoNames)
                expected += right / kOdd + ": " + kReplacedPlainlyText + "\n";
            if (messages() != expected)
                return "message: " + messages();
            if (namesIn(right.path()) != (Names{kOdd, "n.txt"}))
                return "the new copy was removed for good";
            return {};
        });
        if (text.rfind("SKIP:", 0) == 0)
            GTEST_SKIP() << text;
        EXPECT_EQ(text, "");
    }
}

TEST_F(UndoTest, AMoveAcrossVolumesIsCopiedBackWithItsTime) {
    const std::string text = inChild([&]() -> std::string {
        if (std::string why = mountSmallTmpfs(left.path(), "size=1m"); !why.empty())
            return why;
        // The mounted volume starts empty, so the file is made anew and its state taken here;
        // leftBefore describes the directory now hidden under the mount.
        setTime(left.file("n.txt", "left only"), kNew, 5);
        const Contents before = contentsOf(left.path());
        compare();
        mark(Side::Left, "n.txt");
        runMove();
        if (!prompter.messages.empty() || !namesIn(left.path()).empty())
            return "the move failed: " + messages();
        // Undo's own progress hears of the copy back's bytes.
        Watching watching;
        ctx.progress = &watching;
        undo();
        // watching is local to this lambda, so ctx must not keep its address beyond it.
        ctx.progress = nullptr;
        if (!messages().empty())
            return "message: " + messages();
        // A rename cannot cross volumes, so the 9 bytes of "left only" have to be copied back, and
        // the progress must count each of them.
        if (watching.activity != Activity::Undo || watching.last.bytesDone != 9 ||
            watching.last.bytesTotal != 9 || watching.last.filesDone != 1)
            return "progress: " + std::to_string(watching.last.bytesDone) + " of " +
                   std::to_string(watching.last.bytesTotal);
        if (contentsOf(left.path()) != before)
            return "not back as it was";
        if (namesIn(right.path()) != Names{kOdd, "r.txt"})
            return "the moved file is still on the right";
        return {};
    });
    if (text.rfind("SKIP:", 0) == 0)
        GTEST_SKIP() << text;
    EXPECT_EQ(text, "");
}

// A moved file changed after the move stays where the user changed it, on one volume or
// across two: Undo names it and moves nothing.
TEST_F(UndoTest, AMovedFileChangedSinceStaysWhereItIs) {
    // apply is a plain function pointer, so the lambdas in the table capture nothing and get the
    // path as an argument.
    struct Change {
        const char* name;
        void (*apply)(const std::string& path);
    };
    // The changes get harder to notice. The first alters the size. The second keeps size,
    // modification time and inode, so the change time has to give it away. The third has even the
    // same bytes, but is another inode.
    const Change changes[] = {
        {"appended to, its time put back",
         [](const std::string& p) {
             const int fd = ::open(p.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
             EXPECT_EQ(::write(fd, "!", 1), 1);
             ::close(fd);
             setTime(p, kNew, 5);
         }},
        {"rewritten to the same size, its time put back",
         [](const std::string& p) {
             const int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC);
             // Without O_TRUNC this overwrites the first four bytes in place: "left only" becomes
             // "LEFT only", still 9 bytes.
             EXPECT_EQ(::write(fd, "LEFT", 4), 4);
             ::close(fd);
             setTime(p, kNew, 5);
         }},
        {"saved anew with its old bytes and time",
         [](const std::string& p) {
             // As editors save: a new file renamed over the name.
             const std::string saved = p + ".saved";
             // The temporary stream is closed at the end of this statement. That must happen
             // before setTime, since a later write would move the modification time again.
             std::ofstream(saved) << "left only";
             setTime(saved, kNew, 5);
             EXPECT_EQ(::rename(saved.c_str(), p.c_str()), 0);
         }},
    };
    // Within one volume a move can be a plain rename, while across two the file has to be written
    // anew, so both ways are tried with each of the three changes.
    for (const bool acrossVolumes : {false, true}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.name) + (acrossVolumes ? ", across volumes" : ""));
            const std::string text = inChild([&]() -> std::string {
                if (acrossVolumes)
                    if (std::string why = mountSmallTmpfs(left.path(), "size=1m"); !why.empty())
                        return why;
                setTime(left.file("n.txt", "left only"), kNew, 5);
                compare();
                mark(Side::Left, "n.txt");
                runMove();
                const std::string moved = right / "n.txt";
                if (!prompter.messages.empty() || readAll(moved) != "left only")
                    return "the move failed: " + messages();
                // The change time is kept in the kernel's clock ticks: a change within the
                // tick of the move itself would not show. Wait for the next tick.
                struct stat was {};
                ::stat(moved.c_str(), &was);
                // The probe lies beside the moved file, so both change times come from the same
                // file system. The first stat fails and the probe is created; it is then rewritten
                // until its change time differs from that of the moved file.
                const std::string probe = right / "tick";
                for (struct stat now{}; ::stat(probe.c_str(), &now) != 0 ||
                                        (now.st_ctim.tv_sec == was.st_ctim.tv_sec &&
                                         now.st_ctim.tv_nsec == was.st_ctim.tv_nsec);)
                    std::ofstream(probe) << "tick";
                ::unlink(probe.c_str());
                change.apply(moved);
                // Read before Undo, so that one check serves all three changes, whatever content
                // each leaves.
                const std::string changed = readAll(moved);
                undo();
                if (messages() != "Undo: These files were left as they are:\n" + moved + ": " +
                                      kChangedSinceText + "\n")
                    return "messages: " + messages();
                if (readAll(moved) != changed)
                    return "the changed file is now \"" + readAll(moved) + "\"";
                if (readAll(left / "n.txt") != "")
                    return "it was moved back";
                return {};
            });
            if (text.rfind("SKIP:", 0) == 0)
                GTEST_SKIP() << text;
            EXPECT_EQ(text, "");
        }
    }
}

// The service at its seam: records what it was asked, in order, and fails as told.
class ScriptedTrash final : public VolumeTrash {
public:
    // Each request is logged as a line of words and answered with next. The known state of the
    // file is not part of the line; restore just tells whether a current file was passed.
    PutBackResult removeCreated(const std::string& path, const KnownFile&,
                                const std::optional<CopiedFrom>&) override {
        return answer("remove " + path);
    }
    PutBackResult restore(const TrashEntry& e, const std::string& path,
                          const std::optional<KnownFile>& current) override {
        return answer("restore " + e.file + " to " + path + (current ? " over the new one" : ""));
    }
    PutBackResult moveBack(const std::string& path, const KnownFile&, const std::string& to,
                           ProgressWaiter*) override {
        // Returns before answer(), so a cancelled move is not logged in asked and does not run
        // onEach.
        if (cancelMoves)
            return {PutBack::Cancelled, {}};
        return answer("move " + path + " back to " + to);
    }
    std::vector<std::string> asked;
    PutBackResult next;
    std::function<void()> onEach; // runs as each file is asked for
    bool cancelMoves = false;     // a Cancel lands inside each move back

private:
    PutBackResult answer(std::string what) {
        // Logged before onEach runs, so a Cancel raised there falls while this file is in hand,
        // and the file still gets its result.
        asked.push_back(std::move(what));
        if (onEach)
            onEach();
        return next;
    }
};

// Makes a record entry with no real file behind it. With trashed unset, a Replaced entry stands
// for a file that was overwritten and not kept.
DoneFile done(DoneKind kind, std::string path, std::string from = {}, bool trashed = false) {
    DoneFile d;
    d.kind = kind;
    d.path = std::move(path);
    d.from = std::move(from);
    d.replaced = trashed;
    // substr(1) drops the leading slash, so /r/old becomes /t/files/r/old; an empty path would
    // throw here. d.path is read because path has been moved from.
    if (trashed)
        d.trashed = TrashEntry{"/t/files/" + d.path.substr(1), "/t/info/x.trashinfo", {}};
    return d;
}

TEST(UndoOperation, TakesTheLastFileBackFirstAndAMovedReplacementInTwoSteps) {
    ScriptedTrash trash;
    const OperationRecord record{
        done(DoneKind::Created, "/r/new"), done(DoneKind::Replaced, "/r/old", {}, true),
        done(DoneKind::Moved, "/r/m", "/l/m", true), done(DoneKind::Deleted, "/l/d", {}, true)};
    const UndoResult r = undoOperation(record, trash);
    EXPECT_EQ(r.undone, 4u);
    EXPECT_TRUE(r.leftAlone.empty());
    // The moved file goes back to /l/m first, which frees /r/m for the file it had replaced. A
    // replacing copy needs one request, since restore is told of the new file in its place. That
    // makes five requests for the four files counted in undone.
    EXPECT_EQ(trash.asked, (std::vector<std::string>{
                               "restore /t/files/l/d to /l/d",
                               "move /r/m back to /l/m",
                               "restore /t/files/r/m to /r/m",
                               "restore /t/files/r/old to /r/old over the new one",
                               "remove /r/new",
                           }));
}

TEST(UndoOperation, EachOutcomeNamesItsFileAndTheMessageListsTwentyAtMost) {
    const struct {
        PutBack outcome;
        const char* line;
    } cases[] = {
        {PutBack::Changed, "/r/f: has changed since the operation and was left as it is"},
        {PutBack::TrashGone, "/r/f: could not be restored: it is no longer in the trash"},
        {PutBack::Occupied, "/r/f: could not be restored: another file has its name now"},
        {PutBack::Missing, "/r/f: is no longer there"},
        {PutBack::Failed, "/r/f: could not be restored: Permission denied"},
    };
    for (const auto& c : cases) {
        ScriptedTrash trash;
        // The same detail goes with each outcome, but just the line for Failed shows it.
        trash.next = {c.outcome, "Permission denied"};
        const UndoResult r = undoOperation({done(DoneKind::Deleted, "/r/f", {}, true)}, trash);
        EXPECT_EQ(r.undone, 0u);
        EXPECT_EQ(r.leftAlone, std::vector<std::string>{c.line});
    }
    // A file that was to go and is gone already needs nothing.
    ScriptedTrash trash;
    // For the deleted file above, Missing meant a failure. For a created file it counts as undone,
    // because its absence is what Undo was after.
    trash.next = {PutBack::Missing, {}};
    EXPECT_EQ(undoOperation({done(DoneKind::Created, "/r/f")}, trash).undone, 1u);

    OperationRecord many;
    // Undo starts at the end, so /r/24 is listed first and twenty lines reach down to /r/5; /r/4
    // to /r/0 are the 5 in the last line. The entries have no trash entry, so they get the plain
    // replacement text although the service would answer Missing.
    for (int i = 0; i < 25; ++i)
        many.push_back(done(DoneKind::Replaced, "/r/" + std::to_string(i)));
    const std::string text = undoMessage(undoOperation(many, trash));
    // Searching backwards from position 0 can match at the very start alone, so this checks the
    // beginning of the text.
    EXPECT_EQ(text.rfind("These files were left as they are:\n/r/24: " +
                             std::string(kReplacedPlainlyText) + "\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\n/r/5: "), std::string::npos);
    EXPECT_EQ(text.find("\n/r/4: "), std::string::npos);
    EXPECT_EQ(text.substr(text.rfind('\n')), "\n... and 5 more");
}

// A Cancel stops before the next file, or inside a move back, and what it did not reach is
// left to undo next, in the record's order; the status says what happened.
TEST(UndoOperation, ACancelLeavesTheFilesNotReachedToUndoNext) {
    const OperationRecord record{done(DoneKind::Created, "/r/1"), done(DoneKind::Created, "/r/2"),
                                 done(DoneKind::Moved, "/r/3", "/l/3"),
                                 done(DoneKind::Created, "/r/4")};
    const auto paths = [](const OperationRecord& r) {
        std::vector<std::string> out;
        for (const DoneFile& d : r)
            out.push_back(d.path);
        return out;
    };
    {
        ScriptedTrash trash;
        Progress progress(Activity::Undo, 0, record.size());
        // The file in hand is still finished: /r/4 is removed and counted, and the Cancel takes
        // effect before /r/3.
        trash.onEach = [&] { progress.cancel(); }; // during the first file
        const UndoResult r = undoOperation(record, trash, &progress);
        EXPECT_EQ(trash.asked, std::vector<std::string>{"remove /r/4"});
        EXPECT_TRUE(r.cancelled);
        EXPECT_EQ(r.undone, 1u);
        EXPECT_EQ(paths(r.notReached), (std::vector<std::string>{"/r/1", "/r/2", "/r/3"}));
        EXPECT_EQ(undoStatus(r), kUndoCancelledText);
    }
    {
        ScriptedTrash trash;
        // /r/4 is removed as before, and the Cancel then lands inside the move of /r/3. That file
        // was begun but not moved, so it must appear in notReached, or the next Undo would pass it
        // by.
        trash.cancelMoves = true;
        Progress progress(Activity::Undo, 0, record.size());
        const UndoResult r = undoOperation(record, trash, &progress);
        EXPECT_TRUE(r.cancelled);
        EXPECT_TRUE(r.leftAlone.empty()) << "a file a Cancel stopped in is not left alone";
        EXPECT_EQ(paths(r.notReached), (std::vector<std::string>{"/r/1", "/r/2", "/r/3"}));
    }
    // Without a Cancel: the status says whether anything was undone.
    ScriptedTrash trash;
    // No progress is passed, so nothing can cancel. The untouched default of next counts as
    // success; with Changed for all four files the other text is due.
    EXPECT_EQ(undoStatus(undoOperation(record, trash)), kUndoneText);
    trash.next = {PutBack::Changed, {}};
    EXPECT_EQ(undoStatus(undoOperation(record, trash)), kNothingUndoneText);
}

TEST(UndoOperation, TheItemNamesTheCommandAndItsFiles) {
    // The count decides between "File" and "Files". Rename of one file shows no count, and a count
    // of 0 gives the general text without naming the command.
    EXPECT_EQ(undoItemText(UndoKind::Copy, 3), "&Undo Copy of 3 Files");
    EXPECT_EQ(undoItemText(UndoKind::Delete, 1), "&Undo Delete of 1 File");
    EXPECT_EQ(undoItemText(UndoKind::Synchronize, 4), "&Undo Synchronize of 4 Files");
    EXPECT_EQ(undoItemText(UndoKind::Rename, 1), "&Undo Rename");
    EXPECT_EQ(undoItemText(UndoKind::Move, 0), "&Undo Last Operation");
}

} // namespace
} // namespace quillfen::test
