// quillfen --sync end to end: the real program on real directories, with a home, a trash
// and a state directory of the test's own; its plan, what it does, its exit status.
#include "fileops/last_operation.h"
#include "fileops/sync_state.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/work_and_backup.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace quillfen {
namespace {

using test::readFile;
using test::TempDir;
using Lines = std::vector<std::string>;

// Drives the built program against a throwaway Pair of directories and compares what it printed
// and what is on disk afterwards. Pair::sync starts it with home, settings, trash and state inside
// the pair's own root, while treeOf, linesOf and exists turn disk and output into comparable
// values. A deletion or a change on both sides shows only against a stored state, so tests that
// need one run the program once before they change files, as remembered does. Each test makes its
// own Pair, so nothing carries over between them. Times count from kThen, so which file is newer
// does not hang on the clock.
constexpr std::int64_t kThen = 1600000000;

// Looks at the name itself and does not follow a symbolic link, so a dangling link counts as
// existing.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Every entry under a directory, its bytes (files) and its modification time.
using Tree = std::map<std::string, std::tuple<std::string, std::int64_t, long>>;
// Keys are paths relative to the first directory, built up in `under`, such as "home/state/". The
// starting directory gets no entry of its own.
void walk(const std::string& dir, const std::string& under, Tree& out) {
    DIR* d = ::opendir(dir.c_str());
    // A directory that cannot be opened adds nothing, so a missing one looks just like an empty
    // one.
    if (d == nullptr)
        return;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = dir + "/" + name;
        struct stat st {};
        ::lstat(path.c_str(), &st);
        // The times of directories are kept too: a file made and removed again leaves no entry,
        // but it moves its directory's time. Whatever is not a regular file has "(dir)" for its
        // bytes.
        out[under + name] = {S_ISREG(st.st_mode) ? readFile(path) : "(dir)", st.st_mtim.tv_sec,
                             st.st_mtim.tv_nsec};
        // The type comes from lstat, so a link to a directory is listed but not entered, and a
        // link back up the tree cannot make this loop.
        if (S_ISDIR(st.st_mode))
            walk(path, under + name + "/", out);
    }
    ::closedir(d);
}
Tree treeOf(const std::string& dir) {
    Tree t;
    walk(dir, "", t);
    return t;
}

