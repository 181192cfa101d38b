// The comparison run of each kind over one fixture of real directories changed after it
// was compared: what each reads, what the workspace holds while it reads, what the new
// rows keep of the view, the lists and the typed text, and what a failed read leaves.
#include "compare/comparison_pipeline.h"
#include "support/compared_dirs.h"
#include "support/faulty_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quillfen {
namespace {

using Marks = std::set<std::pair<Side, std::string>>;

std::vector<std::string> rowTexts(const Comparison& c) {
    std::vector<std::string> rows;
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        rows.push_back(std::string(c.nameAt(Side::Left, r)) + "|" +
                       std::string(c.nameAt(Side::Right, r)));
    return rows;
}

Marks marksOf(const Comparison& c) {
    Marks marks;
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        for (const Side s : kBothSides)
            if (c.marked(s, r))
                marks.insert({s, std::string(c.nameAt(s, r))});
    return marks;
}

std::uint64_t marksOn(const Marks& marks, Side side) {
    return std::uint64_t(std::count_if(marks.begin(), marks.end(),
                                       [side](const auto& m) { return m.first == side; }));
}

// The name a row shows on `side`, or on the other side where that one is blank.
std::string nameOfRow(const Comparison& c, Side side, int row) {
    if (row < 0 || std::size_t(row) >= c.rows.size())
        return "(row " + std::to_string(row) + ")";
    const auto r = std::size_t(row);
    return std::string(c.hasFile(side, r) ? c.nameAt(side, r) : c.nameAt(other(side), r));
}

// left: a.txt b.txt c.log, right: b.txt d.txt, compared with "*.txt"; then marked and
// moved about as a user would, and changed on disk: a.txt gone, 00.txt and 01.txt made.
struct Fixture : test::ComparedDirs {
    std::string elsewhere = root.dir("other");

    Fixture() {
        root.file("left/a.txt", "1");
        root.file("left/b.txt", "22");
        root.file("left/c.log", "3");
        root.file("right/b.txt", "4");
        root.file("right/d.txt", "5");
        root.file("other/o.txt", "6");
        ws.fileSpec = "*.txt";
        compare();
        Comparison& c = ws.comparison;
        for (const auto& [side, name] :
             Marks{{Side::Left, "a.txt"}, {Side::Left, "b.txt"}, {Side::Right, "d.txt"}}) {
            const std::size_t row = test::rowOf(c, side, name);
            c.setMark(side, row, true);
            followMark(ws.side(side).totals, c.fileAt(side, row)->size, true);
        }
        ws.side(Side::Left).currentRow = int(test::rowOf(c, Side::Left, "a.txt"));
        ws.side(Side::Right).currentRow = int(test::rowOf(c, Side::Right, "d.txt"));
        ws.activeSide = Side::Right;
        // The user moves on without comparing.
        ws.side(Side::Left).highlighted = elsewhere;
        ws.fileSpec = "";
        ws.statusText = "Files copied";
        std::filesystem::remove(root / "left/a.txt");
        root.file("left/00.txt", "7");
        root.file("left/01.txt", "8");
    }

