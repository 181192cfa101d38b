// The command line end to end: the real program on fixtures, its report and exit status.
#include "support/child_process.h"
#include "support/work_and_backup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillfen {
namespace {

using test::localTime;
using test::ScopedTimeZone;
using test::TempDir;

// The status stays -1 until the child has been waited for, so it cannot be mistaken for an exit
// status.
struct RunResult {
    int status = -1;
    std::string out, err;
};

// Apart from the program's own 0, 1 and 2 and from the child's 98 (exec failed) and 99 (chdir
// failed), so a test can skip on it without hiding a real result.
constexpr int kCannotBecomeOtherUser = 97;

// Runs the program with a pinned locale and time zone, as another user if asked.
RunResult quillfen(const std::vector<std::string>& args, const std::string& lang = "en_US.UTF-8",
                   const std::string& cwd = "/", bool asOtherUser = false) {
    // The temporary directory holds the captured output and perhaps the program's copy, so both
    // streams are read into the result before it goes out of scope.
    TempDir io;
    const std::string outPath = io / "out", errPath = io / "err";
    // Another user may not reach the build tree (a clone in /root is private): that user
    // runs a copy of the program from a directory open to all.
    std::string program = QUILLFEN_BINARY;
    if (asOtherUser) {
        program = io / "quillfen";
        std::error_code e;
        std::filesystem::copy_file(QUILLFEN_BINARY, program, e);
        // The copy and its directory both need 0755: the other user must pass through the one to
        // execute the other.
        if (e || ::chmod(program.c_str(), 0755) != 0 || ::chmod(io.path().c_str(), 0755) != 0)
            return {kCannotBecomeOtherUser, "", "cannot copy the program: " + e.message()};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Opened before the user changes: the files are made under the caller's identity with mode
        // 0600, and the descriptors keep working for the other user, who could not open them by
        // name.
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // _exit and not exit, here and below, so that the child does not flush buffers or run exit
        // handlers copied from the test process.
        if (::chdir(cwd.c_str()) != 0)
            ::_exit(99);
        if (asOtherUser)
            if (const std::string why = test::becomeOtherUser(); !why.empty()) {
                // Standard error already leads to the err file, so the reason comes back in r.err,
                // where the skipping tests print it. stderr is unbuffered, so _exit loses nothing.
                std::fprintf(stderr, "%s", why.c_str());
                ::_exit(kCannotBecomeOtherUser);
            }
        // The child gets this list in place of the test's environment, so a developer's own locale
        // or time zone cannot alter the report.
        std::vector<std::string> env = {"LANG=" + lang, "LC_ALL=" + lang, "TZ=America/New_York",
                                        "PATH=/usr/bin:/bin"};
        // The sanitizers' options are let through, or a sanitized build would run here with other
        // settings than the rest of the tests.
        if (const char* asan = std::getenv("ASAN_OPTIONS"))
            env.push_back(std::string("ASAN_OPTIONS=") + asan);
        if (const char* lsan = std::getenv("LSAN_OPTIONS"))
            env.push_back(std::string("LSAN_OPTIONS=") + lsan);
        // These are pointers into program and args, which must stay unchanged until execve.
        std::vector<char*> argv = {program.data()};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execve finds the end of both arrays by a null pointer.
        argv.push_back(nullptr);
        // Filled only once env is complete: a later push_back could move its strings and leave
        // these pointers dangling.
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(98);
    }
    RunResult r;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal is reported as shells do it: signal 11 gives 139, which no test
    // expects and so shows up as a failure.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = test::readFile(outPath);
    r.err = test::readFile(errPath);
    return r;
}

// Uses the zone pinned for the child, as near midnight the test machine's own date may be another.
// The form is month first with two digits each, such as 07/04/24.
std::string todayUs() {
    ScopedTimeZone tz("America/New_York");
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%m/%d/%y", &tm);
    return buf;
}

using Example = test::WorkAndBackup;

TEST(CommandLine, WorkAndBackupToStandardOutput) {
    Example ex;
    // Taken before the run: if midnight passes during it, the report holds either this date or the
    // one read afterwards, and both are accepted.
    const std::string before = todayUs();
    const RunResult r = quillfen({"--csv", "-", ex.left, ex.right});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    if (r.out != ex.expected(before)) {
        EXPECT_EQ(r.out, ex.expected(todayUs())); // the date may have turned meanwhile
    }
}

TEST(CommandLine, RelativeDirectoriesAreShownAbsoluteAndTidy) {
    Example ex;
    // The link's own name must appear in the report: the path is made absolute and loses "./",
    // "Backup/.." and doubled or trailing slashes, but the link is not replaced by its target.
    ex.root.link("WorkLink", "Work");
    const RunResult r = quillfen({"--csv", "-", "./WorkLink/", "Backup/../Backup//"}, "en_US.UTF-8",
                                 ex.root.path());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("\r\n" + ex.root.path() + "/WorkLink,,,,," + ex.right + ",,,,,Size"),
              std::string::npos)
        << r.out;
}