// The newline that ends the text adds no empty last line, and empty text gives no lines, so a
// silent run compares equal to Lines{}.
Lines linesOf(const std::string& text) {
    Lines out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// A pair of directories with a home of their own: its trash, its settings, its state.
struct Pair {
    // home/state/quillfen is left out on purpose of this list: the dry run test checks that the
    // directory is absent until a real run makes it.
    Pair() {
        for (const char* d : {"left", "right", "home", "home/data", "home/config", "home/state"})
            root.dir(d);
    }
    std::string left() const { return root / "left"; }
    std::string right() const { return root / "right"; }
    // Built from root, not from stateHome, so it does not follow a test that points stateHome
    // elsewhere.
    std::string stateDir() const { return root / "home/state/quillfen"; }
    void file(const std::string& where, const std::string& text, std::int64_t t = kThen) const {
        root.file(where, text, t);
    }
    // The two directories go after the test's own arguments, so a path given in `args` becomes a
    // third directory in front of them.
    test::ProgramRun sync(std::vector<std::string> args) const {
        args.push_back(left());
        args.push_back(right());
        return test::runProgram(QUILLFEN_BINARY, args,
                                {"LANG=C.UTF-8", "TZ=UTC", "PATH=/usr/bin:/bin",
                                 "HOME=" + root / "home", "XDG_DATA_HOME=" + root / "home/data",
                                 "XDG_CONFIG_HOME=" + root / "home/config",
                                 "XDG_STATE_HOME=" + stateHome});
    }
    // Must stay declared before stateHome, whose initialiser uses it; members are initialised in
    // the order of their declaration.
    TempDir root;
    std::string stateHome = root / "home/state";
};

// Alike on both sides and remembered, then: b.txt deleted on the left, c.txt changed on both
// sides, a.txt newer on the left, n.txt new on the right.
void remembered(const Pair& p) {
    // Only the left side is written here; the run below copies the three files to the right and
    // stores the state that later changes are measured against.
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        p.file(std::string("left/") + name, std::string("first ") + name);
    ASSERT_EQ(p.sync({"--sync", "both"}).status, 0);
    ::unlink((p.left() + "/b.txt").c_str());
    // The right's edit is 100 seconds later than the left's, so a conflict that was settled by
    // time would show as a lost left edit.
    p.file("left/c.txt", "left edit", kThen + 100);
    p.file("right/c.txt", "the right's edit", kThen + 200);
    p.file("left/a.txt", "newer on the left", kThen + 300);
    p.file("right/n.txt", "new on the right", kThen + 400);
}

TEST(SyncCommand, EachChoicePlansAndDoesItsShare) {
    const std::string copyA = "copy left→right  a.txt  newer on the left";
    const std::string deleteB =
        "delete right  b.txt  deleted on the left since the last synchronisation";
    const std::string conflictC =
        "conflict  c.txt  changed on both sides since the last synchronisation";
    const std::string copyN = "copy right→left  n.txt  only on the right";
    // Status 1 goes with a conflict in the plan. "missing" does not take up c.txt at all and ends
    // with 0; "newer" leaves b.txt and n.txt on the right alone, so the two sides still differ
    // after it.
    const struct {
        const char* choice;
        Lines plan;
        int status;
        Lines left, right; // the files each side holds after the run
    } cases[] = {
        {"both",
         {copyA, deleteB, conflictC, copyN},
         1,
         {"a.txt", "c.txt", "n.txt"},
         {"a.txt", "c.txt", "n.txt"}},
        {"missing", {deleteB, copyN}, 0, {"a.txt", "c.txt", "n.txt"}, {"a.txt", "c.txt", "n.txt"}},
        {"newer", {copyA, conflictC}, 1, {"a.txt", "c.txt"}, {"a.txt", "b.txt", "c.txt", "n.txt"}},
    };
    for (const auto& c : cases) {
        // A new pair for each choice, because the real run below uses up the differences that the
        // next choice has to find.
        Pair p;
        remembered(p);
        // The dry run comes first, while there is still something to plan, and must give the
        // status the real run will give. It passes the choice as a separate argument and the real
        // run attaches it with "=", so both spellings are covered.
        const test::ProgramRun dry = p.sync({"--sync", c.choice, "--dry-run"});
        EXPECT_EQ(dry.status, c.status) << c.choice << dry.err;
        EXPECT_EQ(linesOf(dry.out), c.plan) << c.choice;

        const test::ProgramRun run = p.sync({"--sync=" + std::string(c.choice)});
        EXPECT_EQ(run.status, c.status) << c.choice << run.err;
        // A real run prints what it did, not what it planned: for "both" that is three of the four
        // lines, with the conflict going to standard error instead.
        Lines done;
        for (const std::string& line : c.plan)
            if (!line.starts_with("conflict"))
                done.push_back(line);
        EXPECT_EQ(linesOf(run.out), done) << c.choice;
        const bool conflict = c.status == 1;
        EXPECT_EQ(run.err, conflict ? "quillfen: c.txt: left as it is: changed on both sides since "
                                      "the last synchronisation\n"
                                    : "")
            << c.choice;
        // The tree is a map, so the names come out sorted and can be compared with the lists in
        // the table whatever order the directory is read in.
        Lines left, right;
        for (const auto& [name, facts] : treeOf(p.left()))
            left.push_back(name);
        for (const auto& [name, facts] : treeOf(p.right()))
            right.push_back(name);
        EXPECT_EQ(left, c.left) << c.choice;
        EXPECT_EQ(right, c.right) << c.choice;
        EXPECT_EQ(readFile(p.left() + "/c.txt"), "left edit") << c.choice;
        EXPECT_EQ(readFile(p.right() + "/c.txt"), "the right's edit") << c.choice;
        // Done is done: the next run of the same choice has only the conflict left.
        const test::ProgramRun again = p.sync({"--sync", c.choice, "--dry-run"});
        EXPECT_EQ(linesOf(again.out), conflict ? Lines{conflictC} : Lines{}) << c.choice;
    }
}

TEST(SyncCommand, ADryRunChangesNothingNotEvenTheState) {
    for (const bool withState : {false, true}) {
        Pair p;
        if (withState)
            remembered(p);
        else
            p.file("left/only.txt", "only on the left");
        // Taken from the root, so the trash, the settings and the state are compared along with
        // the two sides.
        const Tree before = treeOf(p.root.path());
        const test::ProgramRun dry = p.sync({"--sync", "both", "--dry-run"});
        // Makes sure there was something to do; otherwise an unchanged tree would prove nothing.
        EXPECT_FALSE(dry.out.empty());
        EXPECT_EQ(treeOf(p.root.path()), before) << withState;
        EXPECT_EQ(exists(p.stateDir()), withState);
    }
}

TEST(SyncCommand, ANameThatIsNotUtf8IsPrintedEscapedAndKeptByItsBytes) {
    Pair p;
    // Byte E9 followed by 01 is not valid UTF-8, 01 is a control character, and the backslash is
    // the escape character itself. In the output the first two become \xE9 and \x01, the backslash
    // is doubled and the space stays.
    const std::string odd = "caf\xe9\x01 \\.txt";
    p.file("left/" + odd, "odd");
    const test::ProgramRun first = p.sync({"--sync", "both"});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "copy left→right  caf\\xE9\\x01 \\\\.txt  only on the left\n");
    EXPECT_EQ(readFile(p.right() + "/" + odd), "odd");
    ::unlink((p.right() + "/" + odd).c_str());
    // The plan is a deletion only if the state holds the name byte for byte; under an altered name
    // the file would count as new on the left and be copied back.
    const test::ProgramRun dry = p.sync({"--sync", "both", "--dry-run"});
    EXPECT_EQ(dry.out, "delete left  caf\\xE9\\x01 \\\\.txt  deleted on the right since the last "
                       "synchronisation\n");
    EXPECT_EQ(p.sync({"--sync", "both"}).status, 0);
    EXPECT_FALSE(exists(p.left() + "/" + odd));
    EXPECT_EQ(readFile(p.root / ("home/data/Trash/files/" + odd)), "odd");
}

