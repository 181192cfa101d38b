// Refresh Automatically reading only what the watch saw change: after each kind of change,
// through the real inotify watch on real directories, the rows, cell texts, marks, totals,
// current rows and top row are those of a whole read of the same directories; and the
// changes the names cannot tell are read whole.
#include "compare/comparison_pipeline.h"
#include "compare/kept_view.h"
#include "platform/directory_changes.h"
#include "support/compared_dirs.h"
#include "support/counting_reader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace quillfen {
namespace {

namespace fs = std::filesystem;
using test::CountingReader;

// Everything the user sees of a workspace, as text: each row's cells and marks, the
// totals, the current rows, the active list, the top row and the counts of left out files.
std::vector<std::string> seen(const Workspace& ws, int topRow) {
    std::vector<std::string> out;
    const Comparison& c = ws.comparison;
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        std::string line = std::to_string(r) + ":";
        for (const Side s : kBothSides) {
            line += c.marked(s, r) ? " [x]" : " [ ]";
            for (int col = colName; col < kColumnCount; ++col)
                line += " |" + cellText(c, s, r, Column(col), ws.formats);
        }
        out.push_back(line);
    }
    for (const Side s : kBothSides) {
        const SideState& side = ws.side(s);
        out.push_back("totals " + ws.panelText(s) + " current " + std::to_string(side.currentRow) +
                      " excluded " + std::to_string(side.excludedFiles) + " unreadable " +
                      std::to_string(side.unreadable) + " identity " +
                      std::to_string(side.listedIdentity ? side.listedIdentity->inode : 0));
    }
    out.push_back("active " + std::to_string(int(ws.activeSide)) + " top " +
                  std::to_string(topRow) + " status " + ws.statusText);
    return out;
}

enum class Read { Named, Whole };

// Both sides compared and watched as the window does it: the watch begins, what it saw is
// dropped as the read begins. Marks, current rows and a top row are set.
struct Fixture : test::ComparedDirs {
    CountingReader reader;
    std::unique_ptr<DirectoryChanges> watch = makeDirectoryChanges();
    int topRow = 1;

