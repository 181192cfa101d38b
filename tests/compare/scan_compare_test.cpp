// Reading directories from disk and the whole comparison run.
#include "compare/compare.h"
#include "compare/pairing.h"
#include "compare/scan.h"
#include "platform/user_error.h"
#include "support/child_process.h"
#include "support/compared_dirs.h"
#include "support/temp_dir.h"
#include "support/whole_reads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <dirent.h>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {
namespace {

using test::localTime;
using test::ScopedTimeZone;
using test::ScriptedPrompter;
using test::TempDir;

// Sorts the copied names as bytes, so expected lists can be written down without knowing the order
// the directory gave them in. Upper case comes before lower case: "D.TXT" stands ahead of "a.txt",
// and names starting with byte 0xff come last.
std::vector<std::string> namesOf(const SideListing& l) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < l.size(); ++i)
        names.emplace_back(l.name(i));
    std::sort(names.begin(), names.end());
    return names;
}

// Looks for the exact bytes of the name, with no case folding, and gives null when the listing
// does not hold it. The pointer comes from the listing's own entry, so the listing has to outlive
// it. Callers that dereference the result at once rely on an earlier check that the name is there.
const FileEntry* find(const SideListing& l, std::string_view name) {
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l.name(i) == name)
            return &l.entry(i);
    return nullptr;
}

TEST(ScanDirectory, ListsFilesAndLinksToFilesOnly) {
    // Set before the time stamps are made and before systemTimeZone() is asked, so that the times
    // given to the files and the DOS times expected back are read in one zone, whatever the
    // machine is set to.
    ScopedTimeZone tz("UTC");
    TempDir d;
    const std::int64_t t = localTime(2003, 4, 5, 6, 7, 8);
    d.file("plain.txt", "12345", t);
    // The target has its own size and date, unlike those of the other files and of the link. The
    // 300 bytes and the year 2010 found later under "tofile" can therefore only have come through
    // the link.
    d.file("target.bin", std::string(300, 'x'), localTime(2010, 1, 1, 0, 0, 0));
    d.link("tofile", "target.bin");
    d.dir("subdir");
    d.link("todir", "subdir");
    d.link("dangling", "nowhere");
    d.fifo("pipe");
    d.file("\xff\xfe-not-utf8", "ab", t);
    const ScanResult r =
        ScanDirectory(systemDirectoryReader(), d.path(), FileSpecMatcher("*.*"), systemTimeZone());
    ASSERT_FALSE(r.error);
    // "dangling" and "tofile" have no dot and are listed all the same: "*.*" matches names without
    // an extension too. The subdirectory, the link to it and the pipe drop out because of their
    // kind, not their names.
    EXPECT_EQ(namesOf(r.listing), (std::vector<std::string>{"dangling", "plain.txt", "target.bin",
                                                            "tofile", "\xff\xfe-not-utf8"}));
    // A link to a file shows its target's size and time.
    const FileEntry* link = find(r.listing, "tofile");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->size, 300u);
    EXPECT_EQ(link->dosTime, packDos({2010, 1, 1, 0, 0, 0}));
    EXPECT_EQ(find(r.listing, "plain.txt")->dosTime, packDos({2003, 4, 5, 6, 7, 8}));
    EXPECT_EQ(find(r.listing, "\xff\xfe-not-utf8")->size, 2u);
    // A dangling link is listed with the link's own facts.
    EXPECT_EQ(find(r.listing, "dangling")->size, std::string("nowhere").size());
}

// 5 << 30 is 5,368,709,120, which is more than 32 bits hold (4,294,967,296). A size cut to 32 bits
// anywhere on the way from the disk to the cell text would come out as 1,073,741,824. The file is
// sparse, so the test does not need 5 GiB of disk.
TEST(ScanDirectory, SparseFileOfFiveGibibytesKeepsItsSize) {
    TempDir d;
    d.sparse("big.img", 5ULL << 30, 1000000000);
    const ScanResult r =
        ScanDirectory(systemDirectoryReader(), d.path(), FileSpecMatcher("*"), systemTimeZone());
    ASSERT_EQ(r.listing.size(), 1u);
    EXPECT_EQ(r.listing.entry(0).size, 5368709120ULL);
    EXPECT_EQ(fileCellText("big.img", r.listing.entry(0), Side::Left, colSize, DisplayFormats{}),
              "5,368,709,120");
    EXPECT_EQ(fileCellText("big.img", r.listing.entry(0), Side::Left, colSizeRaw, DisplayFormats{}),
              "5368709120");
}

TEST(ScanDirectory, EachFileOnceHoweverManyItemsMatch) {
    TempDir d;
    d.file("a.txt");
    d.file("b.doc");
    d.file("c.bak");
    d.file("D.TXT");
    // "a.txt" matches all three items of this specification and must still be counted once. The
    // items are separated by a comma with or without a space after it, and both spellings have to
    // be understood.
    const ScanResult r = ScanDirectory(systemDirectoryReader(), d.path(),
                                       FileSpecMatcher("*.*, *.txt,*.TXT"), systemTimeZone());
    EXPECT_EQ(r.listing.size(), 4u);
    const ScanResult some = ScanDirectory(systemDirectoryReader(), d.path(),
                                          FileSpecMatcher("*.txt, *.bak"), systemTimeZone());
    // "D.TXT" is found through "*.txt", so matching ignores letter case. "b.doc" fits neither item
    // and stays out.
    EXPECT_EQ(namesOf(some.listing), (std::vector<std::string>{"D.TXT", "a.txt", "c.bak"}));
}

