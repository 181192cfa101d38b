// The CSV report's bytes, and writing it so that a failure loses nothing.
#include "compare/compare.h"
#include "platform/directory_reader.h"
#include "platform/file_writer.h"
#include "reports/csv_report.h"
#include "support/child_process.h"
#include "support/compared_dirs.h"
#include "support/work_and_backup.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <signal.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillfen {
namespace {

using test::localTime;
using test::ScopedTimeZone;
using test::ScriptedPrompter;
using test::TempDir;

// Holds the CSV report to exact bytes and the file writer to keeping the old file when it fails. A
// report test builds two directories, compares them into a Workspace and lets writeCsvReport hand
// the text piece by piece to a sink, which here joins the pieces. The writer tests replace files,
// links, pipes and devices, then look at content, mode, owner and leftovers. The later tests join
// the two through writeFileReplacingFrom, which gives a producer its sink: formatting with several
// workers must yield the serial bytes, and a failure midway must leave the earlier report.
Workspace compared(const std::string& left, const std::string& right, const std::string& fileSpec,
                   DisplayFilter filter = DisplayFilter::AllFiles) {
    Workspace ws;
    ws.fileSpec = fileSpec;
    ws.filter = filter;
    ScriptedPrompter prompter;
    test::compareDirectories(ws, left, right, prompter);
    return ws;
}

using WorkAndBackup = test::WorkAndBackup;

// The report's bytes as the window and the command line write them: piece by piece.
std::string csvReport(const Workspace& ws, const std::string& today) {
    std::string report;
    // A piece is only a view, so it is copied before the sink returns.
    writeCsvReport(ws, today, [&](std::string_view piece) { report += piece; });
    return report;
}

TEST(CsvReport, WorkAndBackupByteForByte) {
    WorkAndBackup ex;
    const Workspace ws = compared(ex.left, ex.right, "*.*");
    EXPECT_EQ(csvReport(ws, "06/19/98"), ex.expected("06/19/98"));
    EXPECT_TRUE(anyRowDiffers(ws.comparison));
}

TEST(CsvReport, FilterNamedAndOnlyItsRowsWritten) {
    WorkAndBackup ex;
    const Workspace ws = compared(ex.left, ex.right, "*.*", DisplayFilter::RightNewer);
    const std::string csv = csvReport(ws, "06/19/98");
    // The first line ends at the first CR LF and holds the heading.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "File Specs: *.*,,Filter: Right Side Newer,,06/19/98");
    // The totals count the rows that passed the filter: one file of 4096 bytes on each side. The Y
    // in the last of the thirteen fields marks the right side as newer.
    EXPECT_NE(
        csv.find("\r\n\r\nData.dat,4096,06/01/98,9:00:00am,,Data.dat,4096,06/02/98,"
                 "9:00:00am,,,,Y\r\n\r\nFiles:,1,,,,Files:,1\r\nBytes:,4096,,,,Bytes:,4096\r\n"),
        std::string::npos)
        << csv;
}

// The heading names what decided the rows: not what was typed since, nor what a
// comparison that failed was asked to read.
TEST(CsvReport, TheHeadingNamesWhatTheRowsWereReadWith) {
    WorkAndBackup ex;
    const auto heading = [](const Workspace& ws) {
        const std::string csv = csvReport(ws, "06/19/98");
        return csv.substr(0, csv.find("\r\n"));
    };
    const struct {
        const char* name;
        // Runs after a successful comparison, so a case shows whether a later change reaches the
        // heading.
        std::function<void(Workspace&)> change;
        const char* heading;
    } cases[] = {
        {"as compared", [](Workspace&) {}, "File Specs: *.*,,Filter: All Files,,06/19/98"},
        {"exclusions typed after the comparison", [](Workspace& ws) { ws.exclusions = "*.doc"; },
         "File Specs: *.*,,Filter: All Files,,06/19/98"},
        {"a comparison that failed after new exclusions, a new filter and new wildcard items",
         [&](Workspace& ws) {
             ws.exclusions = "*.doc";
             ws.filter = DisplayFilter::LeftNewer;
             ws.fileSpec = "*.txt";
             // Nothing creates this directory, so the comparison throws after the new inputs are
             // already in the workspace. The heading must still name the earlier ones, because the
             // rows are still theirs.
             ws.side(Side::Left).highlighted = ex.root / "gone";
             ScriptedPrompter p;
             EXPECT_THROW(CompareDirectories(ws, systemDirectoryReader(), p), std::exception);
         },
         "File Specs: *.*,,Filter: All Files,,06/19/98"},
        {"exclusions that decided the rows",
         [](Workspace& ws) {
             // Here the comparison runs again and succeeds, so the exclusions now belong to the
             // rows and appear in the heading.
             ws.exclusions = "*.doc";
             ScriptedPrompter p;
             CompareDirectories(ws, systemDirectoryReader(), p);
         },
         "File Specs: *.*,Exclude: *.doc,Filter: All Files,,06/19/98"},
        {"a tolerance other than exact decides the Newer marks",
         [](Workspace& ws) { ws.comparison.tolerance = TimeTolerance::HourShifts; },
         "File Specs: *.*,,Filter: All Files,Time Tolerance: Ignore Exact Hour Shifts,06/19/98"},
    };
    for (const auto& c : cases) {
        // A new workspace for each case keeps one change from leaking into the next.
        Workspace ws = compared(ex.left, ex.right, "*.*");
        c.change(ws);
        EXPECT_EQ(heading(ws), c.heading) << c.name;
    }
}

TEST(CsvReport, EmptyListingWritesOneLineOfTwelveCommas) {
    TempDir a, b;
    const Workspace ws = compared(a.path(), b.path(), "*.*");
    const std::string csv = csvReport(ws, "01/01/00");
    // Twelve commas are thirteen empty fields, the width of an ordinary row, so the listing keeps
    // one line even when there is nothing to list.
    EXPECT_NE(
        csv.find("\r\n\r\n,,,,,,,,,,,,\r\n\r\nFiles:,0,,,,Files:,0\r\nBytes:,0,,,,Bytes:,0\r\n"),
        std::string::npos)
        << csv;
    EXPECT_FALSE(anyRowDiffers(ws.comparison));
}

TEST(CsvReport, FieldsWithCommasQuotesOrLineBreaksAreQuoted) {
    // A comma, a quote, an LF or a lone CR makes a field quoted, and inner quotes are doubled. A
    // semicolon, a byte outside ASCII and an empty field change nothing.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"plain", "plain"},
                 {"a,b", "\"a,b\""},
                 {"say \"hi\"", "\"say \"\"hi\"\"\""},
                 {"two\nlines", "\"two\nlines\""},
                 {"cr\r", "\"cr\r\""},
                 {"", ""},
                 {"\xff;semi", "\xff;semi"}};
    for (const auto& c : cases)
        EXPECT_EQ(csvField(c.in), c.out);

