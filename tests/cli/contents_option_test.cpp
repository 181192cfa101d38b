// --contents end to end: the real program reads every pair of equal size before it writes,
// and its report's column, its rows under the filters and its exit status follow the bytes.
#include "report_runs.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::quillfen;
using test::rowLines;
using test::TempDir;

constexpr std::int64_t kThen = 1'600'000'000; // 09/13/20 8:26:40am in New York

// A copy restored with every date a day later, and a pair of one date whose bytes differ.
struct Restored {
    Restored() {
        root.dir("left");
        root.dir("right");
        root.file("left/same.txt", "same", kThen);
        root.file("right/same.txt", "same", kThen + 86400);
        root.file("left/differ.txt", "left", kThen);
        root.file("right/differ.txt", "rght", kThen);
    }
    TempDir root;
    std::string left = root / "left";
    std::string right = root / "right";
};

constexpr const char* kDifferRow =
    "differ.txt,4,09/13/20,8:26:40am,,differ.txt,4,09/13/20,8:26:40am,,";
constexpr const char* kSameRow = "same.txt,4,09/13/20,8:26:40am,,same.txt,4,09/14/20,8:26:40am,,";

TEST(ContentsOption, TheReportAndTheExitStatusFollowTheBytes) {
    Restored d;
    const struct {
        std::vector<std::string> options;
        std::vector<std::string> rows;
        int status;
    } cases[] = {
        // As always without it: the dates decide, and there is no column N.
        {{}, {std::string(kDifferRow) + ",,", std::string(kSameRow) + ",,Y"}, 1},
        {{"--contents"},
         {std::string(kDifferRow) + ",,,Different", std::string(kSameRow) + ",,,Same"},
         1},
        {{"--contents", "--spec", "same.txt"}, {std::string(kSameRow) + ",,,Same"}, 0},
        {{"--spec", "same.txt"}, {std::string(kSameRow) + ",,Y"}, 1},
        {{"--contents", "--spec", "differ.txt"}, {std::string(kDifferRow) + ",,,Different"}, 1},
        // The same bytes are no newer file: the filter lets the row go, and nothing differs.
        {{"--contents", "--filter", "Right Side Newer"}, {",,,,,,,,,,,,,"}, 0},
        {{"--filter", "Right Side Newer"}, {std::string(kSameRow) + ",,Y"}, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--csv", "-"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(d.left);
        args.push_back(d.right);
        const auto r = quillfen(args);
        const std::string what = c.options.empty() ? "no options" : c.options.back();
        EXPECT_EQ(r.status, c.status) << what << ": " << r.err;
        EXPECT_TRUE(r.err.empty()) << r.err;
        EXPECT_EQ(rowLines(r.out), c.rows) << what;
        const bool contents = !c.options.empty() && c.options[0] == "--contents";
        EXPECT_EQ(r.out.find(",Newer,Newer,Contents\r\n") != std::string::npos, contents) << what;
    }
    // The printed pages read the same verdicts.
    EXPECT_EQ(quillfen({"--pdf", "/dev/null", "--contents", "--spec", "same.txt", d.left, d.right})
                  .status,
              0);
    EXPECT_EQ(quillfen({"--pdf", "/dev/null", "--spec", "same.txt", d.left, d.right}).status, 1);
}

// Synchronize copies no file over a copy of the same bytes, however much newer it is.
TEST(ContentsOption, SynchronizeLeavesThePairsOfTheSameBytes) {
    Restored d;
    const std::string home = d.root.dir("home");
    const auto sync = [&](std::vector<std::string> options) {
        std::vector<std::string> args = {"--sync", "newer", "--dry-run"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(d.left);
        args.push_back(d.right);
        return test::runProgram(QUILLFEN_BINARY, args,
                                {"LANG=en_US.UTF-8", "LC_ALL=en_US.UTF-8", "TZ=America/New_York",
                                 "PATH=/usr/bin:/bin", "HOME=" + home, "XDG_DATA_HOME=" + home,
                                 "XDG_CONFIG_HOME=" + home, "XDG_STATE_HOME=" + home});
    };
    const auto byDates = sync({});
    EXPECT_EQ(byDates.status, 0) << byDates.err;
    EXPECT_NE(byDates.out.find("same.txt"), std::string::npos) << byDates.out;
    const auto byBytes = sync({"--contents"});
    EXPECT_EQ(byBytes.status, 0) << byBytes.err;
    EXPECT_EQ(byBytes.out, "");
}

TEST(ContentsOption, BadUsesAreTrouble) {
    Restored d;
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--contents", d.left, d.right}, "need --csv, --pdf or --sync"},
        {{"--csv", "-", "--contents=yes", d.left, d.right}, "option --contents takes no value"},
    };
    for (const auto& c : cases) {
        const auto r = quillfen(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

} // namespace
} // namespace quillfen