// A reader that fails at its seam: one directory cannot be read.
class FailingReader : public test::WholeReadsOnly {
public:
    explicit FailingReader(std::string bad) : bad_(std::move(bad)) {}
    std::error_code list(const std::string& dir, const std::function<bool(std::string_view)>& w,
                         const std::function<void(const DirectoryEntry&)>& f) override {
        // The real listing runs first, so the caller's callback has already received entries when
        // the error comes back. That is the hard case for a scan: it has to throw away what it
        // collected, not merely cope with having nothing. Directories are compared by their text,
        // so the test must pass the same path it puts in the workspace.
        if (dir == bad_) {
            systemDirectoryReader().list(dir, w, f); // some entries, then the failure
            return std::make_error_code(std::errc::io_error);
        }
        return systemDirectoryReader().list(dir, w, f);
    }
    // Identity is answered truthfully even for the directory that fails to list. The check before
    // a read therefore passes, and the failure appears in the reading itself.
    std::error_code identify(const std::string& dir, FileIdentity& out) override {
        return systemDirectoryReader().identify(dir, out);
    }

private:
    std::string bad_;
};

using Sides = test::TwoDirs;

// Fills in the highlighted directories and nothing else. A run takes its directories from there;
// the open and listed directories and the histories are set when a comparison is applied, which is
// what lets the tests below tell a finished run from a refused one.
Workspace workspaceOn(const std::string& left, const std::string& right) {
    Workspace ws;
    ws.side(Side::Left).highlighted = left;
    ws.side(Side::Right).highlighted = right;
    return ws;
}

// Joins what the name column shows on the two sides. A side without a file gives empty text, so
// "a|" is a file on the left alone and "|" is the single placeholder row of an empty comparison.
std::vector<std::string> rowTexts(const Workspace& ws) {
    std::vector<std::string> rows;
    for (std::size_t r = 0; r < ws.comparison.rows.size(); ++r)
        rows.push_back(cellText(ws.comparison, Side::Left, r, colName, ws.formats) + "|" +
                       cellText(ws.comparison, Side::Right, r, colName, ws.formats));
    return rows;
}

TEST(CompareDirectories, ReadsPairsCountsAndRecords) {
    Sides s;
    TempDir other;
    s.root.file("left/a.txt", "1");
    s.root.file("left/B.TXT", "22");
    s.root.file("left/c.txt", "333");
    s.root.file("right/b.txt", "4444");
    s.root.file("right/d.txt", "55555");
    Workspace ws = workspaceOn(s.left, s.right);
    // An empty specification is turned into "*.*" in the request. The workspace itself takes over
    // that text when the result is applied, which is checked further down.
    ws.fileSpec = "";
    // The active side, three rows and a mark are planted as old state. The read must leave them
    // alone and applying must replace them: the active side goes back to the left and the four new
    // rows carry no mark.
    ws.activeSide = Side::Right;
    ws.comparison.rows.assign(3, ComparisonRow{});
    ws.comparison.rows[0].mark = {true, true};
    // Step by step, as the window runs it: the read leaves the workspace as it was.
    const CompareRequest request = compareRequest(ws);
    EXPECT_EQ(request.fileSpec, "*.*");
    EXPECT_EQ(checkDirectories(request, systemDirectoryReader()).outcome, CompareOutcome::Compared);
    startReading(ws, request);
    EXPECT_EQ(ws.statusText, "Reading directories");
    // The result is held apart from the workspace until applyComparison() moves it in. The
    // expectations between the two calls pin this down: old rows, old mark, empty history, no
    // listed directory.
    ComparisonRead read = readDirectories(request, systemDirectoryReader());
    EXPECT_EQ(ws.comparison.rows.size(), 3u);
    EXPECT_TRUE(ws.comparison.rows[0].mark.left());
    EXPECT_TRUE(ws.side(Side::Left).dirHistory.empty());
    EXPECT_TRUE(ws.side(Side::Right).listedDirectory.empty());
    EXPECT_EQ(ws.activeSide, Side::Right);
    EXPECT_TRUE(readMessages(read).empty());
    applyComparison(ws, std::move(read));
    ScriptedPrompter prompter;
    EXPECT_EQ(rowTexts(ws),
              (std::vector<std::string>{"a.txt|", "B.TXT|b.txt", "c.txt|", "|d.txt"}));
    for (const auto& row : ws.comparison.rows)
        EXPECT_EQ(row.mark, (PerSide<bool>{false, false}));
    EXPECT_EQ(ws.fileSpec, "*.*");
    EXPECT_EQ(ws.fileSpecHistory, (std::vector<std::string>{"*.*"}));
    EXPECT_EQ(ws.side(Side::Left).dirHistory, (std::vector<std::string>{s.left}));
    EXPECT_EQ(ws.side(Side::Right).openDirectory, s.right);
    EXPECT_EQ(ws.side(Side::Right).listedDirectory, s.right);
    // The left files hold 1 + 2 + 3 = 6 bytes, the right ones 4 + 5 = 9. Different totals and
    // counts on the two sides would show up if the panels were swapped.
    EXPECT_EQ(ws.panelText(Side::Left), " 3 files; 6 bytes;  Selected: 0 files; 0 bytes");
    EXPECT_EQ(ws.panelText(Side::Right), " 2 files; 9 bytes;  Selected: 0 files; 0 bytes");
    EXPECT_EQ(ws.activeSide, Side::Left);
    EXPECT_TRUE(ws.statusText.empty());
    EXPECT_TRUE(prompter.messages.empty());

    // The filter applies to a fresh read; files changed meanwhile are seen as they are now.
    s.root.file("right/c.txt", "333");
    ws.filter = DisplayFilter::MatchingNames;
    // The whole run in one call, with the same directories as before. "c.txt" now has a partner,
    // and the filter hides "a.txt" and "d.txt", which stand alone. The left history stays at one
    // item because a directory compared again is not entered twice.
    CompareDirectories(ws, systemDirectoryReader(), prompter);
    EXPECT_EQ(rowTexts(ws), (std::vector<std::string>{"B.TXT|b.txt", "c.txt|c.txt"}));
    EXPECT_EQ(ws.side(Side::Left).dirHistory.size(), 1u);

    // No file matches: one blank row each side, the histories still grow.
    ws.filter = DisplayFilter::AllFiles;
    ws.fileSpec = "*.none";
    ws.side(Side::Left).highlighted = other.path();
    CompareDirectories(ws, systemDirectoryReader(), prompter);
    EXPECT_EQ(rowTexts(ws), (std::vector<std::string>{"|"}));
    EXPECT_EQ(ws.panelText(Side::Right), " 0 files; 0 bytes;  Selected: 0 files; 0 bytes");
    // The histories hold the newest item first: the directory and the specification of this run
    // stand ahead of those of the earlier ones. A run that matches no file still counts as a run.
    EXPECT_EQ(ws.side(Side::Left).dirHistory, (std::vector<std::string>{other.path(), s.left}));
    EXPECT_EQ(ws.fileSpecHistory, (std::vector<std::string>{"*.none", "*.*"}));
    EXPECT_EQ(ws.listedFileSpec, "*.none");
}

