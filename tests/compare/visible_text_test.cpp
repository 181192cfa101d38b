// Listed bytes as shown text: ill-formed UTF-8 and the characters that draw nothing or
// reorder the text made visible, everything else kept.
#include "compare/visible_text.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

TEST(VisibleText, IllFormedSequencesBecomeOneReplacementEach) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain.txt", "plain.txt"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, // U+1F600 kept
        {"a\x80z", "a" + r + "z"},                // stray continuation byte
        {"\xC0\xAF", r + r},                      // overlong
        {"\xED\xA0\x80", r + r + r},              // a surrogate
        {"\xE2\x82", r},                          // cut short at the end
        {"\xE2\x82z", r + "z"},                   // cut short before a letter
        {"\xF4\x90\x80\x80", r + r + r + r},      // above U+10FFFF
        {"Bad\xFF.txt", "Bad" + r + ".txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(visibleUtf8(c.in), c.out) << c.in;
}

TEST(VisibleText, ControlsShowAsPicturesOrReplacements) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"New\nline", "New\xE2\x90\x8Aline"},     // U+240A
        {"\x01\x1F", "\xE2\x90\x81\xE2\x90\x9F"}, // U+2401, U+241F
        {"Del\x7F", "Del\xE2\x90\xA1"},           // U+2421
        {"Nel\xC2\x85", "Nel\xEF\xBF\xBD"},       // a C1 control
        {"L\xE2\x80\xA8P\xE2\x80\xA9", "L\xEF\xBF\xBDP\xEF\xBF\xBD"},
        {"Rlo\xE2\x80\xAEtxt.exe", "Rlo\xEF\xBF\xBDtxt.exe"},
        {"\xE2\x81\xA6\xE2\x81\xA9", "\xEF\xBF\xBD\xEF\xBF\xBD"}, // isolates
        // Joiners, directional marks and the soft hyphen stay: other scripts need them.
        {"\xE2\x80\x8C\xE2\x80\x8D\xE2\x80\x8E\xE2\x80\x8F\xC2\xAD",
         "\xE2\x80\x8C\xE2\x80\x8D\xE2\x80\x8E\xE2\x80\x8F\xC2\xAD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(visibleUtf8(c.in), c.out) << c.in;
}

} // namespace
} // namespace quillfen
