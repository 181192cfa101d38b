// Reports into what the shell hands the program: a file opened for appending, a pipe, a
// FIFO, a terminal; and the command line's own parsing (attached values, repeated lists,
// write errors of --help).
#include "app/command_line.h"
#include "support/run_program.h"
#include "support/work_and_backup.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quillfen {
namespace {

using test::ProgramRun;

// HOME and the configuration directory lie in the scratch directory, so a user's own settings
// can't change the reports. The fixed locale and zone do the same for dates and numbers.
std::vector<std::string> env(const test::TempDir& home) {
    return {"LANG=en_US.UTF-8",    "LC_ALL=en_US.UTF-8",
            "TZ=America/New_York", "PATH=/usr/bin:/bin",
            "HOME=" + home.path(), "XDG_CONFIG_HOME=" + home.path() + "/config"};
}

// Runs a shell line with $Q the program, $L and $R the directories, $D a scratch directory.
ProgramRun shell(const test::WorkAndBackup& ex, const test::TempDir& d, const std::string& line) {
    // The word "sh" fills $0, which makes the program $1, the directories $2 and $3, and the
    // scratch directory $4.
    return test::runProgram(
        "/bin/sh", {"-c", line, "sh", QUILLFEN_BINARY, ex.left, ex.right, d.path()}, env(d));
}

// Names the positional parameters that shell() passes. It must come before the line that uses the
// names, and its closing semicolon lets that line follow directly.
constexpr const char* kVars = "Q=$1 L=$2 R=$3 D=$4; ";

// A report sent to a stream has to go through what the shell opened. If the program truncated or
// replaced the file behind it, the line written earlier would be lost.
TEST(ReportStreams, TheShellsRedirectionsKeepTheirMode) {
    const struct {
        const char* name;
        // A pipeline returns the status of its last command, cat, so the pipe case saves the
        // program's own status in a file and exits with it. In the FIFO case cat reads in the
        // background, since opening a FIFO for writing waits for a reader, and "wait" lets it
        // finish before the log is read.
        const char* line; // leaves what it wrote in $D/log
        bool pdf;
    } cases[] = {
        {"append through /dev/stdout", "\"$Q\" --csv /dev/stdout \"$L\" \"$R\" >> \"$D/log\"",
         false},
        {"append through /dev/fd/3", "\"$Q\" --csv=/dev/fd/3 \"$L\" \"$R\" 3>> \"$D/log\"", false},
        {"append through /proc/self/fd/1",
         "\"$Q\" --csv /proc/self/fd/1 \"$L\" \"$R\" >> \"$D/log\"", false},
        {"append through -", "\"$Q\" --csv - \"$L\" \"$R\" >> \"$D/log\"", false},
        {"pdf appended through /dev/stdout", "\"$Q\" --pdf /dev/stdout \"$L\" \"$R\" >> \"$D/log\"",
         true},
        {"a pipe",
         "{ \"$Q\" --csv /dev/stdout \"$L\" \"$R\"; echo $? > \"$D/status\"; } | cat >> "
         "\"$D/log\"; exit $(cat \"$D/status\")",
         false},
        {"a FIFO",
         "mkfifo \"$D/fifo\" && { cat \"$D/fifo\" >> \"$D/log\" & \"$Q\" --csv \"$D/fifo\" \"$L\" "
         "\"$R\"; s=$?; wait; exit $s; }",
         false},
    };
    for (const auto& c : cases) {
        // Each case gets new directories, so no log, FIFO or status file is carried over.
        test::WorkAndBackup ex;
        test::TempDir d;
        {
            const int fd = ::open((d / "log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_EQ(::write(fd, "earlier\n", 8), 8);
            ::close(fd);
        }
        const ProgramRun r = shell(ex, d, std::string(kVars) + c.line);
        EXPECT_EQ(r.status, 1) << c.name << ": " << r.err;
        const std::string log = test::readFile(d / "log");
        ASSERT_TRUE(log.starts_with("earlier\n")) << c.name << ": the earlier lines are gone";
        // Skips the 8 bytes of "earlier\n", so the rest must be the report alone.
        const std::string written = log.substr(8);
        if (c.pdf) {
            EXPECT_TRUE(written.starts_with("%PDF-")) << c.name;
            EXPECT_NE(written.find("%%EOF"), std::string::npos) << c.name;
        } else {
            EXPECT_TRUE(written.starts_with("File Specs: *.*,,Filter: All Files,,")) << c.name;
            // The totals close the report, so a match at the very end shows that it arrived whole
            // and that nothing follows it.
            EXPECT_TRUE(written.ends_with("Bytes:,26322,,,,Bytes:,24274\r\n")) << c.name;
        }
    }
}

TEST(ReportStreams, ATerminalIsWrittenAsItIs) {
    test::WorkAndBackup ex;
    test::TempDir d;
    int master = -1, slave = -1;
    char name[256];
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    std::string seen;
    // The reader has to run beside the program: a terminal buffers only a little, and a writer
    // would block once that is full.
    std::thread reader([&] {
        char buf[4096];
        for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) {
            seen.append(buf, std::size_t(n));
            // The test keeps its own slave end open, so the program's exit brings no end of file.
            // The loop stops at the totals instead.
            if (seen.find("Bytes:,26322") != std::string::npos)
                break;
        }
    });
    const ProgramRun r =
        test::runProgram(QUILLFEN_BINARY, {"--csv", name, ex.left, ex.right}, env(d));
    // The descriptors may be closed only after the reader has finished with the master end, and
    // the join also makes "seen" ready to read.
    reader.join();
    ::close(slave);
    ::close(master);
    EXPECT_EQ(r.status, 1) << r.err;
    // A terminal may rewrite line ends, so the checks look for pieces within a line and not for
    // the whole report.
    EXPECT_NE(seen.find("File Specs: *.*"), std::string::npos) << seen;
    EXPECT_NE(seen.find("Bytes:,26322,,,,Bytes:,24274"), std::string::npos) << seen;
}

TEST(ReportStreams, ARegularFileNamedByTheUserIsStillReplacedWhole) {
    test::WorkAndBackup ex;
    test::TempDir d;
    const std::string log = d.file("report.csv", "earlier\n");
    const ProgramRun r =
        shell(ex, d, std::string(kVars) + "\"$Q\" --csv \"$D/report.csv\" \"$L\" \"$R\"");
    EXPECT_EQ(r.status, 1) << r.err;
    // Here the name leads to an ordinary file, not to an open stream, so the report must begin at
    // its first byte and "earlier" must be gone.
    EXPECT_TRUE(test::readFile(log).starts_with("File Specs: *.*"));
}

TEST(ReportStreams, HelpAndVersionThatCannotBeWrittenAreTrouble) {
    test::WorkAndBackup ex;
    test::TempDir d;
    for (const char* option : {"--help", "--version"}) {
        // Every write to /dev/full fails with "No space left on device". Only standard output goes
        // there, so the message can still be read from standard error.
        const ProgramRun r = shell(ex, d, std::string(kVars) + "\"$Q\" " + option + " > /dev/full");
        EXPECT_EQ(r.status, 2) << option;
        EXPECT_NE(r.err.find("quillfen: Error writing to standard output: No space left on device"),
                  std::string::npos)
            << r.err;
    }
}

TEST(ParseCommandLine, ValuesAttachedOrApartAndListsThatAddUp) {
    const struct {
        std::vector<std::string> args;
        std::string csv, patterns, exclusions, filter;
        // Cases that leave the tolerance out expect Exact, which is thus also the parser's
        // expected default.
        TimeTolerance tolerance = TimeTolerance::Exact;
    } cases[] = {
        {{"--csv=-", "a", "b"}, "-", "*.*", "", "All Files"},
        {{"--csv", "-", "a", "b"}, "-", "*.*", "", "All Files"},
        {{"--csv=x=y.csv", "a", "b"}, "x=y.csv", "*.*", "", "All Files"},
        {{"--csv=", "a", "b"}, "", "*.*", "", "All Files"},
        {{"--csv=-", "--spec=*.c", "--spec", "*.h", "a", "b"}, "-", "*.c,*.h", "", "All Files"},
        {{"--csv=-", "--exclude=*.o", "--exclude", "*.a,*.so", "a", "b"},
         "-",
         "*.*",
         "*.o,*.a,*.so",
         "All Files"},
        {{"--csv=-", "--filter=3", "--tolerance=2s", "a", "b"},
         "-",
         "*.*",
         "",
         "Different Size",
         TimeTolerance::TwoSeconds},
        {{"--csv=-", "--spec=", "a", "b"}, "-", "*.*", "", "All Files"},
    };
    // The cases fix three rules. A value begins after the first equals sign, so "--csv=x=y.csv"
    // names the file "x=y.csv". Repeated --spec and --exclude values are joined with commas, as in
    // "*.c,*.h". An empty --spec leaves "*.*" in force.
    for (const auto& c : cases) {
        std::string error;
        const auto cl = parseCommandLine(c.args, error);
        ASSERT_TRUE(cl) << c.args[0] << ": " << error;
        EXPECT_EQ(cl->mode, CommandLine::Mode::Csv);
        EXPECT_EQ(cl->csvFile, c.csv);
        EXPECT_EQ(cl->fileSpec, c.patterns) << c.args[1];
        EXPECT_EQ(cl->exclusions, c.exclusions) << c.args[1];
        // The filter is compared by its text, so "--filter=3" must come out as "Different Size".
        EXPECT_EQ(filterText(cl->filter), c.filter);
        EXPECT_EQ(cl->tolerance, c.tolerance);
    }
}

// Options with a single value are refused when repeated, unlike the lists above. The attached and
// the separate form count as one option, so "--pdf=a" followed by "--pdf b" is a repeat.
TEST(ParseCommandLine, RefusalsSayWhy) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--csv=a", "--csv=b", "l", "r"}, "option --csv given twice"},
        {{"--pdf=a", "--pdf", "b", "l", "r"}, "option --pdf given twice"},
        {{"--csv=-", "--filter=1", "--filter=2", "l", "r"}, "option --filter given twice"},
        {{"--csv=-", "--tolerance=2s", "--tolerance=exact", "l", "r"},
         "option --tolerance given twice"},
        {{"--mono=1", "--pdf=x", "l", "r"}, "option --mono takes no value"},
        {{"--help=now"}, "option --help takes no value"},
        {{"--csv=-", "--tolerance=soon", "l", "r"}, "unknown tolerance 'soon'"},
        {{"--spec=*.c", "l", "r"}, "need --csv, --pdf or --sync"},
        {{"a", "b", "c"}, "give at most two directories"},
        {{"--csv=-", "a"}, "--csv needs two directories"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseCommandLine(c.args, error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// One directory is enough here because no report was asked for; with --csv the same count is
// refused above.
TEST(ParseCommandLine, OneDirectoryOpensTheWindow) {
    std::string error;
    const auto cl = parseCommandLine({"/srv/data"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->mode, CommandLine::Mode::Window);
    EXPECT_EQ(cl->directories, std::vector<std::string>{"/srv/data"});
}

} // namespace
} // namespace quillfen