TEST(CompareDirectories, RefusesOneDirectoryOnBothSides) {
    Sides s;
    s.root.file("left/a", "1");
    s.root.link("alias", s.left);
    const struct {
        std::string left, right;
    } cases[] = {
        {s.left, s.left},           // the same text
        {s.left, s.root / "alias"}, // a link to it: the same directory by identity
        {s.root / "alias", s.left},
    };
    for (const auto& c : cases) {
        Workspace ws = workspaceOn(s.left, s.right);
        ScriptedPrompter prompter;
        // A good comparison comes first, so that there are rows, a history and an open directory
        // for the refused run to leave untouched. It also has to be silent, since exactly one
        // message is expected at the end.
        CompareDirectories(ws, systemDirectoryReader(), prompter);
        ws.side(Side::Left).highlighted = c.left;
        ws.side(Side::Right).highlighted = c.right;
        // The check is called by itself and then again inside the whole run. By itself it returns
        // the refusal as a value and shows nothing; the run is what passes it to the prompter.
        const CompareCheck check = checkDirectories(compareRequest(ws), systemDirectoryReader());
        EXPECT_EQ(check.outcome, CompareOutcome::SameDirectory);
        EXPECT_EQ(check.refusal, (Message{"Error", kSameDirectoryText, MessageIcon::Warning}));
        EXPECT_EQ(CompareDirectories(ws, systemDirectoryReader(), prompter),
                  CompareOutcome::SameDirectory);
        EXPECT_TRUE(ws.statusText.empty()) << "no read began";
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].caption, "Error");
        EXPECT_EQ(prompter.messages[0].text, "You cannot select the same directory on both sides");
        EXPECT_EQ(prompter.messages[0].icon, MessageIcon::Warning);
        // The previous comparison and the histories stand.
        EXPECT_EQ(rowTexts(ws), (std::vector<std::string>{"a|"}));
        EXPECT_EQ(ws.side(Side::Left).dirHistory.size(), 1u);
        EXPECT_EQ(ws.side(Side::Left).openDirectory, s.left);
    }
}

