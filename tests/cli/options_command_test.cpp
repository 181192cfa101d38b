// --tolerance and --exclude end to end: the real program's report, heading and exit status.
#include "report_runs.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::localTime;
using test::quillfen;
using test::rowLines;
using test::ScopedTimeZone;
using test::TempDir;

// The three pairs hold the same four bytes; only the right copy's date is later, by 2, 3600 and
// 3603 seconds. Each offset answers to a different tolerance: 2 seconds fit "2s", 3600 fit
// "hours", and 3603 fit neither, so late.txt stays newer in every case below.
struct ShiftedCopies {
    ShiftedCopies() {
        // The dates are built in the zone that quillfen() gives the program through TZ, so the
        // clock times in the expected rows hold whatever zone the tests run in.
        ScopedTimeZone tz("America/New_York");
        const std::int64_t t = localTime(2026, 6, 1, 10, 0, 0);
        // On this night New York clocks jump from 2:00 to 3:00. 1:30 plus 3600 elapsed seconds
        // therefore reads 3:30, two hours apart on the clock but one hour apart in fact.
        const std::int64_t spring = localTime(2026, 3, 8, 1, 30, 0); // before 2:00 EST
        const struct {
            const char* name;
            std::int64_t left, right;
        } files[] = {{"fat.txt", t, t + 2},
                     {"dst.txt", spring, spring + 3600}, // 3:30 EDT on the right
                     {"late.txt", t, t + 3603}};
        left = root.dir("left");
        right = root.dir("right");
        for (const auto& f : files) {
            root.file(std::string("left/") + f.name, "same", f.left);
            root.file(std::string("right/") + f.name, "same", f.right);
        }
    }
    TempDir root;
    std::string left, right;
};

TEST(ToleranceOption, DecidesTheNewerMarksAndTheExitStatus) {
    ShiftedCopies d;
    const struct {
        const char* tolerance;
        std::vector<std::string> rows;
        int status;
    } cases[] = {
        {"exact",
         {"dst.txt,4,03/08/26,1:30:00am,,dst.txt,4,03/08/26,3:30:00am,,,,Y",
          "fat.txt,4,06/01/26,10:00:00am,,fat.txt,4,06/01/26,10:00:02am,,,,Y",
          "late.txt,4,06/01/26,10:00:00am,,late.txt,4,06/01/26,11:00:02am,,,,Y"},
         1},
        {"2s",
         {"dst.txt,4,03/08/26,1:30:00am,,dst.txt,4,03/08/26,3:30:00am,,,,Y",
          "fat.txt,4,06/01/26,10:00:00am,,fat.txt,4,06/01/26,10:00:02am,,,,",
          "late.txt,4,06/01/26,10:00:00am,,late.txt,4,06/01/26,11:00:02am,,,,Y"},
         1},
        {"hours",
         {"dst.txt,4,03/08/26,1:30:00am,,dst.txt,4,03/08/26,3:30:00am,,,,",
          "fat.txt,4,06/01/26,10:00:00am,,fat.txt,4,06/01/26,10:00:02am,,,,Y",
          "late.txt,4,06/01/26,10:00:00am,,late.txt,4,06/01/26,11:00:02am,,,,Y"},
         1},
    };
    // The rows are compared whole, so a tolerance may clear the closing Y but must leave the
    // printed dates and times as they are.
    for (const auto& c : cases) {
        const auto r = quillfen({"--csv", "-", "--tolerance", c.tolerance, d.left, d.right});
        EXPECT_EQ(r.status, c.status) << c.tolerance << ": " << r.err;
        EXPECT_EQ(rowLines(r.out), c.rows) << c.tolerance;
    }
    // Nothing left differs: status 0; the filter drops what the tolerance made equal.
    const auto fat =
        quillfen({"--csv", "-", "--spec", "fat.txt", "--tolerance", "2s", d.left, d.right});
    // Under "2s" the full run still gives 1 because of the other two pairs. With the spec down to
    // fat.txt no difference is left.
    EXPECT_EQ(fat.status, 0) << fat.err;
    const auto dst = quillfen(
        {"--csv", "-", "--filter", "Different Date/Time", "--tolerance", "hours", d.left, d.right});
    // Under "hours" dst.txt counts as equal and leaves the filtered list; fat.txt and late.txt
    // remain.
    EXPECT_EQ(rowLines(dst.out).size(), 2u) << dst.out;
}

TEST(ExcludeOption, LeavesFilesOutAndNamesThemInTheHeading) {
    TempDir root;
    const std::string left = root.dir("left"), right = root.dir("right");
    for (const char* name : {"a.c", "a.o", "b.tmp"})
        root.file(std::string("left/") + name, "x");
    // Only a.c has a partner. The run without exclusions gives 1 for a.o and b.tmp, which stand on
    // the left alone.
    root.file("right/a.c", "x");
    const auto all = quillfen({"--csv", "-", left, right});
    // An empty list must act like no option at all, heading included.
    const auto none = quillfen({"--csv", "-", "--exclude", "", left, right});
    // The capital O must still match a.o, and the blank after the comma must not become part of
    // the second pattern.
    const auto some = quillfen({"--csv", "-", "--exclude", "*.O, *.tmp", left, right});
    EXPECT_EQ(all.status, 1) << all.err;
    // No exclusions: the report as it always was, byte for byte.
    EXPECT_EQ(all.out.substr(0, 36), "File Specs: *.*,,Filter: All Files,,");
    EXPECT_EQ(none.out, all.out);
    // After the file patterns, in the column they leave empty; quoted for the comma.
    EXPECT_EQ(some.out.substr(0, 57),
              "File Specs: *.*,\"Exclude: *.O, *.tmp\",Filter: All Files,,");
    EXPECT_EQ(rowLines(some.out), std::vector<std::string>{"a.c,1,12/31/99,7:00:00pm,,a.c,1,"
                                                           "12/31/99,7:00:00pm,,,,"});
    EXPECT_EQ(some.status, 0) << some.err;
    // Excluded files are missing from the totals too: the left side counts 1 file, not 3.
    EXPECT_NE(some.out.find("\r\nFiles:,1,,,,Files:,1\r\n"), std::string::npos);
}

TEST(OptionsArguments, BadOnesAreTrouble) {
    TempDir root;
    const std::string left = root.dir("left"), right = root.dir("right");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--csv", "-", "--tolerance", "1h", left, right}, "unknown tolerance '1h'"},
        {{"--csv", "-", "--tolerance"}, "needs a value"},
        {{"--tolerance", "2s", left, right}, "need --csv, --pdf or --sync"},
        {{"--exclude", "*.o", left, right}, "need --csv, --pdf or --sync"},
    };
    // Status 2 keeps bad usage apart from 1, which means that differences were found.
    for (const auto& c : cases) {
        const auto r = quillfen(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace quillfen
