// The time tolerance and the exclusions, through a real comparison of two directories.
#include "compare/compare.h"
#include "support/compared_dirs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::localTime;
using test::ScopedTimeZone;
using test::ScriptedPrompter;
using test::TempDir;

// Fails on any message the run shows, so the tests below use it only for comparisons that should
// pass in silence. A fatal failure in here returns from this helper alone.
void compare(Workspace& ws, const std::string& left, const std::string& right) {
    ScriptedPrompter prompter;
    ASSERT_NO_FATAL_FAILURE(test::compareDirectories(ws, left, right, prompter));
    ASSERT_TRUE(prompter.messages.empty());
}

// Keeps the order of the rows and gives an empty string where only the right side has a file, so
// blanks can be expected at their place.
std::vector<std::string> leftNames(const Workspace& ws) {
    std::vector<std::string> names;
    for (std::size_t r = 0; r < ws.comparison.rows.size(); ++r)
        names.emplace_back(ws.comparison.nameAt(Side::Left, r));
    return names;
}

TEST(TimeTolerance, DecidesEveryDateOfTheComparison) {
    // New York springs forward at 2:00 on 8 March 2026: 1:30 EST and one true hour later
    // are 3:30 EDT, two hours apart on the local clock.
    ScopedTimeZone tz("America/New_York");
    // An even second, so t and t + 1 fall into the same two-second step of a DOS time, while t + 2
    // is in the next one.
    const std::int64_t t = localTime(2026, 6, 1, 10, 0, 0);
    // True seconds decide, not the local clock: 3600 s after this the clock shows 3:30, two hours
    // on, yet the pair counts as a shift of one hour.
    const std::int64_t spring = localTime(2026, 3, 8, 1, 30, 0);
    // 7200 s later the clock shows 3:30, three hours on. It still passes as a two-hour shift,
    // while the plain "three-hours" case does not.
    const std::int64_t early = localTime(2026, 3, 8, 0, 30, 0);
    const std::int64_t na = -50 * 86400; // 1969: no DOS date, shown "N/A"
    struct Case {
        const char* name;
        std::int64_t left, right;
        // Indexed by the position in the tolerances array below, so the two orders must be changed
        // together.
        bool differs[3]; // under exact, 2s, hours
    };
    // Under hour shifts a difference may miss one or two hours by up to two seconds: 3598 and 3602
    // pass, 3603 does not. The right time is the same or later in each case, which the checks on
    // the newer side rely on.
    const Case cases[] = {
        {"same", t, t, {false, false, false}},
        {"one-second-same-key", t, t + 1, {false, false, false}},
        {"two-seconds", t, t + 2, {true, false, true}},
        {"odd-two-seconds", t + 1, t + 3, {true, false, true}},
        // The keys show 10:00:00 and 10:00:02, but the files are 3 s apart.
        {"three-seconds", t, t + 3, {true, true, true}},
        {"hour", t, t + 3600, {true, true, false}},
        {"hour-less-two", t, t + 3598, {true, true, false}},
        {"hour-plus-two", t, t + 3602, {true, true, false}},
        {"hour-plus-three", t, t + 3603, {true, true, true}},
        {"two-hours", t, t + 7200, {true, true, false}},
        {"three-hours", t, t + 10800, {true, true, true}},
        {"hour-across-spring", spring, spring + 3600, {true, true, false}},
        {"two-hours-across-spring", early, early + 7200, {true, true, false}},
        {"na-two-seconds", na, na + 2, {true, false, true}},
        {"na-hour", na, na + 3600, {true, true, false}},
    };
    TempDir d;
    const std::string left = d.dir("left"), right = d.dir("right");
    // Both files hold the same single byte, so nothing but the time can tell a pair apart.
    for (const Case& c : cases) {
        d.file(std::string("left/") + c.name, "x", c.left);
        d.file(std::string("right/") + c.name, "x", c.right);
    }
    const TimeTolerance tolerances[] = {TimeTolerance::Exact, TimeTolerance::TwoSeconds,
                                        TimeTolerance::HourShifts};
    for (std::size_t ti = 0; ti < 3; ++ti) {
        Workspace ws;
        // The tolerance has to be set before the run, because the filter applied during the run
        // depends on it as well.
        ws.comparison.tolerance = tolerances[ti];
        compare(ws, left, right);
        const Comparison& cmp = ws.comparison;
        ASSERT_EQ(cmp.rows.size(), std::size(cases));
        for (std::size_t r = 0; r < cmp.rows.size(); ++r) {
            const std::string name(cmp.nameAt(Side::Left, r));
            // Rows come in the order of their match keys, not of the table, so the expectation is
            // looked up by name.
            const auto it = std::find_if(std::begin(cases), std::end(cases),
                                         [&](const Case& c) { return name == c.name; });
            ASSERT_NE(it, std::end(cases));
            const bool differs = it->differs[ti];
            SCOPED_TRACE(name + " under " + std::string(toleranceName(tolerances[ti])));
            EXPECT_EQ(differentDateKey(cmp, r), differs);
            const RowMarks m = rowMarks(cmp, r);
            // With the right file never the older one, a date that differs must mark the right as
            // newer and the left never.
            EXPECT_EQ(m.rightNewer, differs);
            EXPECT_FALSE(m.leftNewer);
        }

        // The filter of the run follows too: only the rows that still differ stay.
        ws.filter = DisplayFilter::DifferentDateTime;
        // Reads the directories again, now with the filter set. Each tolerance leaves some
        // differing rows (13, 10 and 6), so the blank row of an empty result does not come up
        // here.
        compare(ws, left, right);
        std::vector<std::string> expected;
        for (const Case& c : cases)
            if (c.differs[ti])
                expected.push_back(c.name);
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> shown = leftNames(ws);
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, expected) << toleranceName(tolerances[ti]);
    }
}

