// Compare Files' command: the words of DiffTool and the two paths put in their places.
#include "inspect/compare_files.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using Words = std::vector<std::string>;

TEST(CompareFiles, CommandWords) {
    // A quoted part joins the text it touches, so a"b c"d is one word, ab cd. Inside double quotes
    // a backslash escapes a quote or another backslash, but stays in front of n.
    const struct {
        const char* text;
        Words words;
    } cases[] = {
        {"meld", {"meld"}},
        {"  meld   --diff\t%1 %2 ", {"meld", "--diff", "%1", "%2"}},
        {"\"/opt/my tool/diff\" %1 %2", {"/opt/my tool/diff", "%1", "%2"}},
        {"'it''s' a\"b c\"d", {"its", "ab cd"}},
        {R"(x "a \"q\" \\ \n")", {"x", R"(a "q" \ \n)"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitCommandWords(c.text), c.words) << c.text;
}

TEST(CompareFiles, PathsAreWholeArgumentsAndNeverReadAgain) {
    // The left path holds a %2 of its own: if %2 were replaced in a second pass after %1, the
    // right path would end up inside it.
    const std::string l = "/a/%2 left 'q'.txt", r = "/b/\xff-r";
    const struct {
        // With neither %1 nor %2 present both paths are appended, left first; %3 and a lone % stay
        // as written.
        Words words, argv;
    } cases[] = {
        {{"meld"}, {"meld", l, r}},
        {{"tool", "%2", "%1"}, {"tool", r, l}},
        {{"tool", "--left=%1", "--right=%2", "100%%"},
         {"tool", "--left=" + l, "--right=" + r, "100%"}},
        {{"tool", "%1"}, {"tool", l}}, // named once: nothing added
        {{"tool", "%3", "50%"}, {"tool", "%3", "50%", l, r}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(substitutePaths(c.words, l, r), c.argv) << c.words.back();
}

} // namespace
} // namespace quillfen
