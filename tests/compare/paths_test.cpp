// Directory texts: prefixes, up one level, and normalising a directory given by the user.
#include "compare/paths.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

// The root already ends in a slash and must not get a second one. Names are joined as plain bytes,
// valid UTF-8 or not.
TEST(Paths, PrefixAndJoin) {
    EXPECT_EQ(directoryPrefix("/"), "/");
    EXPECT_EQ(directoryPrefix("/data"), "/data/");
    EXPECT_EQ(joinPath("/", "a"), "/a");
    EXPECT_EQ(joinPath("/data", "\xff"), "/data/\xff");
}

// The root is its own parent, so going up stops there.
TEST(Paths, UpOneLevel) {
    EXPECT_EQ(upOneLevel("/data/old"), "/data");
    EXPECT_EQ(upOneLevel("/data"), "/");
    EXPECT_EQ(upOneLevel("/"), "/");
}

// Works on the text alone: a relative path starts from the second argument, and "link/.." drops
// "link" wherever it may point. ".." at the root stays at the root.
TEST(Paths, NormaliseKeepsLinksAndDropsDots) {
    const struct {
        const char* path;
        const char* want;
    } cases[] = {
        {"L", "/home/u/L"},
        {"./L/", "/home/u/L"},
        {"../x", "/home/x"},
        {"/a//b/./c/", "/a/b/c"},
        {"/a/b/../c", "/a/c"},
        {"/..", "/"},
        {"/", "/"},
        {".", "/home/u"},
        {"link/..", "/home/u"},
        {"/x/\xff\xfe/", "/x/\xff\xfe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizeDirectory(c.path, "/home/u"), c.want) << c.path;
}

} // namespace
} // namespace quillfen