    // Set before the files are made, since their times are computed from local time and printed as
    // local time.
    ScopedTimeZone tz("UTC");
    TempDir root;
    const std::string l = root.dir("l,eft");
    const std::string r = root.dir("right");
    root.file("l,eft/a,b.txt", "x", localTime(2000, 1, 2, 3, 4, 6), 0444);
    root.file("l,eft/.q\"uote", "yy", localTime(2000, 1, 2, 3, 4, 6));
    const Workspace ws = compared(l, r, "*.txt,.*");
    const std::string csv = csvReport(ws, "01/02/00");
    // The quotes go round the whole cell, label included, because the comma inside the file
    // specification would otherwise split it.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "\"File Specs: *.txt,.*\",,Filter: All Files,,01/02/00");
    EXPECT_NE(csv.find("\r\n\"" + l + "\",,,,," + r + ",,,,,Size"), std::string::npos);
    // The leading dot shows as h in the fifth field, and the read-only mode 0444 of the other file
    // as r. Neither has a partner, so the fields of the right side stay empty.
    EXPECT_NE(csv.find("\r\n\".q\"\"uote\",2,01/02/00,3:04:06am,h,,,,,,,,\r\n"), std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\r\n\"a,b.txt\",1,01/02/00,3:04:06am,r,,,,,,,,\r\n"), std::string::npos);
}