    std::string dir(const std::string& name) const { return root / name; }
    int shownTopRow() const { return int(test::rowOf(ws.comparison, Side::Left, "b.txt")); }
};

struct KindCase {
    ComparisonKind kind;
    PerSide<const char*> reads;
    const char* patterns;
    // While it reads.
    bool released;
    const char* readingStatus;
    const char* readingSpec;
    // Once applied.
    std::vector<std::string> rows;
    Marks marks;
    Side active;
    PerSide<const char*> current; // the name on each side's current row
    const char* top;              // the name on the top row
    const char* status;
    PerSide<const char*> leftList; // open and highlighted
    const char* typed;
};

const KindCase kKindCases[] = {
    {ComparisonKind::Fresh,
     {"other", "right"},
     "*.*",
     true,
     "Reading directories",
     "*.*",
     {"|b.txt", "|d.txt", "o.txt|"},
     {},
     Side::Left,
     {"b.txt", "b.txt"},
     "b.txt",
     "",
     {"other", "other"},
     "*.*"},
    {ComparisonKind::Refresh,
     {"left", "right"},
     "*.txt",
     false,
     "Files copied",
     "",
     {"00.txt|", "01.txt|", "b.txt|b.txt", "|d.txt"},
     {{Side::Left, "b.txt"}, {Side::Right, "d.txt"}}, // a.txt's mark went with it
     Side::Right,
     {"b.txt", "d.txt"}, // a.txt gone: the next row that remains
     "b.txt",
     "Refreshed",
     {"left", "other"},
     ""},
    {ComparisonKind::Swapped,
     {"right", "left"},
     "*.txt",
     false,
     "Reading directories",
     "",
     {"|00.txt", "|01.txt", "b.txt|b.txt", "d.txt|"},
     {{Side::Right, "b.txt"}, {Side::Left, "d.txt"}},
     Side::Left,
     {"d.txt", "b.txt"},
     "b.txt",
     "",
     {"right", "right"},
     "*.txt"},
};

TEST(ComparisonPipeline, EachKindReadsKeepsAndShowsWhatItSays) {
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(int(c.kind));
        Fixture f;
        ComparisonPipeline run(c.kind, f.ws);
        EXPECT_EQ(run.request().directories.left(), f.dir(c.reads.left()));
        EXPECT_EQ(run.request().directories.right(), f.dir(c.reads.right()));
        EXPECT_EQ(run.request().fileSpec, c.patterns);
        ASSERT_EQ(run.check(systemDirectoryReader()).outcome, CompareOutcome::Compared);

        const int top = f.shownTopRow();
        run.begin(f.ws);
        run.release(f.ws);
        EXPECT_EQ(f.ws.statusText, c.readingStatus);
        EXPECT_EQ(f.ws.fileSpec, c.readingSpec);
        EXPECT_EQ(f.ws.comparison.side(Side::Left).size() == 0, c.released);
        EXPECT_EQ(f.ws.side(Side::Left).totals.selCount, c.released ? 0u : 2u); // a.txt, b.txt
        // Rows let go or not, the side keeps the directory its rows came from.
        EXPECT_EQ(f.ws.side(Side::Left).listedDirectory, f.left);

        ComparisonRead read = run.read(systemDirectoryReader());
        const ComparisonShown shown = run.apply(f.ws, std::move(read), top);
        const Comparison& now = f.ws.comparison;
        EXPECT_TRUE(shown.messages().empty());
        EXPECT_EQ(rowTexts(now), c.rows);
        EXPECT_EQ(marksOf(now), c.marks);
        for (const Side s : kBothSides)
            EXPECT_EQ(f.ws.side(s).totals.selCount, marksOn(c.marks, s));
        EXPECT_EQ(f.ws.activeSide, c.active);
        for (const Side s : kBothSides)
            EXPECT_EQ(nameOfRow(now, s, f.ws.side(s).currentRow), c.current[s]);
        EXPECT_EQ(nameOfRow(now, Side::Left, shown.topRow), c.top);
        EXPECT_EQ(f.ws.statusText, c.status);
        EXPECT_EQ(f.ws.side(Side::Left).openDirectory, f.dir(c.leftList.left()));
        EXPECT_EQ(f.ws.side(Side::Left).highlighted, f.dir(c.leftList.right()));
        EXPECT_EQ(f.ws.fileSpec, c.typed);
        // What the rows came from, for the commands that act on them.
        EXPECT_EQ(f.ws.side(Side::Left).listedDirectory, f.dir(c.reads.left()));
        EXPECT_EQ(f.ws.side(Side::Right).listedDirectory, f.dir(c.reads.right()));
        EXPECT_EQ(f.ws.listedFileSpec, c.patterns);
    }
}

TEST(ComparisonPipeline, AReadThatFailsLeavesTheRowsItKeptAndTheStatus) {
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(int(c.kind));
        Fixture f;
        test::FaultyReader reader;
        reader.throwing.insert(f.right); // every kind reads it
        const Marks marked = marksOf(f.ws.comparison);
        const std::vector<std::string> shownRows = rowTexts(f.ws.comparison);
        ComparisonPipeline run(c.kind, f.ws);
        run.begin(f.ws);
        run.release(f.ws);
        EXPECT_THROW((void)run.read(reader), std::bad_alloc);
        run.abandon(f.ws);
        EXPECT_EQ(f.ws.statusText, "Files copied");
        EXPECT_EQ(rowTexts(f.ws.comparison),
                  c.released ? std::vector<std::string>{"|"} : shownRows);
        EXPECT_EQ(marksOf(f.ws.comparison), c.released ? Marks{} : marked);
        for (const Side s : kBothSides) {
            EXPECT_EQ(f.ws.side(s).listedDirectory, s == Side::Left ? f.left : f.right);
            EXPECT_EQ(f.ws.side(s).totals.selCount, c.released ? 0u : marksOn(marked, s));
        }
        EXPECT_EQ(f.ws.listedFileSpec, "*.txt");
    }
}

// A side that cannot be read shows no files and says why; the other side is shown.
TEST(ComparisonPipeline, AnUnreadableSideIsEmptyAndItsMessageHandedBack) {
    for (const ComparisonKind kind :
         {ComparisonKind::Fresh, ComparisonKind::Refresh, ComparisonKind::Swapped}) {
        SCOPED_TRACE(int(kind));
        Fixture f;
        f.ws.side(Side::Left).highlighted = f.left;
        test::FaultyReader reader;
        reader.unreadable.insert(f.right);
        ComparisonPipeline run(kind, f.ws);
        run.begin(f.ws);
        run.release(f.ws);
        const ComparisonShown shown = run.apply(f.ws, run.read(reader), 0);
        const Side bad = kind == ComparisonKind::Swapped ? Side::Left : Side::Right;
        EXPECT_FALSE(shown.unreadable[other(bad)]);
        ASSERT_TRUE(shown.unreadable[bad]);
        EXPECT_EQ(shown.unreadable[bad]->text,
                  "Unable to read directory " + f.right + "\n" +
                      std::make_error_code(std::errc::io_error).message());
        EXPECT_EQ(shown.messages().size(), 1u);
        EXPECT_TRUE(f.ws.side(bad).unreadable);
        EXPECT_EQ(f.ws.side(bad).totals.fileCount, 0u);
        EXPECT_EQ(f.ws.side(bad).totals.selCount, 0u); // no mark survives on no file
        EXPECT_GT(f.ws.side(other(bad)).totals.fileCount, 0u);
    }
}

} // namespace
} // namespace quillfen