TEST(CompareDirectories, MissingDirectoryChangesNothing) {
    Sides s;
    s.root.file("left/a", "1");
    s.root.file("plainfile", "x");
    Workspace ws = workspaceOn(s.left, s.right);
    ScriptedPrompter prompter;
    CompareDirectories(ws, systemDirectoryReader(), prompter);
    // Two ways of not being a directory: a path that does not exist and a path that names a plain
    // file. Both are tried on the same workspace, so the second pass also shows that the first one
    // left it usable.
    for (const std::string& bad : {s.root / "gone", s.root / "plainfile"}) {
        ws.side(Side::Right).highlighted = bad;
        const CompareCheck check = checkDirectories(compareRequest(ws), systemDirectoryReader());
        EXPECT_EQ(check.outcome, CompareOutcome::CannotOpen);
        ASSERT_TRUE(check.refusal);
        EXPECT_EQ(check.refusal->caption, "Error");
        EXPECT_EQ(check.refusal->icon, MessageIcon::Stop);
        // rfind() with position 0 tests for a beginning. The line after the path gives the
        // system's reason, which differs between the two paths, so its wording is left out of the
        // comparison.
        EXPECT_EQ(check.refusal->text.rfind("Unable to open directory " + bad + "\n", 0), 0u)
            << check.refusal->text;
        // Unlike two equal directories, which end in a message and an outcome, a directory that
        // cannot be opened leaves the run as a UserError. A caller has to be ready for both.
        try {
            CompareDirectories(ws, systemDirectoryReader(), prompter);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const UserError& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
        EXPECT_EQ(rowTexts(ws), (std::vector<std::string>{"a|"}));
        EXPECT_EQ(ws.side(Side::Right).openDirectory, s.right);
        EXPECT_EQ(ws.side(Side::Right).dirHistory.size(), 1u);
    }
}

// A reader that throws part way, as running out of memory does.
class ThrowingReader : public FailingReader {
public:
    using FailingReader::FailingReader;
    std::error_code list(const std::string& dir, const std::function<bool(std::string_view)>& w,
                         const std::function<void(const DirectoryEntry&)>& f) override {
        // The base class has passed on the entries of the directory by the time it reports its
        // error, so the exception strikes with part of the listing already collected. Other
        // directories are listed as usual and return no error.
        if (FailingReader::list(dir, w, f))
            throw std::bad_alloc();
        return {};
    }
};

TEST(CompareDirectories, ARunThatThrowsKeepsTheRowsWithTheDirectoriesTheyCameFrom) {
    Sides s;
    const std::string moved = s.root.dir("moved");
    s.root.file("left/a", "1");
    s.root.file("moved/b", "2");
    Workspace ws = workspaceOn(s.left, s.right);
    ScriptedPrompter prompter;
    CompareDirectories(ws, systemDirectoryReader(), prompter);
    // The user highlights another directory and the next run fails in it: the file commands
    // must still join the shown names to the directory they were listed in.
    for (const Side side : kBothSides) {
        const std::string before = ws.side(side).listedDirectory;
        ws.side(side).highlighted = moved;
        // "moved" holds a file "b", so this specification would give different rows if the run
        // went through. The old specification, rows and directories that remain are therefore
        // proof that nothing of the failed run was applied.
        ws.fileSpec = "b";
        ThrowingReader reader(moved);
        EXPECT_THROW(CompareDirectories(ws, reader, prompter), std::bad_alloc);
        EXPECT_EQ(ws.listedFileSpec, "*.*") << "the rows were read with it";
        EXPECT_EQ(rowTexts(ws), (std::vector<std::string>{"a|"}));
        EXPECT_EQ(ws.side(side).listedDirectory, before);
        EXPECT_EQ(ws.side(side).openDirectory, before);
        // Put back so that the next pass fails on the other side alone. Without this both sides
        // would point at "moved", and the run would be refused as one directory on both sides
        // before the reader could throw.
        ws.side(side).highlighted = before;
    }
}

TEST(CompareDirectories, UnreadableDirectoryShowsNoFilesAndSaysWhy) {
    Sides s;
    s.root.file("left/a", "1");
    s.root.file("right/a", "1");
    s.root.file("right/b", "1");
    FailingReader reader(s.right);
    Workspace ws = workspaceOn(s.left, s.right);
    ScriptedPrompter prompter;
    // The read hands its message back with the rows; the whole run shows it once applied.
    const ComparisonRead read = readDirectories(compareRequest(ws), reader);
    EXPECT_FALSE(unreadableMessage(read, Side::Left));
    EXPECT_EQ(readMessages(read), std::vector<Message>{*unreadableMessage(read, Side::Right)});
    // A side that cannot be read does not stop the comparison. The outcome is still Compared, the
    // other side is shown, and the directory enters the history; the unreadable flag and the
    // message are what tell it from an empty directory.
    EXPECT_EQ(CompareDirectories(ws, reader, prompter), CompareOutcome::Compared);
    EXPECT_TRUE(ws.side(Side::Right).unreadable);
    EXPECT_FALSE(ws.side(Side::Left).unreadable);
    EXPECT_EQ(rowTexts(ws), (std::vector<std::string>{"a|"})); // no partial listing
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Error");
    EXPECT_EQ(prompter.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(prompter.messages[0].text, "Unable to read directory " + s.right + "\n" +
                                             std::make_error_code(std::errc::io_error).message());
    EXPECT_EQ(ws.side(Side::Right).dirHistory, (std::vector<std::string>{s.right}));
}

// A directory another user may read but not search (mode 444): its names can be read,
// their facts cannot. That is no empty directory: the side is empty and the message
// says why. Large enough, the facts are fetched on other threads too, over more batches
// than are kept in flight.
TEST(CompareDirectories, ADirectoryReadableButNotSearchableIsReportedUnreadable) {
    for (const int files : {1, 2500, 12000}) {
        Sides s;
        s.root.file("left/a.txt", "1");
        for (int i = 0; i < files; ++i)
            s.root.file("right/" + std::to_string(i) + ".txt", "1");
        // The parent directory must be open to the other user. Otherwise that user could reach
        // neither side, and the test would fail on the wrong directory. The mode of the right side
        // is changed only after its files have been created, since creating them needs search
        // permission.
        ASSERT_EQ(::chmod(s.root.path().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(s.right.c_str(), 0444), 0);
        // The change of user is confined to a child process, and the outcome comes back as text:
        // empty when all went well, otherwise what went wrong. Text beginning with "SKIP:" means
        // the user could not be changed here and skips the test, including the sizes not yet
        // tried.
        const std::string failure = test::inChild([&]() -> std::string {
            if (std::string why = test::becomeOtherUser(); !why.empty())
                return why;
            Workspace ws = workspaceOn(s.left, s.right);
            ScriptedPrompter prompter;
            if (CompareDirectories(ws, systemDirectoryReader(), prompter) !=
                CompareOutcome::Compared)
                return "not compared";
            const std::string want = "Unable to read directory " + s.right + "\n" +
                                     std::make_error_code(std::errc::permission_denied).message();
            if (prompter.messages.size() != 1 || prompter.messages[0].text != want)
                return "messages: " + std::to_string(prompter.messages.size()) + " " +
                       (prompter.messages.empty() ? "" : prompter.messages[0].text);
            if (rowTexts(ws) != std::vector<std::string>{"a.txt|"})
                return "rows: " + std::to_string(rowTexts(ws).size());
            if (ws.side(Side::Right).totals.fileCount != 0)
                return "right side not empty";
            return {};
        });
        if (failure.rfind("SKIP:", 0) == 0)
            GTEST_SKIP() << failure;
        EXPECT_EQ(failure, "") << files << " files";
    }
}

// A link whose target the user may not reach is no unreadable directory: it is listed
// with its own facts.
TEST(ScanDirectory, ALinkIntoADirectoryTheUserMayNotSearchIsListed) {
    TempDir d;
    d.dir("closed");
    d.file("closed/secret", "s");
    d.file("plain", "p");
    d.link("into-closed", "closed/secret");
    ASSERT_EQ(::chmod(d.path().c_str(), 0755), 0);
    // The other user may list the outer directory but not pass through "closed". Following the
    // link therefore fails, while the link itself can still be examined. That is the difference
    // from the test above, where not even a name's own facts can be had.
    ASSERT_EQ(::chmod((d / "closed").c_str(), 0700), 0);
    const std::string failure = test::inChild([&]() -> std::string {
        if (std::string why = test::becomeOtherUser(); !why.empty())
            return why;
        const ScanResult r = ScanDirectory(systemDirectoryReader(), d.path(), FileSpecMatcher("*"),
                                           systemTimeZone());
        if (r.error)
            return "error: " + r.error.message();
        if (namesOf(r.listing) != std::vector<std::string>{"into-closed", "plain"})
            return "names: " + std::to_string(r.listing.size());
        return {};
    });
    if (failure.rfind("SKIP:", 0) == 0)
        GTEST_SKIP() << failure;
    EXPECT_EQ(failure, "");
}

// The byte 0xe9 followed by a dot is not valid UTF-8. The names still pair because ASCII letters
// are matched without regard to case and other bytes as they are. The cell text must return the
// same bytes, with nothing replaced.
TEST(CompareDirectories, NamesThatAreNotUtf8AreListedAndPaired) {
    Sides s;
    s.root.file("left/caf\xe9.txt", "1");
    s.root.file("right/CAF\xe9.TXT", "1");
    Workspace ws = workspaceOn(s.left, s.right);
    ScriptedPrompter prompter;
    CompareDirectories(ws, systemDirectoryReader(), prompter);
    ASSERT_EQ(ws.comparison.rows.size(), 1u);
    EXPECT_EQ(ws.comparison.nameAt(Side::Left, 0), "caf\xe9.txt");
    EXPECT_EQ(ws.comparison.nameAt(Side::Right, 0), "CAF\xe9.TXT");
    EXPECT_EQ(cellText(ws.comparison, Side::Left, 0, colName, ws.formats), "caf\xe9.txt");
}

} // namespace
} // namespace quillfen

namespace quillfen {
namespace {

// Past the reader's batch size a second thread stats entries: every file must still be
// listed once with its own facts, and a large comparison must pair as a small one does.
TEST(ScanDirectory, LargeDirectoriesListEveryFileOnceWithItsOwnFacts) {
    test::TempDir left, right;
    constexpr int kFiles = 3000;
    for (int i = 0; i < kFiles; ++i) {
        // Long shared beginnings and case variants stress the key sort.
        const std::string name = "a-long-shared-beginning-" + std::to_string(i) + ".dat";
        left.file(name, std::string(std::size_t(i % 17), 'x'), 1000000000 + i);
        // Every second name gets a partner on the right, which makes 1500 pairs. Multiples of four
        // use the match key as the name, so those pairs are found across letter case, while the
        // others are equal byte for byte.
        if (i % 2 == 0)
            right.file(i % 4 == 0 ? matchKey(name) : name, std::string(std::size_t(i % 17), 'y'),
                       1000000000 + i);
    }
    // Four names with one key and no partner on the right. They make four rows of their own, which
    // is where the + 4 in the counts below comes from.
    for (const char* dup : {"Case", "CASE", "case", "cAsE"})
        left.file(dup);
    const ScanResult r =
        ScanDirectory(systemDirectoryReader(), left.path(), FileSpecMatcher("*"), systemTimeZone());
    ASSERT_FALSE(r.error);
    ASSERT_EQ(r.listing.size(), std::size_t(kFiles + 4));
    const auto names = namesOf(r.listing);
    // In the sorted list a name delivered twice would stand next to itself, so finding no equal
    // neighbours proves that there are no duplicates.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    for (std::size_t i = 0; i < r.listing.size(); ++i) {
        const std::string n(r.listing.name(i));
        if (n.rfind("a-long", 0) != 0)
            continue;
        // The shared beginning is 24 characters long, and stoi() stops at the dot:
        // "a-long-shared-beginning-35.dat" gives 35, hence a size of 35 % 17 = 1 byte. Size and
        // time are worked out from the name, so facts attached to the wrong file are noticed.
        const int k = std::stoi(n.substr(24));
        EXPECT_EQ(r.listing.entry(i).size, std::uint64_t(k % 17)) << n;
        EXPECT_EQ(r.listing.entry(i).dosTime, toDosDateTime(1000000000 + k, systemTimeZone())) << n;
    }

    Workspace ws;
    ws.side(Side::Left).highlighted = left.path();
    ws.side(Side::Right).highlighted = right.path();
    test::ScriptedPrompter prompter;
    CompareDirectories(ws, systemDirectoryReader(), prompter);
    const Comparison& c = ws.comparison;
    ASSERT_EQ(c.rows.size(), std::size_t(kFiles + 4));
    std::size_t paired = 0;
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        if (row > 0) {
            const auto key = [&](std::size_t at) {
                return matchKey(c.nameAt(c.hasFile(Side::Left, at) ? Side::Left : Side::Right, at));
            };
            // Less or equal, not strictly less: the four spellings of "case" follow one another
            // with the same key.
            EXPECT_LE(key(row - 1), key(row));
        }
        if (c.hasFile(Side::Left, row) && c.hasFile(Side::Right, row)) {
            ++paired;
            EXPECT_EQ(matchKey(c.nameAt(Side::Left, row)), matchKey(c.nameAt(Side::Right, row)));
        }
    }
    EXPECT_EQ(paired, std::size_t(kFiles / 2));
    EXPECT_EQ(ws.side(Side::Left).totals.fileCount, std::uint64_t(kFiles + 4));
}

// A reorder into key order holds most of a listing twice for a moment: the two sides of a
// read take turns at it, each turn alone and on the threads of both, while their sorts may
// run side by side. Each reorder here waits a while for the other side to come in beside it
// with its sort or its reorder, which it must not.
TEST(ReadBothSides, EachSideReordersItsListingAlone) {
    test::TempDir left, right;
    left.file("a.txt", "a");
    right.file("A.TXT", "b");
    CompareRequest request;
    request.directories = {left.path(), right.path()};
    request.fileSpec = "*.*";
    request.timeZone = systemTimeZone();
    request.usableCpus = 8;
    const FileSpecMatcher matcher(request.fileSpec, request.exclusions);
    std::mutex mutex;
    std::condition_variable changed;
    int inTurns = 0, besideAReorder = 0;
    std::vector<unsigned> sortThreads, reorderThreads;
    const ComparisonRead read = readBothSides(request, [&](Side s, SortTurns& turns) {
        // The real read takes its turns from the same object, so the probes below queue together
        // with the actual sorts and reorders of both sides.
        ScanResult scan = readSideWhole(systemDirectoryReader(), request.directories[s], matcher,
                                        request, &turns);
        turns.sorting([&](unsigned threads) {
            const std::lock_guard lock(mutex);
            ++inTurns;
            sortThreads.push_back(threads);
            changed.notify_all();
            --inTurns;
        });
        turns.reordering([&](unsigned threads) {
            std::unique_lock lock(mutex);
            ++inTurns;
            reorderThreads.push_back(threads);
            // Waiting releases the mutex, so a second reorder could enter if the turns allowed it.
            // It would raise the count to 2, find the condition true at once and record 1 as the
            // number beside it. When the turns hold, the wait runs out after 200 ms; that is the
            // passing case, not an error.
            changed.wait_for(lock, std::chrono::milliseconds(200), [&] { return inTurns > 1; });
            besideAReorder = std::max(besideAReorder, inTurns - 1);
            --inTurns;
        });
        return scan;
    });
    EXPECT_EQ(besideAReorder, 0);
    EXPECT_EQ(sortThreads, std::vector<unsigned>(2, defaultSortThreads(8)));
    // A reorder has the machine to itself, so it is given the threads of both sides, twice what
    // one sort gets. Two values in each list show that both sides took both kinds of turn.
    EXPECT_EQ(reorderThreads, std::vector<unsigned>(2, 2 * defaultSortThreads(8)));
    ASSERT_EQ(read.comparison.rows.size(), std::size_t(1));
    EXPECT_EQ(read.comparison.nameAt(Side::Left, 0), "a.txt");
    EXPECT_EQ(read.comparison.nameAt(Side::Right, 0), "A.TXT");
}

// More batches than the reader keeps in flight, with subdirectories and a name gone
// between readdir and stat: the reader hands on every file in readdir order, each with
// its own facts, and skips the rest.
TEST(DirectoryReader, ManyBatchesArriveInReaddirOrderWithTheirOwnFacts) {
    TempDir d;
    constexpr int kFiles = 12000;
    for (int i = 0; i < kFiles; ++i)
        d.file("f" + std::to_string(i), std::string(std::size_t(i % 13), 'x'), 1000000000 + i);
    for (int i = 0; i < 5; ++i)
        d.dir("sub" + std::to_string(i));
    std::vector<std::string> expected; // readdir order, files only
    {
        // Reads the order straight from the system, to compare with what the reader delivers. The
        // first letter is enough to leave out the subdirectories, "." and "..", since the files
        // alone begin with "f".
        DIR* dir = ::opendir(d.path().c_str());
        ASSERT_NE(dir, nullptr);
        while (const dirent* e = ::readdir(dir))
            if (e->d_name[0] == 'f')
                expected.emplace_back(e->d_name);
        ::closedir(dir);
    }
    ASSERT_EQ(expected.size(), std::size_t(kFiles));
    const std::string gone = expected[kFiles / 2];
    std::vector<std::string> seen;
    bool factsRight = true;
    const std::error_code err = systemDirectoryReader().list(
        d.path(),
        [&](std::string_view name) {
            // The name filter runs between reading a name and fetching its facts, so deleting the
            // file here makes the later lookup fail. It still returns true, which leaves the
            // reader to discover the loss itself and go on without an error.
            if (name == gone) // removed after its name was read
                ::unlink((d / gone).c_str());
            return true;
        },
        [&](const DirectoryEntry& e) {
            if (e.kind == EntryKind::Directory)
                return;
            seen.emplace_back(e.name);
            const int k = std::stoi(std::string(e.name.substr(1)));
            // Collected in one flag so that a mistake does not print thousands of failures. File
            // f27, for example, must have 27 % 13 = 1 byte and a time of 1000000027.
            factsRight = factsRight && e.size == std::uint64_t(k % 13) &&
                         e.mtimeSeconds == 1000000000 + k && e.kind == EntryKind::RegularFile;
        });
    ASSERT_FALSE(err) << err.message();
    expected.erase(std::find(expected.begin(), expected.end(), gone));
    // Compared inside EXPECT_TRUE so that a failure prints the two counts and not both lists of
    // almost 12000 names.
    EXPECT_TRUE(seen == expected) << seen.size() << " of " << expected.size();
    EXPECT_TRUE(factsRight);
}

TEST(SideListing, ReorderMovesNamesWithTheirEntries) {
    SideListing l;
    const std::vector<std::string> names = {"ccc", "a", "", "bb", "\xff\xfe"};
    for (std::size_t i = 0; i < names.size(); ++i)
        l.add({names[i], i, 0, i + 100, 0100644, kNoDosDate});
    // Each number is the old place of the entry that moves to this position: the first is 3, so
    // "bb" comes to the front. An empty name and bytes outside UTF-8 are among the names, so that
    // neither length nor content can upset the move.
    l.reorder({3, 0, 4, 2, 1});
    const std::vector<std::size_t> want = {3, 0, 4, 2, 1};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(l.name(i), names[want[i]]);
        EXPECT_EQ(l.entry(i).size, want[i]);
        EXPECT_EQ(l.entry(i).inode, want[i] + 100);
    }
}