TEST(CsvReport, NamesAsListed) {
    // Two names of one key on the left: both written as they are, never alike.
    ScopedTimeZone tz("UTC");
    TempDir a, b;
    // These two names differ only in case, so both could match README.TXT; one right-hand file can
    // serve only one of them.
    a.file("readme.txt", "1");
    a.file("Readme.txt", "1");
    b.file("README.TXT", "1");
    // The byte 0xFF is never valid in UTF-8; it has to reach the report unchanged.
    a.file("\xff-not-utf8", "1");
    const Workspace ws = compared(a.path(), b.path(), "*");
    const std::string csv = csvReport(ws, "x");
    // The rows start after the first blank line; 4 is the length of the two CR LF pairs.
    const std::string rows = csv.substr(csv.find("\r\n\r\n") + 4);
    // Readme.txt sorts first, as a capital R precedes a small r in byte order, and takes the
    // partner. The other name gets a row of its own with an empty right side.
    EXPECT_EQ(rows.substr(0, rows.find("\r\n\r\n")),
              "Readme.txt,1,01/01/00,12:00:00am,,README.TXT,1,01/01/00,12:00:00am,,,,\r\n"
              "readme.txt,1,01/01/00,12:00:00am,,,,,,,,,\r\n"
              "\xff-not-utf8,1,01/01/00,12:00:00am,,,,,,,,,")
        << csv;
}

// "N/A" dates are ordered by the files' true times: the Newer marks and "differs".
TEST(CsvReport, NotApplicableDatesByTheirTrueTimesAndBigTotals) {
    ScopedTimeZone tz("UTC");
    // 1975 lies before 1980, where DOS dates begin, and 2110 after their end in 2107. Such times
    // print as N/A but still take part in the ordering.
    const std::int64_t k1975 = localTime(1975, 1, 1, 0, 0, 0);
    const std::int64_t k2000 = localTime(2000, 1, 1, 0, 0, 0);
    const struct {
        // In the fourth case both sides print N/A and are one second apart, yet the right side is
        // marked newer: the order comes from the true times and not from the printed text.
        std::int64_t left, right;
        const char* line; // the row, both names "f"
        bool differs;
    } cases[] = {
        {k1975, k2000, "f,1,N/A,N/A,,f,1,01/01/00,12:00:00am,,,,Y", true},
        {localTime(2110, 1, 1, 0, 0, 0), k2000, "f,1,N/A,N/A,,f,1,01/01/00,12:00:00am,,,Y", true},
        {k1975, localTime(1960, 1, 1, 0, 0, 0), "f,1,N/A,N/A,,f,1,N/A,N/A,,,Y", true},
        {k1975, k1975 + 1, "f,1,N/A,N/A,,f,1,N/A,N/A,,,,Y", true}, // whole seconds
        {k1975, k1975, "f,1,N/A,N/A,,f,1,N/A,N/A,,,,", false},
    };
    for (const auto& c : cases) {
        TempDir a, b;
        // The two files differ in content but not in size. With equal times the row counts as
        // alike, so content plays no part in this comparison.
        a.file("f", "x", c.left);
        b.file("f", "y", c.right);
        const Workspace ws = compared(a.path(), b.path(), "*");
        const std::string csv = csvReport(ws, "x");
        EXPECT_NE(csv.find("\r\n\r\n" + std::string(c.line) + "\r\n\r\n"), std::string::npos)
            << csv;
        EXPECT_EQ(anyRowDiffers(ws.comparison), c.differs) << c.line;
    }

    TempDir a, b;
    // Both sizes need more than a signed 32-bit number: 6 GiB is 6442450944 and 3 GiB is
    // 3221225472. Sparse files reach them without filling the disk.
    a.sparse("big", 6ULL << 30, k1975);
    b.sparse("BIG", 3ULL << 30, k2000);
    const Workspace ws = compared(a.path(), b.path(), "*");
    const std::string csv = csvReport(ws, "x");
    // The first Y stands in the Size column, as the sizes differ; the last marks the right side as
    // newer, although the left date shows only N/A.
    EXPECT_NE(csv.find("\r\nbig,6442450944,N/A,N/A,,BIG,3221225472,01/01/00,12:00:00am,,Y,,Y\r\n"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("Bytes:,6442450944,,,,Bytes:,3221225472\r\n"), std::string::npos);
}

TEST(CsvReport, TodayInTheDateFormat) {
    ScopedTimeZone tz("UTC");
    DisplayFormats f = deriveDisplayFormats({".", "dd.MM.yy", "HH:mm"});
    // The day comes first and dots separate the parts, as in the given pattern.
    EXPECT_EQ(todayText(localTime(2026, 12, 20, 23, 59, 0), f), "20.12.26");
    f = deriveDisplayFormats({",", "M/d/yy", "h:mm AP"});
    // The pattern M/d/yy has single letters, but the month is still padded to two digits.
    EXPECT_EQ(todayText(localTime(1998, 6, 19, 0, 0, 0), f), "06/19/98");
}

// Directory iteration has no fixed order, so the names are sorted to let callers compare whole
// lists.
std::vector<std::string> dirNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileWriter, ReplacesWholeFilesAndKeepsTheirMode) {
    TempDir d;
    const std::string p = d.file("report.csv", "old contents", 0, 0640);
    // The returned error code converts to true on failure, so ASSERT_FALSE demands success.
    ASSERT_FALSE(writeFileReplacing(p, "new"));
    EXPECT_EQ(test::readFile(p), "new");
    struct stat st;
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions, which must still be 0640 after
    // the replacement.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // A second name here would be a temporary file left behind.
    EXPECT_EQ(dirNames(d.path()), (std::vector<std::string>{"report.csv"}));
    // Through a link, the file it names is replaced and the link stays.
    d.link("alias.csv", "report.csv");
    ASSERT_FALSE(writeFileReplacing(d / "alias.csv", "via link"));
    EXPECT_EQ(test::readFile(p), "via link");
    EXPECT_TRUE(std::filesystem::is_symlink(d / "alias.csv"));
}