TEST(TimeTolerance, NamesAndDefinitions) {
    // The name of each tolerance must parse back to the same value. Names are matched exactly, so
    // the "2S" below is refused.
    for (const auto t :
         {TimeTolerance::Exact, TimeTolerance::TwoSeconds, TimeTolerance::HourShifts})
        EXPECT_EQ(parseTolerance(toleranceName(t)), t);
    EXPECT_EQ(parseTolerance("2S"), std::nullopt);
    EXPECT_EQ(parseTolerance(""), std::nullopt);
    // Both directions count alike.
    EXPECT_TRUE(withinTolerance(-3602, TimeTolerance::HourShifts));
    // The sign says only which side is later. Above, -3602 is two seconds beyond an hour and
    // passes in the same way.
    EXPECT_TRUE(withinTolerance(-2, TimeTolerance::TwoSeconds));
    EXPECT_FALSE(withinTolerance(2, TimeTolerance::HourShifts)); // seconds are not a shift
    // Exact allows no true difference at all here. That "one-second-same-key" still counts as
    // equal above comes from its equal DOS times.
    EXPECT_FALSE(withinTolerance(1, TimeTolerance::Exact));
}

TEST(Exclusions, LeaveMatchingFilesOutOfBothSides) {
    TempDir d;
    const std::string left = d.dir("left"), right = d.dir("right");
    // "main.O" tries the letter case, ".git" a leading dot, and "keep.tmpx" shows that "*.tmp" has
    // to match the whole name and not just its beginning.
    for (const char* name : {"main.c", "main.O", "notes.tmp", "readme", ".git", "keep.tmpx"}) {
        d.file(std::string("left/") + name, "l");
        d.file(std::string("right/") + name, "r");
    }
    // Without a partner on the left this gives a row with an empty left name, between "notes.tmp"
    // and "readme". That is the "" in the expected lists.
    d.file("right/only.o", "r");
    struct Case {
        const char* fileSpec;
        const char* exclusions;
        std::vector<std::string> shown;
    };
    // An exclusion wins over the file specification: "*.c,*.o" without "*.o" leaves only "main.c".
    // Empty items as in ",, " exclude nothing, and excluding everything leaves the one blank row.
    const Case cases[] = {
        {"*.*", "", {".git", "keep.tmpx", "main.c", "main.O", "notes.tmp", "", "readme"}},
        // Windows rules: ASCII case ignored, blanks around items trimmed, "*" as a name.
        {"*.*", "*.o, *.tmp, .git", {"keep.tmpx", "main.c", "readme"}},
        {"*.*", "readme.*", {".git", "keep.tmpx", "main.c", "main.O", "notes.tmp", ""}},
        {"*.c,*.o", "*.o", {"main.c"}},
        {"*.*", ",, ", {".git", "keep.tmpx", "main.c", "main.O", "notes.tmp", "", "readme"}},
        {"*.*", "*", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fileSpec) + " without " + c.exclusions);
        Workspace ws;
        ws.fileSpec = c.fileSpec;
        ws.exclusions = c.exclusions;
        compare(ws, left, right);
        EXPECT_EQ(leftNames(ws), c.shown);
        // Nothing excluded is counted either.
        const auto files = std::count_if(c.shown.begin(), c.shown.end(),
                                         [](const std::string& n) { return !n.empty(); });
        // Blank names stand for rows without a left file, so they are left out of the expected
        // count.
        EXPECT_EQ(ws.side(Side::Left).totals.fileCount, std::uint64_t(files));
        // The text goes into the history as it was given, even ",, " which excludes nothing. An
        // empty text is not recorded.
        EXPECT_EQ(ws.exclusionHistory, *c.exclusions ? std::vector<std::string>{c.exclusions}
                                                     : std::vector<std::string>{});
    }
}

} // namespace
} // namespace quillfen