TEST(SideListing, ReorderRefusesWhatIsNoPermutationAndChangesNothing) {
    SideListing l;
    for (const char* n : {"a", "b", "c"})
        l.add({n, 1, 0, 0, 0100644, kNoDosDate});
    // Three ways to be no permutation of 0 to 2: too short, an index used twice so that 2 is lost,
    // and an index past the end. The order must be checked before the first entry moves, or the
    // listing would be left half changed.
    const std::vector<std::vector<std::uint32_t>> refused = {{0, 1}, {0, 0, 1}, {0, 1, 3}};
    for (const auto& order : refused) {
        EXPECT_THROW(l.reorder(order), std::invalid_argument);
        EXPECT_EQ(l.name(0), "a");
        EXPECT_EQ(l.name(2), "c");
    }
}

// Large enough to be split over threads: the pieces must meet exactly, names and dates.
TEST(SideListing, ThreadsReorderAndDateALargeListingAsOneThreadDoes) {
    ScopedTimeZone tz("Europe/Berlin");
    const TimeZone zone = systemTimeZone();
    // Not a multiple of four, so the pieces of four threads cannot all be the same size. The names
    // vary in length as well, which keeps equal counts of entries from meaning equal counts of
    // name bytes.
    constexpr std::uint32_t kFiles = 300007;
    SideListing serial;
    std::vector<std::uint32_t> order(kFiles);
    for (std::uint32_t i = 0; i < kFiles; ++i) {
        const std::string name = "f" + std::string(i % 23, 'x') + std::to_string(i);
        // The inode records the original place, so after the reorder position i must show
        // order[i]. Steps of 977 seconds spread the times over more than nine years, across many
        // changes between summer and winter time.
        serial.add({name, i, 0, i, 0100644, kNoDosDate, 1600000000 + std::int64_t(i) * 977});
        order[i] = std::uint32_t((std::uint64_t(i) * 7919) % kFiles); // a permutation
    }
    SideListing parallel = serial;
    serial.fillDosTimes(zone, 1);
    parallel.fillDosTimes(zone, 4);
    serial.reorder(order, 1);
    parallel.reorder(order, 4);
    ASSERT_EQ(parallel.size(), serial.size());
    for (std::uint32_t i = 0; i < kFiles; ++i) {
        ASSERT_EQ(parallel.name(i), serial.name(i)) << i;
        ASSERT_EQ(parallel.entry(i).inode, order[i]) << i;
        ASSERT_EQ(parallel.entry(i).dosTime, serial.entry(i).dosTime) << i;
        // Agreement with the serial result would not reveal a mistake the two share, so the dates
        // are also held against the C library's own conversion.
        ASSERT_EQ(parallel.entry(i).dosTime,
                  test::libcDosDateTime(1600000000 + std::int64_t(order[i]) * 977))
            << i;
    }
}