    Fixture() {
        root.file("left/a.txt", "aa", 1'000'000'000);
        root.file("left/b.txt", "b", 1'000'000'000);
        root.file("left/c.txt", "ccc", 1'100'000'000);
        root.file("left/\xff\xfe.txt", "x", 1'000'000'000);
        root.file("left/README.TXT", "r", 1'000'000'000);
        root.file("left/x.bak", "k", 1'000'000'000);
        root.file("right/a.txt", "a", 1'000'000'000);
        root.file("right/b.txt", "b", 1'200'000'000);
        root.file("right/d.txt", "dddd", 1'000'000'000);
        root.file("right/\xff\xfe.txt", "y", 1'000'000'000);
        ws.side(Side::Left).highlighted = left;
        ws.side(Side::Right).highlighted = right;
        ws.exclusions = "*.bak";
        watch->watch(0, left);
        watch->watch(1, right);
        takeNames();
        compare();
        for (const auto& [side, name] : {std::pair{Side::Left, "b.txt"}, {Side::Right, "d.txt"}})
            ws.comparison.setMark(side, test::rowOf(ws.comparison, side, name), true);
        for (const Side s : kBothSides)
            ws.ShowSideTotals(s);
        ws.side(Side::Left).currentRow = int(test::rowOf(ws.comparison, Side::Left, "c.txt"));
        ws.side(Side::Right).currentRow = int(test::rowOf(ws.comparison, Side::Right, "d.txt"));
        ws.activeSide = Side::Right;
    }

    PerSide<ChangedNames> takeNames() {
        (void)watch->takeChanges();
        return {{watch->takeNames(0), watch->takeNames(1)}};
    }

    // The refresh as the window runs it: each side watched again, the changes taken as the
    // read begins.
    int refresh(Workspace& w, bool withChanges) {
        ComparisonPipeline run(ComparisonKind::Refresh, w);
        if (withChanges) {
            watch->watch(0, run.request().directories.left());
            watch->watch(1, run.request().directories.right());
        }
        EXPECT_FALSE(run.check(reader).refusal);
        if (withChanges)
            run.changesSeen(w, takeNames());
        return run.apply(w, run.read(reader), topRow).topRow;
    }

    // The refresh by the changes beside a whole read of the same directories, each from
    // the workspace as it was; the refreshed one is kept.
    void expectRefreshedAsReadWhole(PerSide<Read> expected, const char* what) {
        Workspace whole = ws;
        reader.reset();
        const int top = refresh(ws, true);
        for (const Side s : kBothSides) {
            const std::string& dir = ws.side(s).listedDirectory;
            EXPECT_EQ(reader.wholeReads(dir), expected[s] == Read::Whole ? 1 : 0)
                << what << ", side " << sideNumber(s);
            if (expected[s] == Read::Named) {
                EXPECT_EQ(reader.namedReads(dir), 1) << what << ", side " << sideNumber(s);
            }
        }
        const int wholeTop = refresh(whole, false);
        EXPECT_EQ(seen(ws, top), seen(whole, wholeTop)) << what;
    }

    void grow(const std::string& path, const std::string& more) const {
        std::ofstream(path, std::ios::app | std::ios::binary) << more;
    }
    void setTime(const std::string& path, std::int64_t seconds) const {
        const timespec t[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), t, 0), 0);
    }
};

struct Case {
    const char* what;
    std::function<void(Fixture&)> change;
    PerSide<Read> read;
};

const Case kCases[] = {
    {"a file added",
     [](Fixture& f) { f.root.file("left/e.txt", "eeeee", 1'300'000'000); },
     {Read::Named, Read::Named}},
    {"a marked file removed",
     [](Fixture& f) { fs::remove(f.left + "/b.txt"); },
     {Read::Named, Read::Named}},
    {"the current file removed",
     [](Fixture& f) { fs::remove(f.right + "/d.txt"); },
     {Read::Named, Read::Named}},
    {"a marked file grown",
     [](Fixture& f) { f.grow(f.right + "/d.txt", "more"); },
     {Read::Named, Read::Named}},
    {"a file touched, its time alone",
     [](Fixture& f) { f.setTime(f.left + "/a.txt", 1'000'000'000 + 86400); },
     {Read::Named, Read::Named}},
    {"a file renamed, the old name gone and the new there in one burst",
     [](Fixture& f) { fs::rename(f.left + "/c.txt", f.left + "/zz.txt"); },
     {Read::Named, Read::Named}},
    {"a file renamed over another",
     [](Fixture& f) { fs::rename(f.left + "/c.txt", f.left + "/a.txt"); },
     {Read::Named, Read::Named}},
    {"a file replaced by a directory",
     [](Fixture& f) {
         fs::remove(f.left + "/c.txt");
         fs::create_directory(f.left + "/c.txt");
     },
     {Read::Named, Read::Named}},
    {"a name that is not UTF-8 grown, and another added",
     [](Fixture& f) {
         f.grow(f.left + "/\xff\xfe.txt", "zz");
         f.root.file("right/caf\xe9.txt", "c", 1'000'000'000);
     },
     {Read::Named, Read::Named}},
    {"a name of another letter case beside one",
     [](Fixture& f) { f.root.file("left/Readme.txt", "rr", 1'000'000'000); },
     {Read::Named, Read::Named}},
    {"a link to a file and a link to nowhere",
     [](Fixture& f) {
         f.root.link("left/to-a.txt", "a.txt");
         f.root.link("right/nowhere.txt", "missing");
     },
     {Read::Named, Read::Named}},
    {"a name the file specification leaves out",
     [](Fixture& f) { f.root.file("left/e.log", "l", 1'000'000'000); },
     {Read::Named, Read::Named}},
    {"a subdirectory, a FIFO and an engine's temporary file",
     [](Fixture& f) {
         f.root.dir("left/sub.txt");
         f.root.fifo("right/pipe.txt");
         f.root.file("right/.qf-abcdefghijkl.tmp", "t");
     },
     {Read::Named, Read::Named}},
    {"a name the exclusions leave out: its count is read whole",
     [](Fixture& f) { f.root.file("left/y.bak", "k", 1'000'000'000); },
     {Read::Whole, Read::Named}},
    {"changes on both sides at once",
     [](Fixture& f) {
         fs::remove(f.left + "/a.txt");
         f.root.file("left/f.txt", "f", 1'000'000'000);
         f.grow(f.right + "/b.txt", "bb");
         fs::rename(f.right + "/a.txt", f.right + "/c.txt");
     },
     {Read::Named, Read::Named}},
    {"the directory removed and made again",
     [](Fixture& f) {
         fs::remove_all(f.left);
         fs::create_directory(f.left);
         f.root.file("left/b.txt", "b", 1'000'000'000);
     },
     {Read::Whole, Read::Named}},
    {"the directory moved away and another moved in",
     [](Fixture& f) {
         const std::string other = f.root.dir("other");
         f.root.file("other/a.txt", "aa", 1'000'000'000);
         fs::rename(f.right, f.root / "right.old");
         fs::rename(other, f.right);
     },
     {Read::Named, Read::Whole}},
    {"the directory's own permissions",
     [](Fixture& f) { fs::permissions(f.left, fs::perms::owner_all); },
     {Read::Whole, Read::Named}},
    {"the exclusions in force changed",
     [](Fixture& f) {
         f.ws.exclusions = "a.*";
         f.root.file("left/g.txt", "g");
     },
     {Read::Whole, Read::Whole}},
    {"the display filter in force changed",
     [](Fixture& f) {
         f.ws.filter = DisplayFilter::DifferentSize;
         f.root.file("left/g.txt", "g");
     },
     {Read::Whole, Read::Whole}},
};

TEST(ChangedRead, EachChangeShowsWhatAWholeReadShows) {
    for (const Case& c : kCases) {
        Fixture f;
        c.change(f);
        f.expectRefreshedAsReadWhole(c.read, c.what);
    }
}

// The file patterns box holds another text than the rows were read with: the refresh
// reads with the listed one, by names, as a whole refresh would.
TEST(ChangedRead, TheListedFileSpecificationIsTheOneRead) {
    Fixture f;
    f.ws.fileSpec = "*.log";
    f.root.file("left/h.txt", "h");
    f.root.file("left/h.log", "h");
    f.expectRefreshedAsReadWhole({Read::Named, Read::Named}, "another text typed");
    EXPECT_EQ(f.ws.fileSpec, "*.log");
}

// Refresh after refresh, each reading by names from the rows the last one made: what was
// removed, added back, renamed to long names and back stays what a whole read shows, while
// the unused names pile up and are let go.
TEST(ChangedRead, ManyRefreshesInARowStayAsAWholeRead) {
    Fixture f;
    const std::string longName = std::string(200, 'n');
    for (int i = 0; i < 60; ++i) {
        const std::string from = f.left + (i % 2 == 0 ? "/c.txt" : "/" + longName + ".txt");
        const std::string to = f.left + (i % 2 == 0 ? "/" + longName + ".txt" : "/c.txt");
        fs::rename(from, to);
        f.root.file("right/n" + std::to_string(i) + ".txt", std::string(std::size_t(i), 'x'));
        if (i % 3 == 0)
            fs::remove(f.right + "/n" + std::to_string(i / 3) + ".txt");
        f.expectRefreshedAsReadWhole({Read::Named, Read::Named},
                                     ("refresh " + std::to_string(i)).c_str());
    }
}

// More changes than the watch could queue: the names are lost, the side is read whole.
TEST(ChangedRead, AWatchThatOverflowedIsReadWhole) {
    long limit = 0;
    if (std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> limit;
        limit <= 0 || limit > 200'000)
        GTEST_SKIP() << "the watch's queue holds " << limit << " events";
    Fixture f;
    // Two files touched in turn: the queue merges only an event equal to the last one.
    for (long i = 0; i <= limit / 2 + 16; ++i) {
        f.setTime(f.left + "/a.txt", 1'000'000'000 + i);
        f.setTime(f.left + "/c.txt", 1'000'000'000 + i);
    }
    f.root.file("left/after.txt", "lost in the overflow");
    f.expectRefreshedAsReadWhole({Read::Whole, Read::Named}, "overflow");
}

// Too many names for reading them one by one to pay.
TEST(ChangedRead, ManyChangedNamesAreReadWhole) {
    Fixture f;
    for (int i = 0; i < 300; ++i)
        f.root.file("left/m" + std::to_string(i) + ".txt", "m");
    f.expectRefreshedAsReadWhole({Read::Whole, Read::Named}, "many names");
}

// A read given up (it threw) leaves the rows of before: the names taken for it are gone
// with it, so the next refresh reads whole.
TEST(ChangedRead, AfterAReadGivenUpTheNextRefreshReadsWhole) {
    Fixture f;
    f.root.file("left/lost.txt", "l");
    {
        ComparisonPipeline run(ComparisonKind::Refresh, f.ws);
        run.changesSeen(f.ws, f.takeNames());
        run.abandon(f.ws); // as the window does when the read throws
    }
    f.root.file("right/later.txt", "l");
    f.expectRefreshedAsReadWhole({Read::Whole, Read::Whole}, "after a read given up");
    const Comparison& c = f.ws.comparison;
    bool shown = false;
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        shown = shown || (c.hasFile(Side::Left, r) && c.nameAt(Side::Left, r) == "lost.txt");
    EXPECT_TRUE(shown);
}

// A watch made anew knows nothing of what came before it: its first names say everything.
TEST(ChangedRead, ANewWatchReadsWhole) {
    Fixture f;
    f.root.file("left/before.txt", "b");
    f.watch = makeDirectoryChanges();
    f.expectRefreshedAsReadWhole({Read::Whole, Read::Whole}, "a new watch");
}

// The dates of the names read again are in the zone the formats were read with, as a whole
// read dates them, not in UTC nor the zone of TZ: a zone of half hours with summer time.
TEST(ChangedRead, TheDatesReadAgainAreInTheListedZone) {
    Fixture f;
    f.ws.formats.timeZone = timeZoneFor(std::string("<+1030>-10:30<+11>-11,M10.1.0,J365/-25:30"));
    {
        ComparisonPipeline run(ComparisonKind::Refresh, f.ws);
        run.apply(f.ws, run.read(f.reader), f.topRow); // the rows dated in that zone
    }
    (void)f.takeNames();
    f.root.file("left/summer.txt", "s", 1'230'000'000);
    f.setTime(f.left + "/a.txt", 1'250'000'000);
    f.expectRefreshedAsReadWhole({Read::Named, Read::Named}, "another zone");
    const Comparison& c = f.ws.comparison;
    for (const auto& [name, t] :
         {std::pair{"summer.txt", 1'230'000'000}, {"a.txt", 1'250'000'000}}) {
        const DosDateTime dos = c.fileAt(Side::Left, test::rowOf(c, Side::Left, name))->dosTime;
        EXPECT_EQ(dos, toDosDateTime(t, f.ws.formats.timeZone)) << name;
        EXPECT_NE(dos, toDosDateTime(t, TimeZone{})) << name;
    }
}

} // namespace
} // namespace quillfen
