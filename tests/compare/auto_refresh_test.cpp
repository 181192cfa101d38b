// Refresh Automatically's decisions over real directories that change: a side that cannot
// be read, a directory that goes and comes back, one directory on both sides, a read that
// throws. The window's part (the watcher and the message boxes) is a record here; the
// steps are run as the window runs them.
#include "compare/auto_refresh.h"
#include "support/compared_dirs.h"
#include "support/faulty_reader.h"

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quillfen {
namespace {

namespace fs = std::filesystem;

// The window, as far as a refresh needs one: what each side watches and what was said.
struct Window {
    Window(Workspace& w, DirectoryReader& r) : ws(w), reader(r) {}
    Workspace& ws;
    DirectoryReader& reader;
    AutoRefresh refresh;
    bool on = false;
    PerSide<std::string> watched;
    std::vector<Message> said;
    std::int64_t now = 0;

    void watch(const PerSide<std::string>& directories) {
        watched = refresh.watchedOf(directories);
    }
    void take(const RefreshStep& step) {
        for (const Side s : kBothSides)
            if (step.unwatch[s])
                watched[s].clear();
        said.insert(said.end(), step.messages.begin(), step.messages.end());
    }
    void turnOn() {
        on = true;
        watch(refresh.started(ws));
    }
    // F5.
    void compare() {
        ComparisonPipeline run(ComparisonKind::Fresh, ws);
        ASSERT_EQ(run.check(reader).outcome, CompareOutcome::Compared);
        if (on) {
            refresh.comparisonBegins();
            watch(run.request().directories);
            refresh.readBegins();
        }
        run.begin(ws);
        run.release(ws);
        const ComparisonShown shown = run.apply(ws, run.read(reader), 0);
        const std::vector<Message> messages = shown.messages();
        said.insert(said.end(), messages.begin(), messages.end());
        if (on)
            take(refresh.comparisonShown(ws));
    }
    // A change was seen and its quiet moment passed. Whether new rows were shown.
    bool refreshAfterAChange() {
        refresh.changed(now += 1000);
        ComparisonPipeline run(ComparisonKind::Refresh, ws);
        watch(run.request().directories);
        const CompareCheck check = run.check(reader);
        if (check.refusal) {
            take(refresh.refused(check, ws, reader));
            return false;
        }
        refresh.readBegins();
        std::optional<ComparisonRead> read;
        try {
            read.emplace(run.read(reader));
        } catch (const std::exception& e) {
            run.abandon(ws);
            take(refresh.failed(e.what(), ws, reader));
            return false;
        }
        take(refresh.shown(run.apply(ws, std::move(*read), 0)));
        return true;
    }
};

// left: a.txt, right: b.txt, compared; the refresh off until a step turns it on.
struct Fixture : test::ComparedDirs {
    test::FaultyReader reader;
    Window window{ws, reader};

    Fixture() {
        root.file("left/a.txt", "a");
        root.file("right/b.txt", "b");
        ws.side(Side::Left).highlighted = left;
        ws.side(Side::Right).highlighted = right;
        window.compare();
    }
    std::vector<std::string> names(Side side) const {
        std::vector<std::string> out;
        for (std::size_t r = 0; r < ws.comparison.rows.size(); ++r)
            if (ws.comparison.hasFile(side, r))
                out.emplace_back(ws.comparison.nameAt(side, r));
        return out;
    }
};

enum class Then { TurnOn, Compare, Refresh };

struct Step {
    std::function<void(Fixture&)> change; // on disk or at the reader's seam, first
    Then then;
    // Afterwards.
    bool rowsShown;                 // Refresh only: the new rows came
    std::size_t said;               // messages so far
    const char* lastSaid;           // how the last one begins
    PerSide<bool> watched;          // each side watches its directory
    std::vector<std::string> right; // the right side's files
    bool pending = false;           // the change is still to be refreshed
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

const std::function<void(Fixture&)> kNothing = [](Fixture&) {};

std::string unreadableText(const std::string& dir) {
    return "Unable to read directory " + dir + "\n" +
           std::make_error_code(std::errc::io_error).message();
}

const Scenario kScenarios[] = {
    {"a side unreadable, then readable again",
     {
         {kNothing, Then::TurnOn, false, 0, "", {true, true}, {"b.txt"}},
         {[](Fixture& f) { f.reader.unreadable = {f.right}; },
          Then::Refresh,
          true,
          1,
          "Unable to read directory ",
          {true, false},
          {}},
         // Said once: a change on the other side refreshes and says nothing more.
         {[](Fixture& f) { f.root.file("left/l.txt"); },
          Then::Refresh,
          true,
          1,
          "Unable to read directory ",
          {true, false},
          {}},
         // Read again, but watched only after the next comparison.
         {[](Fixture& f) {
              f.reader.unreadable.clear();
              f.root.file("right/c.txt");
          },
          Then::Refresh,
          true,
          1,
          "Unable to read directory ",
          {true, false},
          {"b.txt", "c.txt"}},
         // Failing after it was read is news.
         {[](Fixture& f) { f.reader.unreadable = {f.right}; },
          Then::Refresh,
          true,
          2,
          "Unable to read directory ",
          {true, false},
          {}},
         {[](Fixture& f) { f.reader.unreadable.clear(); },
          Then::Compare,
          false,
          2,
          "Unable to read directory ",
          {true, true},
          {"b.txt", "c.txt"}},
     }},
    {"a directory gone, then back",
     {
         {kNothing, Then::TurnOn, false, 0, "", {true, true}, {"b.txt"}},
         // The rows stay, and its return is awaited: the side is not given up on.
         {[](Fixture& f) { fs::remove_all(f.right); },
          Then::Refresh,
          false,
          1,
          "Unable to open directory ",
          {true, true},
          {"b.txt"},
          false},
         {[](Fixture& f) { f.root.file("left/l.txt"); },
          Then::Refresh,
          false,
          1,
          "Unable to open directory ",
          {true, true},
          {"b.txt"}},
         {[](Fixture& f) {
              f.root.dir("right");
              f.root.file("right/c.txt");
          },
          Then::Refresh,
          true,
          1,
          "Unable to open directory ",
          {true, true},
          {"c.txt"}},
         {[](Fixture& f) { fs::remove_all(f.right); },
          Then::Refresh,
          false,
          2,
          "Unable to open directory ",
          {true, true},
          {"c.txt"}},
     }},
    {"both gone, one back",
     {
         {kNothing, Then::TurnOn, false, 0, "", {true, true}, {"b.txt"}},
         {[](Fixture& f) {
              fs::remove_all(f.left);
              fs::remove_all(f.right);
          },
          Then::Refresh,
          false,
          1,
          "Unable to open directory ",
          {true, true},
          {"b.txt"}},
         // The one still gone was said already.
         {[](Fixture& f) { f.root.dir("left"); },
          Then::Refresh,
          false,
          1,
          "Unable to open directory ",
          {true, true},
          {"b.txt"}},
     }},
    {"the same directory on both sides after a refresh",
     {
         {kNothing, Then::TurnOn, false, 0, "", {true, true}, {"b.txt"}},
         // Nothing is read, both sides are given up on, and the change stays pending.
         {[](Fixture& f) {
              fs::remove_all(f.right);
              fs::create_directory_symlink(f.left, f.right);
          },
          Then::Refresh,
          false,
          1,
          "You cannot select the same directory on both sides",
          {false, false},
          {"b.txt"},
          true},
         {[](Fixture& f) {
              fs::remove(f.right);
              f.root.dir("right");
              f.root.file("right/d.txt");
          },
          Then::Compare,
          false,
          1,
          "You cannot select",
          {true, true},
          {"d.txt"}},
     }},
    {"unreadable at a comparison is not said again by the refresh",
     {
         {kNothing, Then::TurnOn, false, 0, "", {true, true}, {"b.txt"}},
         {[](Fixture& f) { f.reader.unreadable = {f.right}; },
          Then::Compare,
          false,
          1,
          "Unable to read directory ",
          {true, false},
          {}},
         {[](Fixture& f) { f.root.file("left/l.txt"); },
          Then::Refresh,
          true,
          1,
          "Unable to read directory ",
          {true, false},
          {}},
     }},
    {"turned on over rows that could not be read",
     {
         {[](Fixture& f) { f.reader.unreadable = {f.right}; },
          Then::Compare,
          false,
          1,
          "Unable to read directory ",
          {false, false},
          {}},
         {kNothing, Then::TurnOn, false, 1, "Unable to read directory ", {true, false}, {}},
         // What the comparison said is not said again by the refreshes that follow.
         {[](Fixture& f) { f.root.file("left/l.txt"); },
          Then::Refresh,
          true,
          1,
          "Unable to read directory ",
          {true, false},
          {}},
         {[](Fixture& f) { f.root.file("left/m.txt"); },
          Then::Refresh,
          true,
          1,
          "Unable to read directory ",
          {true, false},
          {}},
     }},
    {"a read that throws",
     {
         {kNothing, Then::TurnOn, false, 0, "", {true, true}, {"b.txt"}},
         // Neither directory is gone: both sides are awaited, said once.
         {[](Fixture& f) { f.reader.throwing = {f.right}; },
          Then::Refresh,
          false,
          1,
          "std::bad_alloc",
          {true, true},
          {"b.txt"}},
         {kNothing, Then::Refresh, false, 1, "std::bad_alloc", {true, true}, {"b.txt"}},
         {[](Fixture& f) {
              f.reader.throwing.clear();
              f.root.file("right/c.txt");
          },
          Then::Refresh,
          true,
          1,
          "std::bad_alloc",
          {true, true},
          {"b.txt", "c.txt"}},
         {[](Fixture& f) { f.reader.throwing = {f.left}; },
          Then::Refresh,
          false,
          2,
          "std::bad_alloc",
          {true, true},
          {"b.txt", "c.txt"}},
     }},
};

TEST(AutoRefresh, GivesUpOnASideOnlyAsLongAsItMustAndSaysEachFailureOnce) {
    for (const Scenario& scenario : kScenarios) {
        Fixture f;
        int n = 0;
        for (const Step& step : scenario.steps) {
            SCOPED_TRACE(testing::Message() << scenario.name << ", step " << n++);
            step.change(f);
            switch (step.then) {
            case Then::TurnOn:
                f.window.turnOn();
                break;
            case Then::Compare:
                f.window.compare();
                break;
            case Then::Refresh:
                EXPECT_EQ(f.window.refreshAfterAChange(), step.rowsShown);
                break;
            }
            ASSERT_EQ(f.window.said.size(), step.said);
            if (step.said > 0) {
                EXPECT_EQ(f.window.said.back().text.rfind(step.lastSaid, 0), 0u)
                    << f.window.said.back().text;
            }
            for (const Side s : kBothSides)
                EXPECT_EQ(!f.window.watched[s].empty(), step.watched[s]) << int(s);
            EXPECT_EQ(f.names(Side::Right), step.right);
            EXPECT_EQ(f.window.refresh.pending(), step.pending);
        }
    }
}

TEST(AutoRefresh, ASideIsWatchedWhereItsRowsWereReadFrom) {
    Fixture f;
    f.window.turnOn();
    EXPECT_EQ(f.window.watched.left(), f.left);
    EXPECT_EQ(f.window.watched.right(), f.right);
    // The list moves on without a comparison: the refresh still reads and watches the rows'.
    const std::string elsewhere = f.root.dir("other");
    f.ws.side(Side::Left).highlighted = elsewhere;
    f.root.file("left/c.txt");
    EXPECT_TRUE(f.window.refreshAfterAChange());
    EXPECT_EQ(f.window.watched.left(), f.left);
    EXPECT_EQ(f.ws.side(Side::Left).highlighted, elsewhere);
    f.window.compare();
    EXPECT_EQ(f.window.watched.left(), elsewhere);
    EXPECT_FALSE(f.window.refresh.pending());
    EXPECT_TRUE(f.window.said.empty());
}

TEST(AutoRefresh, AnUnreadableSideIsSaidWithTheDirectoryAndTheReason) {
    Fixture f;
    f.window.turnOn();
    f.reader.unreadable = {f.left};
    EXPECT_TRUE(f.window.refreshAfterAChange());
    ASSERT_EQ(f.window.said.size(), 1u);
    EXPECT_EQ(f.window.said[0].caption, "Error");
    EXPECT_EQ(f.window.said[0].icon, MessageIcon::Warning);
    EXPECT_EQ(f.window.said[0].text, unreadableText(f.left));
    EXPECT_EQ(f.ws.statusText, "Refreshed");
}

} // namespace
} // namespace quillfen