TEST(FileWriter, FailuresLeaveTheOldFileIntact) {
    TempDir d;
    const std::string p = d.file("report.csv", "precious");
    d.file("plain", "x");
    // "plain" is a regular file, so the path leads through something that is no directory.
    EXPECT_EQ(writeFileReplacing(d / "plain/report.csv", "x"),
              std::make_error_code(std::errc::not_a_directory));
    EXPECT_EQ(writeFileReplacing(d.path(), "x"), std::make_error_code(std::errc::is_a_directory));

    // A write that fails part way (the file size limit) in a child process.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 100000 bytes against a limit of 4096: the write begins and cannot finish. With the
        // signal ignored it returns an error instead of ending the child.
        rlimit lim{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        // The result leaves the child as its exit status, 0 for exactly the expected error.
        const std::error_code err = writeFileReplacing(p, std::string(100000, 'z'));
        ::_exit(err == std::make_error_code(std::errc::file_too_large) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::readFile(p), "precious");
    // The partly written file must be gone as well, not only kept away from the report's name.
    EXPECT_EQ(dirNames(d.path()), (std::vector<std::string>{"plain", "report.csv"}));
}

struct FileState {
    std::string content;
    // Tells the two ways of writing apart: a file written in place keeps its number, one put there
    // by rename brings its own.
    ino_t inode = 0;
    uid_t owner = 0;
    bool isLink = false;
};

// lstat looks at the path itself, so isLink, inode and owner describe a link and not its target,
// while the content is read separately by path. When nothing is there, the inode stays 0.
FileState stateOf(const std::string& path) {
    FileState f;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
        f.isLink = S_ISLNK(st.st_mode);
        f.inode = st.st_ino;
        f.owner = st.st_uid;
    }
    f.content = test::readFile(path);
    return f;
}

