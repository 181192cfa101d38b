// File specification items and the wildcard rules.
#include "compare/filespec.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using Items = std::vector<std::string>;

TEST(FileSpec, ItemsAreSplitAtCommasAndTrimmed) {
    const struct {
        const char* text;
        Items items;
    } cases[] = {
        {"*.*", {"*.*"}},
        {"*.txt,*.doc", {"*.txt", "*.doc"}},
        {"*.txt, *.bak", {"*.txt", "*.bak"}},
        {"  *.txt\t,\t*.bak  ", {"*.txt", "*.bak"}},
        {"*.txt,", {"*.txt"}},     // a final comma adds no item
        {",*.txt", {"", "*.txt"}}, // a leading comma is an empty item
        {"a,,b", {"a", "", "b"}},  // so are two in a row
        {"a, ,b", {"a", "", "b"}}, // and blanks only
        {",", {""}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitFileSpec(c.text), c.items) << '"' << c.text << '"';
}

TEST(FileSpec, WildcardMatching) {
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "readme.txt", true},
        {"*.*", "Makefile", true}, // no dot: the final ".*" matches the empty extension
        {"*.*", ".profile", true}, // leading dots are not special
        {"*", ".profile", true},
        {"readme.*", "readme", true},
        {"readme.*", "readme.txt", true},
        {"readme.*", "readmex", false},
        {"readme.*", "other", false},
        {"*.txt", "A.TXT", true}, // ASCII case is ignored
        {"*.TXT", "a.txt", true},
        {"*.txt", "a.txt.bak", false},
        {"*.txt", "a.txt", true},
        {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},
        {"?.txt", ".txt", false}, // "?" is exactly one character
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
        {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"\xc3\xa9*", "\xc3\xa9t\xc3\xa9", true},
        {"\xc3\xa9*", "\xc3\x89t\xc3\xa9", false}, // case of non-ASCII letters counts
        {"[a].txt", "[a].txt", true},              // no character classes
        {"[a].txt", "a.txt", false},
        {"", "a", false},
        {".*", ".bashrc", true},
        {".*", "bashrc", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(FileSpec, MatcherTakesAnyItem) {
    const FileSpecMatcher m("*.txt, *.bak,,");
    EXPECT_TRUE(m.matches("a.txt"));
    EXPECT_TRUE(m.matches("B.BAK"));
    EXPECT_FALSE(m.matches("c.doc"));
    EXPECT_FALSE(FileSpecMatcher(" ").matches("a"));   // one empty item matches nothing
    EXPECT_TRUE(FileSpecMatcher("x, *").matches("a")); // "*" anywhere matches all
}

} // namespace
} // namespace quillfen