TEST(CommandLine, ReportToAFileReplacesIt) {
    Example ex;
    const std::string report = ex.root.file("report.csv", "old");
    const RunResult r =
        quillfen({"--csv", report, "--filter", "Different Size", ex.left, ex.right});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string csv = test::readFile(report);
    // 41 is the length of the expected heading, so this compares the very start of the file and
    // would show any "old" text left in front.
    EXPECT_EQ(csv.substr(0, 41), "File Specs: *.*,,Filter: Different Size,,");
    // The blank line ends the heading, so Report.doc is the first row; the total of one file on
    // each side below shows it is the only one.
    EXPECT_NE(csv.find("\r\n\r\nReport.doc,20480,"), std::string::npos);
    EXPECT_NE(csv.find("Files:,1,,,,Files:,1\r\n"), std::string::npos);
}

// Status 1 means that differing files were among the rows written, so the same pair of directories
// gives 0 or 1 depending on the options.
TEST(CommandLine, ExitStatusZeroWhenNothingDiffers) {
    Example ex;
    const struct {
        std::vector<std::string> options;
        int status;
    } cases[] = {
        {{"--spec", "Readme.*"}, 0},
        {{"--spec", "*.txt"}, 1},                                  // Notes.txt is on the left only
        {{"--spec", "*.none"}, 0},                                 // nothing to differ
        {{"--filter", "1", "--spec", "Readme.txt, Notes.txt"}, 0}, // only matching names written
        {{"--filter", "Left Side Newer"}, 1},
        {{"--filter", "6", "--spec", "Report.doc"}, 0},
    };
    for (const auto& c : cases) {
        // Only the status is of interest, so the report is thrown away.
        std::vector<std::string> args = {"--csv", "/dev/null"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(ex.left);
        args.push_back(ex.right);
        const RunResult r = quillfen(args);
        // options[1] is the first option's value, which each case has, and names the failing case.
        EXPECT_EQ(r.status, c.status) << c.options[1] << ": " << r.err;
    }
}

// Covers directories that cannot be compared, wrong arguments and a report that cannot be written;
// all must leave standard output empty, so a script never takes half a report for a whole one.
TEST(CommandLine, TroubleGivesOneLineAndStatusTwo) {
    Example ex;
    // The same directory under a second name: comparing the paths as text would not find it out.
    ex.root.link("Alias", "Work");
    // A regular file used twice: as a side it is not a directory, and as the parent of report.csv
    // it makes the report impossible to create.
    ex.root.file("plain", "x");
    const struct {
        std::vector<std::string> args;
        std::string message; // a part of the one line on standard error
    } cases[] = {
        {{"--csv", "-", ex.left, ex.left}, "You cannot select the same directory on both sides"},
        {{"--csv", "-", ex.left, ex.root / "Alias"},
         "You cannot select the same directory on both sides"},
        {{"--csv", "-", ex.left, ex.root / "missing"}, "No such file or directory"},
        {{"--csv", "-", ex.root / "plain", ex.right}, "Not a directory"},
        {{"--csv", "-", "--filter", "Bigger", ex.left, ex.right}, "unknown filter 'Bigger'"},
        {{"--csv", "-", "--filter", "7", ex.left, ex.right}, "unknown filter '7'"},
        {{"--csv", "-", ex.left}, "two directories"},
        {{"--csv"}, "needs a value"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--csv", ex.root / "plain/report.csv", ex.left, ex.right}, "Error exporting to file"},
    };
    for (const auto& c : cases) {
        const RunResult r = quillfen(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // One newline in all, and that at the end, means exactly one complete line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.back(), '\n');
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// Another user may read the directory's names but not look at its files (mode 444):
// trouble, not an empty directory.
TEST(CommandLine, ADirectoryReadableButNotSearchableIsTrouble) {
    Example ex;
    // The root is opened so that the other user gets as far as the directory under test, and the
    // refusal comes from there.
    ASSERT_EQ(::chmod(ex.root.path().c_str(), 0755), 0);
    // Read without search permission: the names can be listed, but looking at each file fails.
    // Root is not bound by these modes, hence the run as another user.
    ASSERT_EQ(::chmod(ex.right.c_str(), 0444), 0);
    const RunResult r = quillfen({"--csv", "-", ex.left, ex.right}, "en_US.UTF-8", "/", true);
    if (r.status == kCannotBecomeOtherUser)
        GTEST_SKIP() << "cannot become another user: " << r.err;
    EXPECT_EQ(r.status, 2) << r.err;
    // The reason is taken from the library's own text for the error, so the test does not depend
    // on its wording.
    EXPECT_EQ(r.err, "quillfen: Unable to read directory " + ex.right + ": " +
                         std::make_error_code(std::errc::permission_denied).message() + "\n");
    EXPECT_TRUE(r.out.empty()) << r.out;
}

// The report does not replace a file the user may not write, though the directory would
// let a rename put it in its place.
TEST(CommandLine, AReportOverAFileTheUserMayNotWriteIsTrouble) {
    Example ex;
    ASSERT_EQ(::chmod(ex.root.path().c_str(), 0755), 0);
    const std::string out = ex.root.dir("out");
    const std::string report = ex.root.file("out/report.csv", "keep", 1000000000, 0444);
    // Only root can give files away. Owning the directory, the other user could rename a new file
    // over the report, so the refusal has to come from the report's own mode 0444.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(out.c_str(), test::kOtherUser, test::kOtherGroup), 0);
        ASSERT_EQ(::chown(report.c_str(), test::kOtherUser, test::kOtherGroup), 0);
    }
    const RunResult r = quillfen({"--csv", report, ex.left, ex.right}, "en_US.UTF-8", "/", true);
    if (r.status == kCannotBecomeOtherUser)
        GTEST_SKIP() << "cannot become another user: " << r.err;
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err, "quillfen: Error exporting to file " + report + ": " +
                         std::make_error_code(std::errc::permission_denied).message() + "\n");
    // The old content must survive the failed export, not be truncated before the error is
    // noticed.
    EXPECT_EQ(test::readFile(report), "keep");
}

TEST(CommandLine, LocaleFormatsTheDates) {
    Example ex;
    const RunResult r =
        quillfen({"--csv", "-", "--spec", "Data.dat", ex.left, ex.right}, "de_DE.UTF-8");
    // The German date is 1 June 1998, day first with dots; the time keeps its 9:00:00am form, so
    // the locale changes only the date.
    EXPECT_NE(r.out.find("\r\nData.dat,4096,01.06.98,9:00:00am,,Data.dat,4096,02.06.98,9:00:00am"),
              std::string::npos)
        << r.out;
    const RunResult gb =
        quillfen({"--csv", "-", "--spec", "Data.dat", ex.left, ex.right}, "en_GB.UTF-8");
    // Day first again but with slashes, so the order and the separator are both seen to follow the
    // locale.
    EXPECT_NE(gb.out.find("\r\nData.dat,4096,01/06/98,"), std::string::npos) << gb.out;
    // Arabic patterns mark their separators right to left; the marks are not separators.
    for (const char* lang : {"ar_EG.UTF-8", "ar_SA.UTF-8"}) {
        // The search is for exact bytes: an invisible direction mark left beside a slash, or
        // digits in Arabic script, would make it fail.
        const RunResult ar =
            quillfen({"--csv", "-", "--spec", "Data.dat", ex.left, ex.right}, lang);
        EXPECT_NE(ar.out.find("\r\nData.dat,4096,01/06/98,9:00:00am,,Data.dat,4096,02/06/98,"),
                  std::string::npos)
            << lang << ": " << ar.out;
    }
}

TEST(CommandLine, HelpAndVersion) {
    const RunResult help = quillfen({"--help"});
    EXPECT_EQ(help.status, 0);
    // Only the usage line is looked for, so the rest of the help can be reworded; the version
    // below is compared whole and changes with each release number.
    EXPECT_NE(help.out.find("quillfen --csv FILE"), std::string::npos);
    const RunResult version = quillfen({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Quillfen 1.1\n");
}

} // namespace
} // namespace quillfen