TEST(SyncCommand, ReplacedFilesGoToTheTrashAsTheSettingSays) {
    for (const bool keep : {true, false}) {
        Pair p;
        p.file("left/a.txt", "newer", kThen + 10);
        p.file("right/a.txt", "older");
        // With `keep` true no settings file is written, so that round checks the default.
        if (!keep)
            p.file("home/config/Velmora.ini", "[General]\nKeepReplacedFilesInTrash=0\n");
        const test::ProgramRun r = p.sync({"--sync", "newer"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readFile(p.right() + "/a.txt"), "newer");
        EXPECT_EQ(exists(p.root / "home/data/Trash/files/a.txt"), keep);
    }
}

TEST(SyncCommand, AFileThatFailsIsNamedAndTriedAgain) {
    Pair p;
    p.file("left/x.txt", "x");
    p.root.dir("right/x.txt"); // a directory holds the name
    // Sorts after x.txt, so its copy shows that the run goes on past the failure.
    p.file("left/y.txt", "y");
    const test::ProgramRun r = p.sync({"--sync", "both"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "copy left→right  y.txt  only on the left\n");
    const Lines err = linesOf(r.err);
    ASSERT_EQ(err.size(), 1u) << r.err;
    EXPECT_EQ(err[0], "quillfen: " + p.right() + "/x.txt: Is a directory");
    // x.txt must still be a copy: had the failed file been remembered as present on both sides,
    // its absence on the right would read as a deletion. y.txt is done and gone from the plan.
    const test::ProgramRun dry = p.sync({"--sync", "both", "--dry-run"});
    EXPECT_EQ(dry.out, "copy left→right  x.txt  only on the left\n");
}

TEST(SyncCommand, TroubleIsStatusTwoWithItsReason) {
    Pair p;
    p.file("left/a.txt", "a");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--sync", "all"}, "unknown --sync choice 'all' (use missing, newer or both)"},
        {{"--dry-run", "--csv", "-"}, "--dry-run needs --sync"},
        {{"--sync", "both", "--filter", "1"}, "--filter needs --csv or --pdf"},
        {{"--sync", "both", "--csv", "-"}, "give --sync alone"},
        {{"--sync", "both", "--sync", "newer"}, "option --sync given twice"},
        {{"--sync", "both", "/nonexistent/quillfen-test"}, "--sync needs two directories"},
    };
    for (const auto& c : cases) {
        const test::ProgramRun r = p.sync(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Run directly, since Pair::sync would add the two directories that do exist.
    const test::ProgramRun gone = test::runProgram(
        QUILLFEN_BINARY, {"--sync", "both", p.left(), p.root / "missing"},
        {"HOME=" + p.root / "home", "XDG_STATE_HOME=" + p.stateHome, "PATH=/usr/bin:/bin"});
    EXPECT_EQ(gone.status, 2);
}

TEST(SyncCommand, AStateThatCannotBeStoredIsTrouble) {
    Pair p;
    p.file("left/a.txt", "a");
    p.file("blocker", "a file where the state directory would be");
    // A regular file stands where a directory is needed, so nothing can be created beneath it.
    p.stateHome = p.root / "blocker";
    const test::ProgramRun r = p.sync({"--sync", "both"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("The state of this synchronisation could not be remembered: " +
                         p.root / "blocker/quillfen/"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(readFile(p.right() + "/a.txt"), "a") << "the files are synchronised all the same";
}

TEST(SyncCommand, ADamagedStateIsReportedAndTheDirectoriesAloneDecide) {
    Pair p;
    p.file("left/a.txt", "a");
    ASSERT_EQ(p.sync({"--sync", "both"}).status, 0);
    // The state file's name depends on the pair of directories, so it is looked up by its prefix.
    DIR* d = ::opendir(p.stateDir().c_str());
    std::string name;
    while (const dirent* e = ::readdir(d))
        if (std::string(e->d_name).starts_with("sync-"))
            name = e->d_name;
    ::closedir(d);
    ASSERT_FALSE(name.empty());
    // Opening truncates the file, leaving a first line with nothing after it. The temporary stream
    // closes at the end of the statement, so the bytes are on disk before the next run.
    std::ofstream(p.stateDir() + "/" + name, std::ios::binary)
        << "quillfen synchronisation state 1\n";
    ::unlink((p.right() + "/a.txt").c_str());
    const test::ProgramRun r = p.sync({"--sync", "both", "--dry-run"});
    EXPECT_EQ(r.status, 0);
    // With a readable state the missing right file would mean "delete left"; without one the file
    // is copied back.
    EXPECT_EQ(r.out, "copy left→right  a.txt  only on the left\n");
    EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
}

// What a run did is kept as the last operation, for the next window's Undo; a run that did
// nothing, and a dry run, leave the last one as it was.
TEST(SyncCommand, ARunThatDidSomethingIsKeptForUndoAndOneThatDidNothingLeavesTheLastOne) {
    Pair p;
    // A newline and a byte that is not UTF-8 in one name: the record has to give both back
    // unchanged.
    const std::string odd = "caf\xe9\nnew.txt";
    p.file("left/" + odd, "new");
    p.file("right/r.txt", "right");
    const std::string record = p.stateDir() + "/last-operation";
    ASSERT_EQ(p.sync({"--sync", "missing"}).status, 0);
    const std::string kept = readFile(record);
    std::string why;
    const std::optional<LastOperation> op = decodeLastOperation(kept, why);
    ASSERT_TRUE(op) << why;
    EXPECT_EQ(op->kind, UndoKind::Synchronize);
    // Two copies, one each way, in the order of their names: "caf" comes before "r.txt".
    ASSERT_EQ(op->done.size(), 2u);
    EXPECT_EQ(op->done[0].kind, DoneKind::Created);
    EXPECT_EQ(op->done[0].path, p.right() + "/" + odd);
    ASSERT_TRUE(op->done[0].source);
    EXPECT_EQ(op->done[0].source->path, p.left() + "/" + odd);
    EXPECT_EQ(op->done[1].path, p.left() + "/r.txt");
    ASSERT_TRUE(op->stateUndo);
    EXPECT_EQ(op->stateUndo->name, stateFileName(p.left(), p.right()));
    EXPECT_FALSE(op->stateUndo->before) << "the first run of the pair";
    EXPECT_EQ(op->stateUndo->written, readFile(p.stateDir() + "/" + op->stateUndo->name));

    EXPECT_EQ(p.sync({"--sync", "both"}).status, 0); // nothing to do
    // Gives the dry run something to plan, so that the record is not left alone merely for want of
    // work.
    p.file("left/later.txt", "later");
    EXPECT_EQ(p.sync({"--sync", "both", "--dry-run"}).status, 0);
    EXPECT_EQ(readFile(record), kept);
}

TEST(SyncCommand, ARecordThatCannotBeKeptIsTroubleAndTheFilesAreSynchronisedAllTheSame) {
    Pair p;
    p.file("left/a.txt", "a");
    p.root.dir("home/state/quillfen");
    // The state directory itself stays usable, so it is the record that fails here and not the
    // state, as the message below tells.
    p.root.dir("home/state/quillfen/last-operation"); // no file can take its name
    const test::ProgramRun r = p.sync({"--sync", "both"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("quillfen: what this run did cannot be kept for Undo: " + p.stateDir() +
                         "/last-operation: "),
              std::string::npos)
        << r.err;
    EXPECT_EQ(readFile(p.right() + "/a.txt"), "a");
}

} // namespace
} // namespace quillfen
