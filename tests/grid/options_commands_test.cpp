// The time tolerance chosen and Swap Sides over a workspace of real directories: what is
// stored, what is read again, and where the marks and the current row end up.
#include "grid/options_commands.h"
#include "prefs/map_store.h"
#include "support/compared_dirs.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace quillfen {
namespace {

using test::ComparedDirs;
using test::MapStore;

// Each row starts with the workspace and the options at the same tolerance and makes one choice. A
// new comparison is asked for when one exists and the value really changes, whether or not the
// write succeeds: Exact to HourShifts over a failing store still gives compareAgain true, while
// TwoSeconds to TwoSeconds writes nothing and asks for nothing.
TEST(ChooseTolerance, StoredBeforeTheComparisonAndKeptWhenTheStoreFails) {
    const struct {
        bool compared;
        TimeTolerance from, to;
        bool storeFails;
        bool stored, compareAgain, notStored;
    } cases[] = {
        {true, TimeTolerance::Exact, TimeTolerance::TwoSeconds, false, true, true, false},
        {false, TimeTolerance::Exact, TimeTolerance::HourShifts, false, true, false, false},
        {true, TimeTolerance::TwoSeconds, TimeTolerance::TwoSeconds, false, false, false, false},
        {true, TimeTolerance::Exact, TimeTolerance::HourShifts, true, false, true, true},
        {false, TimeTolerance::Exact, TimeTolerance::TwoSeconds, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.from) << " to " << int(c.to) << ", compared "
                                        << c.compared << ", store fails " << c.storeFails);
        Workspace ws;
        ws.compared = c.compared;
        ws.comparison.tolerance = c.from;
        Options options;
        options.tolerance = c.from;
        MapStore store;
        if (c.storeFails)
            store.failOnWrite = kToleranceKey;

        const ToleranceChoice choice = chooseTolerance(ws, options, store, c.to);
        // The new value has to reach both the options and the comparison in all five rows, so a
        // failed write costs the stored setting but not the choice itself.
        EXPECT_EQ(options.tolerance, c.to);
        EXPECT_EQ(ws.comparison.tolerance, c.to);
        EXPECT_EQ(store.writes,
                  c.stored ? std::vector<std::string>{kToleranceKey} : std::vector<std::string>{});
        EXPECT_EQ(choice.compareAgain, c.compareAgain);
        ASSERT_EQ(choice.notStored.has_value(), c.notStored);
        if (choice.notStored) {
            EXPECT_EQ(choice.notStored->caption, "Error");
            EXPECT_EQ(choice.notStored->text, "Failed to set data for 'TimeTolerance'");
            EXPECT_EQ(choice.notStored->icon, MessageIcon::Stop);
        }
    }
}

// ws.compared is not set here, so there is nothing to read again and the plan crosses the
// highlighted directories instead.
TEST(SwapSides, BeforeAComparisonTheListsOpenEachOthersDirectory) {
    Workspace ws;
    ws.side(Side::Left).highlighted = "/data/left";
    ws.side(Side::Right).highlighted = "/data/right";
    const SwapSidesPlan plan = planSwapSides(ws);
    EXPECT_FALSE(plan.request);
    ASSERT_TRUE(plan.openLists);
    EXPECT_EQ(plan.openLists->left(), "/data/right");
    EXPECT_EQ(plan.openLists->right(), "/data/left");
}

TEST(SwapSides, ReadsWhatWasComparedAndCarriesMarksAndTheCurrentRowAcross) {
    ComparedDirs d;
    d.root.file("left/both.txt", "l", 1000000000);
    d.root.file("right/both.txt", "r", 1000000000);
    d.root.file("left/mine.txt", "m", 1000000000);
    d.root.file("right/theirs.txt", "t", 1000000000);
    d.root.file("left/skip.dat", "s", 1000000000);
    // The pattern keeps skip.dat out of the comparison. It also has to come back in the plan's
    // request, although ws.fileSpec is changed before the plan is made.
    d.ws.fileSpec = "*.txt";
    d.compare();
    Comparison& c = d.ws.comparison;
    // One mark on each side, on different names, so that marks left in place or copied to both
    // sides would show in the set collected below.
    c.setMark(Side::Left, test::rowOf(c, Side::Left, "mine.txt"), true);
    c.setMark(Side::Right, test::rowOf(c, Side::Right, "both.txt"), true);
    d.select("theirs.txt", Side::Right);
    // What the lists and the file patterns say now is not what was compared.
    d.ws.side(Side::Left).highlighted = d.root.path();
    d.ws.fileSpec = "*.*";

    const SwapSidesPlan plan = planSwapSides(d.ws);
    EXPECT_FALSE(plan.openLists);
    ASSERT_TRUE(plan.request);
    EXPECT_EQ(plan.request->directories.left(), d.right);
    EXPECT_EQ(plan.request->directories.right(), d.left);
    EXPECT_EQ(plan.request->fileSpec, "*.txt");

    DirectoryReader& reader = systemDirectoryReader();
    // The order matters: a refusal from check ends the test before anything is read, and apply
    // needs what read returns.
    ComparisonPipeline run(comparisonChoices(ComparisonKind::Swapped), *plan.request);
    ASSERT_FALSE(run.check(reader).refusal);
    const int top = run.apply(d.ws, run.read(reader), 0).topRow;
    EXPECT_EQ(top, 0);

    const Comparison& now = d.ws.comparison;
    EXPECT_EQ(d.ws.side(Side::Left).listedDirectory, d.right);
    EXPECT_EQ(d.ws.side(Side::Right).listedDirectory, d.left);
    // Pairs of side and name are compared instead of row numbers, so the result does not hang on
    // how the swapped rows are ordered. Collecting them all also catches a stray mark.
    std::set<std::pair<Side, std::string>> marks;
    for (std::size_t r = 0; r < now.rows.size(); ++r)
        for (const Side s : kBothSides)
            if (now.marked(s, r))
                marks.insert({s, std::string(now.nameAt(s, r))});
    EXPECT_EQ(marks, (std::set<std::pair<Side, std::string>>{{Side::Right, "mine.txt"},
                                                             {Side::Left, "both.txt"}}));
    // theirs.txt was current in the right list, so its new side, the left, must be active. The
    // assertion on current guards the cast below: a header row of -1 would turn into a huge index.
    EXPECT_EQ(d.ws.activeSide, Side::Left);
    const int current = d.ws.side(Side::Left).currentRow;
    ASSERT_GE(current, 0);
    EXPECT_EQ(now.nameAt(Side::Left, std::size_t(current)), "theirs.txt");
    EXPECT_EQ(d.ws.side(Side::Left).totals.selCount, 1u);
    EXPECT_EQ(d.ws.side(Side::Right).totals.selCount, 1u);
}

} // namespace
} // namespace quillfen