// What another user may and may not replace, seen from that user: a rename could put a
// new file in place of any of these, since the directory is the user's own; only those
// the user may write are replaced, a link is written at its target, and where the
// directory takes no temporary file a writable file is written in place.
TEST(FileWriter, AsAnotherUserOnlyWhatThatUserMayWrite) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to another user";
    TempDir d;
    // The other user has to pass through this directory to reach the two inside it.
    ASSERT_EQ(::chmod(d.path().c_str(), 0755), 0);
    const std::string mine = d.dir("mine");     // the other user's directory
    const std::string closed = d.dir("closed"); // root's, not writable by the other user
    ASSERT_EQ(::chown(mine.c_str(), test::kOtherUser, test::kOtherGroup), 0);
    // Creates the file as root and gives it away when asked. It uses EXPECT because ASSERT returns
    // without a value and cannot stand in a lambda that returns a string.
    const auto owned = [&](const std::string& name, unsigned mode, bool byOther) {
        const std::string p = d.file(name, "precious " + name, 1000000000, mode);
        if (byOther) {
            EXPECT_EQ(::chown(p.c_str(), test::kOtherUser, test::kOtherGroup), 0);
        }
        return p;
    };
    const struct {
        std::string path; // written
        std::string file; // where the bytes land, or stay
        bool written;     // the report replaced the file's content
        // A false value claims nothing. For closed/new.csv, which never exists, true compares 0
        // with 0 and so proves that no file was made.
        bool sameInode;   // the file is the one that was there
        std::errc error;  // when not written
    } cases[] = {
        {owned("mine/read-only.csv", 0444, true), d / "mine/read-only.csv", false, true,
         std::errc::permission_denied},
        {owned("mine/roots.csv", 0644, false), d / "mine/roots.csv", false, true,
         std::errc::permission_denied},
        {owned("mine/writable.csv", 0644, true), d / "mine/writable.csv", true, false, {}},
        {d.link("mine/link.csv", "target.csv"), d / "mine/target.csv", true, false, {}},
        {d.link("mine/dangling.csv", "created.csv"), d / "mine/created.csv", true, false, {}},
        {d.link("mine/to-roots.csv", "roots.csv"), d / "mine/roots.csv", false, true,
         std::errc::permission_denied},
        {owned("closed/in-place.csv", 0644, true), d / "closed/in-place.csv", true, true, {}},
        {owned("closed/not-mine.csv", 0644, false), d / "closed/not-mine.csv", false, true,
         std::errc::permission_denied},
        {d / "closed/new.csv", d / "closed/new.csv", false, true, std::errc::permission_denied},
    };
    // Made after the table but before the states are taken, so that link.csv has a target with
    // known content.
    owned("mine/target.csv", 0644, true);
    // lchown changes the link itself and not the file it names.
    ASSERT_EQ(::lchown((d / "mine/link.csv").c_str(), test::kOtherUser, test::kOtherGroup), 0);
    std::vector<FileState> before;
    // The order matches the table, so before[i] belongs to cases[i]. It must be complete before
    // the child changes anything.
    for (const auto& c : cases)
        before.push_back(stateOf(c.file));

    const std::string failure = test::inChild([&]() -> std::string {
        if (std::string why = test::becomeOtherUser(); !why.empty())
            return why;
        // The child gathers every mismatch in one text and goes on, so one wrong case does not
        // hide the others.
        std::string wrong;
        for (const auto& c : cases) {
            const std::error_code err = writeFileReplacing(c.path, "the report");
            const std::error_code want =
                c.written ? std::error_code() : std::make_error_code(c.error);
            if (err != want)
                wrong += c.path + ": " + err.message() + "\n";
        }
        return wrong;
    });
    if (failure.rfind("SKIP:", 0) == 0)
        GTEST_SKIP() << failure;
    EXPECT_EQ(failure, "");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.path);
        const FileState now = stateOf(c.file);
        // A refused write must leave the old content byte for byte.
        EXPECT_EQ(now.content, c.written ? "the report" : before[i].content);
        if (c.sameInode) {
            EXPECT_EQ(now.inode, before[i].inode);
        }
        // A written file belongs to the other user either way: created by that user, or already
        // owned and written in place.
        EXPECT_EQ(now.owner, c.written ? test::kOtherUser : before[i].owner);
        EXPECT_FALSE(now.isLink);
    }
    // Both links must survive, including the dangling one, whose missing target was created by the
    // write.
    EXPECT_TRUE(stateOf(d / "mine/link.csv").isLink);
    EXPECT_TRUE(stateOf(d / "mine/dangling.csv").isLink);
    // No temporary file is left anywhere.
    EXPECT_EQ(dirNames(closed), (std::vector<std::string>{"in-place.csv", "not-mine.csv"}));
    // Seven names were set up: read-only, roots, writable, link, target, dangling and to-roots.
    // created.csv, made through the dangling link, is the eighth; a ninth would be a leftover.
    EXPECT_EQ(dirNames(mine).size(), 8u);
}

