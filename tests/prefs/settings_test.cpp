// Loading and storing the eight settings through a store that holds texts.
#include "map_store.h"
#include "platform/user_error.h"
#include "prefs/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quillfen {
namespace {

using test::kNamesInOrder;
using test::MapStore;

// Checks LoadSettings and StoreSettings against a MapStore, which keeps values as texts, logs the
// names read and written, and can be told to fail at one name. Loading tests fill the texts and
// compare the resulting Settings, showing that a bad or missing value falls back to its default
// without touching its neighbours. Storing tests look at the logged order, the texts and the point
// where a failure stops. The colour tests at the end fix the byte order that the numbers rely on,
// red in the lowest byte.
TEST(LoadSettings, EmptyStoreGivesTheDefaults) {
    MapStore store;
    const Settings s = LoadSettings(store);
    EXPECT_EQ(s.SizeColorF, 0x00008000u);
    EXPECT_EQ(s.SizeColorB, 0x00FFFFFFu);
    EXPECT_EQ(s.NewerColorF, 0x000000FFu);
    EXPECT_EQ(s.NewerColorB, 0x00FFFFFFu);
    EXPECT_EQ(s.OlderColorF, 0x00FF0000u);
    EXPECT_EQ(s.OlderColorB, 0x00FFFFFFu);
    EXPECT_TRUE(s.ShowGridLines);
    EXPECT_FALSE(s.PrintMono);
    EXPECT_EQ(gridLineWidth(s), 1);
    EXPECT_EQ(store.reads, kNamesInOrder);
    EXPECT_TRUE(store.writes.empty()); // loading never writes
}

// WCAG's contrast ratio of two colours, 1 to 21.
double contrast(WinColor a, WinColor b) {
    // Each channel is scaled to 0 to 1, made linear and weighted; the weights add up to 1, so
    // white gives 1 and black 0.
    const auto luminance = [](WinColor c) {
        const Rgb rgb = toRgb(c);
        const auto channel = [](int v) {
            const double x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(rgb.red) + 0.7152 * channel(rgb.green) + 0.0722 * channel(rgb.blue);
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black and
    // white give 1.05 / 0.05 = 21, two equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(LoadSettings, ADarkSchemeGetsColoursThatReadOnItAndStoredOnesWin) {
    MapStore empty;
    const Settings dark = LoadSettings(empty, Theme::Dark);
    EXPECT_EQ(dark, defaultSettings(Theme::Dark));
    // Without a theme argument loading uses the light defaults, which are also those of a plain
    // Settings{}.
    EXPECT_EQ(LoadSettings(empty), defaultSettings(Theme::Light));
    EXPECT_EQ(defaultSettings(Theme::Light), Settings{});
    const struct {
        WinColor text, ground;
    } pairs[] = {{dark.SizeColorF, dark.SizeColorB},
                 {dark.NewerColorF, dark.NewerColorB},
                 {dark.OlderColorF, dark.OlderColorB}};
    for (const auto& p : pairs) {
        // 7 is WCAG's enhanced level for normal text.
        EXPECT_GE(contrast(p.text, p.ground), 7.0) << std::hex << p.text << " on " << p.ground;
        // A dark ground, not the white of a light scheme.
        EXPECT_GE(contrast(p.ground, 0x00FFFFFF), 12.0) << std::hex << p.ground;
    }
    // The three differences stay three colours.
    EXPECT_NE(dark.SizeColorF, dark.NewerColorF);
    EXPECT_NE(dark.NewerColorF, dark.OlderColorF);
    EXPECT_NE(dark.SizeColorF, dark.OlderColorF);
    // The scheme decides colours only; the two flags have the same defaults in both.
    EXPECT_EQ(dark.ShowGridLines, Settings{}.ShowGridLines);
    EXPECT_EQ(dark.PrintMono, Settings{}.PrintMono);

    // What the user stored is used as it is, the white ground of a light scheme included;
    // only the values not stored follow the scheme.
    MapStore store;
    // 16777215 is white and 255 is red, both equal to light defaults: a stored value must win even
    // when it looks like one. "junk" is no integer and counts as not stored.
    store.values = {{"SizeColorB", "16777215"}, {"NewerColorF", "255"}, {"OlderColorB", "junk"}};
    const Settings s = LoadSettings(store, Theme::Dark);
    EXPECT_EQ(s.SizeColorB, 0x00FFFFFFu);
    EXPECT_EQ(s.NewerColorF, 0x000000FFu);
    EXPECT_EQ(s.SizeColorF, dark.SizeColorF);
    // The fallback for a bad text is the dark default, not the light one.
    EXPECT_EQ(s.OlderColorB, dark.OlderColorB);
    EXPECT_TRUE(store.writes.empty());
}

TEST(LoadSettings, EachValueStandsAlone) {
    // Every value that is not an unsigned 32-bit integer in digits takes its default; the
    // values around it are read as stored.
    const struct {
        const char* text;
        std::optional<std::uint32_t> value; // nothing: the default
    } cases[] = {
        {"0", 0u},
        {"255", 255u},
        {"16711680", 0x00FF0000u},
        {"4294967295", 0xFFFFFFFFu},
        {"0000000042", 42u},
        {"4294967296", std::nullopt}, // one past 32 bits
        {"99999999999", std::nullopt},
        {"-1", std::nullopt},
        {"+5", std::nullopt},
        {"", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"0x00FF00", std::nullopt},
        {"green", std::nullopt},
        {"1.5", std::nullopt},
        {"1,2", std::nullopt},
    };
    for (const auto& c : cases) {
        MapStore store;
        // The tested text sits between two good values, so an error that ended the loading or
        // shifted a value would show in 1 or 3.
        store.values = {{"SizeColorF", "1"}, {"SizeColorB", c.text}, {"NewerColorF", "3"}};
        const Settings s = LoadSettings(store);
        EXPECT_EQ(s.SizeColorF, 1u) << c.text;
        // The default here is white, a number that none of the good texts stands for.
        EXPECT_EQ(s.SizeColorB, c.value.value_or(0x00FFFFFFu)) << '"' << c.text << '"';
        EXPECT_EQ(s.NewerColorF, 3u) << c.text;
    }
}

TEST(LoadSettings, FlagsAreTrueWhenNonZero) {
    const struct {
        const char* grid;
        const char* mono;
        bool gridLines;
        bool printMono;
    } cases[] = {
        {"0", "1", false, true},
        {"1", "0", true, false},
        {"7", "4294967295", true, true},
        {"yes", "no", true, false}, // text: the defaults
    };
    for (const auto& c : cases) {
        MapStore store;
        // "yes" and "no" are not understood as words: the results true and false in that row are
        // the two defaults.
        store.values = {{"ShowGridLines", c.grid}, {"PrintMono", c.mono}};
        const Settings s = LoadSettings(store);
        EXPECT_EQ(s.ShowGridLines, c.gridLines) << c.grid;
        EXPECT_EQ(s.PrintMono, c.printMono) << c.mono;
        EXPECT_EQ(gridLineWidth(s), c.gridLines ? 1 : 0);
    }
}

TEST(LoadSettings, AnUnreadableValueGetsItsDefaultAndTheRestAreRead) {
    MapStore store;
    store.values = {{"NewerColorF", "12"}, {"NewerColorB", "13"}, {"PrintMono", "1"}};
    // The map holds "12" for this name, but reading it throws, so the default 0x000000FF must
    // appear and not 12.
    store.throwOnRead = "NewerColorF";
    Settings s;
    EXPECT_NO_THROW(s = LoadSettings(store));
    EXPECT_EQ(s.NewerColorF, 0x000000FFu);
    EXPECT_EQ(s.NewerColorB, 13u);
    EXPECT_TRUE(s.PrintMono);
    // The whole list was asked for, so the exception ended one value and not the loop.
    EXPECT_EQ(store.reads, kNamesInOrder);
}

TEST(StoreSettings, WritesAllEightInOrderAndLoadsBack) {
    MapStore store;
    Settings s;
    s.SizeColorF = 0x00123456;
    // Zero must come back as zero and not as the default, white.
    s.OlderColorB = 0;
    s.ShowGridLines = false;
    s.PrintMono = true;
    StoreSettings(store, s);
    // The order matters because a failure stops the storing, and what precedes it stays written.
    EXPECT_EQ(store.writes, kNamesInOrder);
    EXPECT_EQ(store.values["ShowGridLines"], "0");
    EXPECT_EQ(store.values["PrintMono"], "1");
    EXPECT_EQ(LoadSettings(store), s);
}

TEST(StoreSettings, StopsAtTheFirstFailureKeepingWhatWasWritten) {
    MapStore store;
    store.failOnWrite = "NewerColorB";
    try {
        StoreSettings(store, Settings{});
        FAIL() << "no error";
    } catch (const UserError& e) {
        EXPECT_STREQ(e.what(), "Failed to set data for 'NewerColorB'");
    }
    // Nothing is rolled back: the three names before NewerColorB stay written, and none after it
    // is tried.
    EXPECT_EQ(store.writes, (std::vector<std::string>{"SizeColorF", "SizeColorB", "NewerColorF"}));
}

TEST(StoreSettings, FailureTextNamesTheFirstValueWhenNoneCanBeTold) {
    EXPECT_EQ(failedToSetDataText("PrintMono"), "Failed to set data for 'PrintMono'");
    // An empty name falls back to SizeColorF, the first name in the order of writing.
    EXPECT_EQ(failedToSetDataText(""), "Failed to set data for 'SizeColorF'");
}

TEST(Colors, WindowsOrderIsBlueGreenRed) {
    // 0x80 in the middle byte is green 128; the lowest byte is red and the third is blue.
    EXPECT_EQ(toRgb(0x00008000), (Rgb{0, 128, 0}));
    EXPECT_EQ(toRgb(0x000000FF), (Rgb{255, 0, 0}));
    EXPECT_EQ(toRgb(0x00FF0000), (Rgb{0, 0, 255}));
    EXPECT_EQ(toRgb(0x00C0C0C0), (Rgb{192, 192, 192}));
    // The reverse way: red 0x12 goes lowest, green 0x34 next and blue 0x56 on top, which gives
    // 0x00563412.
    EXPECT_EQ(fromRgb(0x12, 0x34, 0x56), 0x00563412u);
}

} // namespace
} // namespace quillfen
