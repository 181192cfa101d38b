// The lines of a directory list: the chain, the order of subdirectories, finding a line.
#include "compare/directory_lines.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

// Each directory on the way down is an element of its own, starting with "/" and ending with the
// directory itself. The root therefore gives one element, not two.
TEST(DirectoryLines, ChainFromTheRootDown) {
    const struct {
        const char* dir;
        std::vector<std::string> chain;
    } cases[] = {
        {"/", {"/"}},
        {"/a", {"/", "/a"}},
        {"/data/old/x", {"/", "/data", "/data/old", "/data/old/x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chainOf(c.dir), c.chain) << c.dir;
}

TEST(DirectoryLines, VisibleFirstThenHiddenEachWithoutRegardToCase) {
    std::vector<std::string> names = {".zz", "beta",  "Alpha", ".Alpha", "alpha",
                                      "_x",  "Z\xff", "z",     ".a"};
    // Case is ignored first and the bytes decide between equals, so "Alpha" precedes "alpha". "z"
    // precedes "Z\xff" because, with case set aside, it is the shorter beginning of it.
    sortSubdirectoryNames(names);
    const std::vector<std::string> want = {"Alpha", "alpha", "beta",   "z",  "Z\xff",
                                           "_x",    ".a",    ".Alpha", ".zz"};
    EXPECT_EQ(names, want);
}

TEST(DirectoryLines, TextsPathsLevelsAndTheLineOfAPath) {
    DirectoryLines lines("/data/old");
    lines.names = {"b", "C\xfe", ".h"};
    sortSubdirectoryNames(lines.names);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines.openLine(), 2u);
    const struct {
        std::size_t line;
        std::string_view text;
        std::string path;
        int level;
    } cases[] = {
        {0, "/", "/", 0},
        {1, "data", "/data", 1},
        {2, "old", "/data/old", 2},
        {3, "b", "/data/old/b", 3},
        {4, "C\xfe", "/data/old/C\xfe", 3},
        {5, ".h", "/data/old/.h", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lines.textAt(c.line), c.text) << c.line;
        EXPECT_EQ(lines.pathAt(c.line), c.path) << c.line;
        EXPECT_EQ(lines.levelAt(c.line), c.level) << c.line;
        EXPECT_EQ(lines.lineOf(c.path), c.line) << c.path;
    }
    // Finding a line needs the exact bytes, although the sort ignores case: "/data/old/B" is
    // absent while "b" is listed. Part of a component, a deeper path or a trailing slash finds
    // nothing either.
    for (const char* absent : {"/data/old/B", "/data/old/c\xfe", "/data/ol", "/data/old/b/x",
                               "/elsewhere/b", "/data/old/"})
        EXPECT_FALSE(lines.lineOf(absent).has_value()) << absent;

    const DirectoryLines root("/");
    EXPECT_EQ(root.size(), 1u);
    EXPECT_EQ(root.textAt(0), "/");
    EXPECT_EQ(root.lineOf("/"), 0u);
}

} // namespace
} // namespace quillfen