// Copies share their entries and names: a copy dated, reordered or spliced on several
// threads changes only itself, the other copies keep what they held; the names a splice
// put apart and the shared ones come out of a reorder as one.
TEST(SideListing, AChangedCopyLeavesTheOthersAsTheyWere) {
    const TimeZone zone = timeZoneFor(std::string("CET-1CEST,M3.5.0,M10.5.0/3"));
    constexpr std::uint32_t kFiles = 200003;
    SideListing base;
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < kFiles; ++i) {
        names.push_back("n" + std::string(i % 7, 'y') + std::to_string(i));
        base.add({names.back(), i, 0, i, 0100644, kNoDosDate, 1600000000 + std::int64_t(i)});
    }
    std::vector<std::uint32_t> reversed(kFiles);
    for (std::uint32_t i = 0; i < kFiles; ++i)
        reversed[i] = kFiles - 1 - i;
    const std::vector<std::size_t> removed = {0, 5, kFiles - 1};
    // Positions refer to the listing before the splice. "added-3" goes in front of the old entry
    // 3, and a position equal to the size appends at the end. Their inodes begin at kFiles, beyond
    // those in use, so that an inode still identifies one name.
    const std::vector<std::pair<std::size_t, FileFacts>> added = {
        {3, FileFacts{"added-3", 7, 0, kFiles, 0100644, kNoDosDate, 1}},
        {kFiles, FileFacts{"added-end", 8, 0, kFiles + 1, 0100644, kNoDosDate, 2}}};
    // The inodes, each the entry's name, that a splice then leaves.
    std::vector<std::uint64_t> spliced;
    // Works out the expected result independently of splice(): 1, 2, added-3, 3, 4, 6 and so on,
    // ending with added-end. Three entries go and two come, which leaves kFiles - 1.
    for (std::uint32_t i = 0; i < kFiles; ++i) {
        if (i == 3)
            spliced.push_back(kFiles);
        if (i != 0 && i != 5 && i != kFiles - 1)
            spliced.push_back(i);
    }
    spliced.push_back(kFiles + 1);
    const auto nameOf = [&](std::uint64_t inode) {
        return inode == kFiles       ? std::string("added-3")
               : inode == kFiles + 1 ? std::string("added-end")
                                     : names[inode];
    };
    const struct {
        const char* what;
        std::function<void(SideListing&)> change;
        // Left empty where the changed copy itself is not examined; those cases check just that
        // the other copies stay as they were.
        std::vector<std::uint64_t> inodes; // what the changed copy then holds
    } cases[] = {
        {"dated", [&](SideListing& l) { l.fillDosTimes(zone, 4); }, {}},
        {"reordered", [&](SideListing& l) { l.reorder(reversed, 4); }, {}},
        {"spliced", [&](SideListing& l) { l.splice(removed, added, 4); }, spliced},
        {"spliced, then reordered",
         [&](SideListing& l) {
             l.splice(removed, added, 4);
             // Sized from the listing after the splice, since its length has changed and reorder()
             // refuses an order of any other length.
             std::vector<std::uint32_t> back(l.size());
             for (std::size_t i = 0; i < back.size(); ++i)
                 back[i] = std::uint32_t(back.size() - 1 - i);
             l.reorder(back, 4);
         },
         std::vector<std::uint64_t>(spliced.rbegin(), spliced.rend())},
    };
    for (const auto& c : cases) {
        // Two untouched holders are watched: a copy made before the change and the listing it was
        // copied from. Since base is used again for the next case, damage done by one change would
        // carry on into the later ones.
        const SideListing kept = base;
        SideListing changed = base;
        c.change(changed);
        for (const SideListing* l : {&kept, static_cast<const SideListing*>(&base)}) {
            ASSERT_EQ(l->size(), kFiles) << c.what;
            for (std::uint32_t i = 0; i < kFiles; ++i) {
                ASSERT_EQ(l->name(i), names[i]) << c.what << " " << i;
                ASSERT_EQ(l->entry(i).inode, i) << c.what << " " << i;
                ASSERT_EQ(l->entry(i).dosTime, kNoDosDate) << c.what << " " << i;
            }
        }
        if (c.inodes.empty())
            continue;
        ASSERT_EQ(changed.size(), c.inodes.size()) << c.what;
        for (std::size_t i = 0; i < c.inodes.size(); ++i) {
            ASSERT_EQ(changed.entry(i).inode, c.inodes[i]) << c.what << " " << i;
            ASSERT_EQ(changed.name(i), nameOf(c.inodes[i])) << c.what << " " << i;
        }
    }
}

} // namespace
} // namespace quillfen