// Root may write anything, and a replacement keeps the file's owner and group.
TEST(FileWriter, AReplacementKeepsTheOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file to another user";
    TempDir d;
    const std::string p = d.file("theirs.csv", "old", 0, 0640);
    ASSERT_EQ(::chown(p.c_str(), test::kOtherUser, test::kOtherGroup), 0);
    ASSERT_FALSE(writeFileReplacing(p, "new"));
    struct stat st;
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(test::readFile(p), "new");
    // A file that root creates belongs to root at first, so these values hold only if owner and
    // group are carried over to the replacement.
    EXPECT_EQ(st.st_uid, test::kOtherUser);
    EXPECT_EQ(st.st_gid, test::kOtherGroup);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(FileWriter, DevicesAreWrittenInPlace) {
    // Renaming a regular file over this path would succeed for root and destroy the device, so the
    // bytes have to go to the existing node.
    ASSERT_FALSE(writeFileReplacing("/dev/null", "discarded"));
    struct stat st;
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

} // namespace
} // namespace quillfen

namespace quillfen {
namespace {

TEST(CsvReport, TheWrittenFileHoldsThePiecesInOrder) {
    test::TempDir a, b;
    // This makes 1500 names on the left and 1000 on the right, where every third is left out. The
    // right names differ in case and still pair up.
    for (int i = 0; i < 1500; ++i) {
        a.file("file-with-a-longer-name-" + std::to_string(i) + ".txt", "x", 1000000000 + i);
        if (i % 3)
            b.file("FILE-with-a-longer-name-" + std::to_string(i) + ".txt", "yy", 1000000000);
    }
    const Workspace ws = compared(a.path(), b.path(), "*.*");
    std::string whole;
    std::size_t count = 0;
    writeCsvReport(ws, "01/01/01", [&](std::string_view piece) {
        whole += piece;
        ++count;
    });
    // More than 131072 bytes, so that the text is long enough to need several pieces; the next
    // check makes sure it was not passed in one or two.
    ASSERT_GT(whole.size(), 2u * 65536u);
    EXPECT_GT(count, 2u);

    TempDir out;
    const std::string p = out.file("r.csv", "old");
    // The same workspace and date go through the writer, so the file has to match the joined
    // pieces byte for byte.
    ASSERT_FALSE(writeFileReplacingFrom(
        p, [&](const ByteSink& sink) { writeCsvReport(ws, "01/01/01", sink); }));
    EXPECT_EQ(test::readFile(p), whole);
}

TEST(FileWriter, AProducerThatThrowsLeavesTheOldFile) {
    TempDir d;
    const std::string p = d.file("report.csv", "precious");
    EXPECT_THROW(writeFileReplacingFrom(p,
                                        [](const ByteSink& sink) {
                                            // A good deal is handed over before the exception, so
                                            // the writer may already have bytes in a temporary
                                            // file that it must remove.
                                            sink(std::string(100000, 'x'));
                                            throw std::runtime_error("stopped");
                                        }),
                 std::runtime_error);
    // The exception reaches the caller as it was thrown, not as an error code, and the old report
    // is untouched.
    EXPECT_EQ(test::readFile(p), "precious");
    EXPECT_EQ(dirNames(d.path()), (std::vector<std::string>{"report.csv"}));
}

// /dev/stdout and /dev/fd/N are links to the open pipe itself, which no path names.
TEST(FileWriter, APipeNamedThroughItsDescriptorIsWrittenTo) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The few bytes fit in the pipe's buffer, so the write returns although nobody has read yet.
    ASSERT_FALSE(writeFileReplacing("/dev/fd/" + std::to_string(fds[1]), "into the pipe"));
    ::close(fds[1]);
    char buf[64];
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    ::close(fds[0]);
    // A failed read gives -1, which would become a huge length; it is taken as 0 and so shows up
    // as an empty text.
    EXPECT_EQ(std::string(buf, std::size_t(n > 0 ? n : 0)), "into the pipe");
}

TEST(FileWriter, AFifoStaysAFifo) {
    TempDir d;
    const std::string fifo = d.fifo("pipe");
    std::string got;
    // Opening a FIFO for writing waits until someone opens it for reading, so writer and reader
    // need separate processes.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::_exit(writeFileReplacing(fifo, "through the pipe") ? 1 : 0);
    }
    {
        std::ifstream in(fifo, std::ios::binary);
        std::stringstream s;
        // Reads until the writer closes its end; the child has finished writing by then.
        s << in.rdbuf();
        got = s.str();
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(got, "through the pipe");
    struct stat st;
    // lstat looks at the name itself: a regular file renamed over it would pass the content check
    // but fail here.
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

} // namespace
} // namespace quillfen

namespace quillfen {
namespace {

// How the row lines may be split among threads: whichever way, the serial bytes.
// The workers beside the writing thread follow the CPUs the process may use.
TEST(ParallelCsvReport, WorkersFollowTheUsableCpus) {
    // One CPU is kept for the writing thread and the rest get a worker each, at most 7: 4 gives 3,
    // and 64 gives 7. Both 0 and 1 give none, so the subtraction never wraps round.
    const struct {
        unsigned cpus, workers;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 3}, {8, 7}, {64, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(defaultCsvFormatting(c.cpus).workers, c.workers) << c.cpus;
}

// Each pair is workers and rows per chunk. The range runs from one row at a time to a chunk larger
// than any listing here, which leaves all but one worker idle.
const CsvFormatting kFormattings[] = {
    {1, 1}, {2, 7}, {3, 64}, {8, 100}, {7, 2048}, {4, 100000},
};

// A few thousand rows of every kind: pairs alike and unlike, one side only, names that
// need quotes, names that are not UTF-8, dates outside the DOS range on either side.
struct LargeFixture {
    test::TempDir left, right;
    Workspace ws;

    LargeFixture() {
        // The zone lasts only while the fixture is built. The reports compared later are all made
        // after that, under one and the same zone.
        test::ScopedTimeZone tz("UTC");
        const std::int64_t k1975 = test::localTime(1975, 6, 1, 0, 0, 0);
        const std::int64_t k2000 = test::localTime(2000, 1, 1, 0, 0, 0);
        // The percent sign marks where the running number goes, which keeps the names distinct; i
        // % 5 picks the shape.
        static const char* const kShapes[] = {"plain-%", "with,comma-%", "with\"quote-%",
                                              "\xff\xfe-not-utf8-%", "UPPER-%.TXT"};
        for (int i = 0; i < 3000; ++i) {
            std::string name = kShapes[i % 5];
            name.replace(name.find('%'), 1, std::to_string(i));
            // Every seventh file is dated 1975 and prints N/A; the others are one second apart
            // from number to number.
            const std::int64_t t = i % 7 == 0 ? k1975 : k2000 + i;
            // Sizes run through 0, 1 and 2 bytes, and every eleventh file is read-only.
            left.file(name, std::string(std::size_t(i % 3), 'x'), t, i % 11 ? 0644 : 0444);
            if (i % 4 == 0)
                continue; // left only
            std::string other = name;
            // Only the UPPER shape is lowered for the right side, so these pairs match only when
            // case is ignored. The cast matters because tolower is undefined for negative values,
            // which bytes above 127 may be in a plain char.
            if (i % 5 == 4)
                for (char& ch : other)
                    ch = char(std::tolower(static_cast<unsigned char>(ch)));
            // Every thirteenth right file is ten seconds newer. For i = 13 both sides have 1 byte,
            // so the times alone make that pair differ.
            right.file(other, std::string(std::size_t(i % 2), 'y'), i % 13 ? t : t + 10);
        }
        for (int i = 0; i < 500; ++i)
            right.file("right-only-" + std::to_string(i), "", i % 2 ? k2000 : k1975);
        ws = compared(left.path(), right.path(), "*");
    }
};

std::string reportWith(const Workspace& ws, const CsvFormatting& how) {
    std::string out;
    writeCsvReport(
        ws, "12/21/26", [&](std::string_view piece) { out += piece; }, how);
    return out;
}

TEST(ParallelCsvReport, TheSameBytesAsTheSerialReport) {
    {
        WorkAndBackup ex;
        const Workspace ws = compared(ex.left, ex.right, "*.*");
        // Checked against the known text instead of a serial run, so an error common to both ways
        // would still show.
        for (const CsvFormatting& how : kFormattings)
            EXPECT_EQ(reportWith(ws, how), ex.expected("12/21/26"))
                << how.workers << " workers, " << how.rowsPerChunk << " rows a chunk";
    }
    const LargeFixture fx;
    // Zero workers leaves all formatting to the writing thread; this is the reference for the
    // rest.
    const std::string serial = reportWith(fx.ws, {0, 2048});
    ASSERT_GT(fx.ws.comparison.rows.size(), 3000u);
    // Makes sure that the special rows are really in the report, or equal bytes would prove little
    // about them. A right-only row starts with five empty fields, hence the five commas.
    for (const char* must : {"\"with,comma-", "\"with\"\"quote-", "\xff\xfe-not-utf8-", ",N/A,N/A,",
                             "\r\n,,,,,right-only-"})
        EXPECT_NE(serial.find(must), std::string::npos) << must;
    for (const CsvFormatting& how : kFormattings)
        EXPECT_EQ(reportWith(fx.ws, how), serial)
            << how.workers << " workers, " << how.rowsPerChunk << " rows a chunk";
    // Without a formatting argument the worker count is chosen for the machine, and the bytes must
    // still be the same.
    EXPECT_EQ(csvReport(fx.ws, "12/21/26"), serial);
}

// A write that fails in the middle of the rows, while workers are still formatting, and a
// sink that gives up there: the old report stays, no temporary file is left.
TEST(ParallelCsvReport, AFailureInTheMiddleLeavesTheOldReport) {
    const LargeFixture fx;
    const std::size_t whole = reportWith(fx.ws, {0, 2048}).size();
    TempDir d;
    const std::string p = d.file("report.csv", "precious");
    const std::string failure = test::inChild([&]() -> std::string {
        ::signal(SIGXFSZ, SIG_IGN);
        // Half the report's size puts the failure among the rows. The reference size is measured
        // before the limit applies.
        const rlimit lim{whole / 2, whole / 2};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        const std::error_code err = writeFileReplacingFrom(p, [&](const ByteSink& sink) {
            // With 16 rows a chunk there are well over a hundred chunks, so much work is still
            // open when the write fails.
            writeCsvReport(fx.ws, "12/21/26", sink, {4, 16});
        });
        // An empty text means that the expected error came back; otherwise its message travels to
        // the parent.
        return err == std::make_error_code(std::errc::file_too_large) ? "" : err.message();
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(test::readFile(p), "precious");
    EXPECT_EQ(dirNames(d.path()), (std::vector<std::string>{"report.csv"}));

    std::size_t pieces = 0;
    EXPECT_THROW(writeFileReplacingFrom(p,
                                        [&](const ByteSink& sink) {
                                            writeCsvReport(fx.ws, "12/21/26",
                                                           [&](std::string_view piece) {
                                                               // The tenth piece is counted but not passed on, so
                                                               // the writer below has received nine when the
                                                               // exception starts.
                                                               if (++pieces == 10)
                                                                   throw std::runtime_error(
                                                                       "stopped");
                                                               sink(piece);
                                                           },
                                                           {4, 16});
                                        }),
                 std::runtime_error);
    // Exactly ten calls: once the sink has thrown, no worker's finished chunk may reach it any
    // more.
    EXPECT_EQ(pieces, 10u);
    EXPECT_EQ(test::readFile(p), "precious");
    EXPECT_EQ(dirNames(d.path()), (std::vector<std::string>{"report.csv"}));
}

} // namespace
} // namespace quillfen
