// The preferences dialog's rules: which setting a confirmed colour changes, what the colour
// dialog opens on, and what OK stores in which order, up to a failure.
#include "map_store.h"
#include "prefs/preferences.h"
#include "support/color_prompter.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::ColorPrompter;
using test::kNamesInOrder;
using test::MapStore;

// The item picks the pair and the button picks the half: item 1 with Background changes
// NewerColorB, for example.
TEST(PreferencesColors, AConfirmedColourChangesTheChosenItemsSettingOnly) {
    const struct {
        int item;
        ColorButton button;
        SettingId changed;
    } cases[] = {
        {0, ColorButton::Foreground, SettingId::SizeColorF},
        {0, ColorButton::Background, SettingId::SizeColorB},
        {1, ColorButton::Foreground, SettingId::NewerColorF},
        {1, ColorButton::Background, SettingId::NewerColorB},
        {2, ColorButton::Foreground, SettingId::OlderColorF},
        {2, ColorButton::Background, SettingId::OlderColorB},
    };
    for (const auto& c : cases) {
        PreferencesForm form;
        form.itemIndex = c.item;
        ColorPrompter prompter;
        prompter.colors = {0x00123456};
        Settings s;
        EXPECT_TRUE(form.cmdForegroundClick(c.button, s, prompter));
        // The expected settings start from the defaults with one value changed. Comparing the
        // whole struct therefore also catches a click that touched a second setting.
        Settings expected;
        setSettingValue(expected, c.changed, 0x00123456);
        EXPECT_EQ(s, expected) << kSettingTable[std::size_t(c.changed)].name;
        // The sample is derived from the changed settings for the same item, so the new colour
        // must appear on the side whose button was clicked.
        const SampleColors sample = sampleColors(s, c.item);
        EXPECT_EQ(c.button == ColorButton::Foreground ? sample.text : sample.background,
                  0x00123456u);
    }
}

TEST(PreferencesColors, TheDialogOpensOnTheLastConfirmedColourAndCancelChangesNothing) {
    PreferencesForm form;
    ColorPrompter prompter;
    // Confirmed, cancelled, confirmed with a byte above blue, which no colour has.
    prompter.colors = {0x00AABBCC, std::nullopt, 0xFF010203};
    Settings s;
    EXPECT_TRUE(form.cmdForegroundClick(ColorButton::Foreground, s, prompter));
    // The item changes between the clicks, yet the next dialog still opens on 0x00AABBCC: the
    // starting colour belongs to the form, not to the item or its stored setting.
    form.itemIndex = 2;
    const Settings before = s;
    EXPECT_FALSE(form.cmdForegroundClick(ColorButton::Background, s, prompter));
    EXPECT_EQ(s, before);
    // The top byte is dropped before the colour is stored, so 0xFF010203 becomes 0x00010203, both
    // in the setting and in the colour remembered for the next dialog.
    EXPECT_TRUE(form.cmdForegroundClick(ColorButton::Background, s, prompter));
    EXPECT_EQ(s.OlderColorB, 0x00010203u);
    EXPECT_EQ(form.dialogColor, 0x00010203u);
    // Black the first time; a cancel leaves the last confirmed colour.
    EXPECT_EQ(prompter.opened, (std::vector<std::uint32_t>{0, 0x00AABBCC, 0x00AABBCC}));
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(PreferencesOK, WritesTheEightInOrder) {
    MapStore store;
    ColorPrompter prompter;
    Settings inMemory;
    inMemory.NewerColorB = 0x00010101;
    inMemory.ShowGridLines = true; // the check boxes decide the flags, not memory
    inMemory.PrintMono = false;
    const PreferencesForm form;
    EXPECT_TRUE(form.cmdOKClick(inMemory, false, true, store, prompter));
    EXPECT_EQ(store.writes, kNamesInOrder);
    EXPECT_EQ(store.values["NewerColorB"], "65793");
    EXPECT_EQ(store.values["ShowGridLines"], "0");
    EXPECT_EQ(store.values["PrintMono"], "1");
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(PreferencesOK, NothingChangedWritesAllEightAgain) {
    MapStore store;
    store.values = {{"SizeColorF", "1"}, {"ShowGridLines", "0"}, {"PrintMono", "yes"}};
    const Settings loaded = LoadSettings(store);
    ColorPrompter prompter;
    EXPECT_TRUE(PreferencesForm{}.cmdOKClick(loaded, loaded.ShowGridLines, loaded.PrintMono, store,
                                             prompter));
    EXPECT_EQ(store.writes, kNamesInOrder);
    // A text that was no integer is stored as its default's number.
    EXPECT_EQ(store.values["PrintMono"], "0");
    EXPECT_EQ(store.values["SizeColorF"], "1");
    EXPECT_EQ(LoadSettings(store), loaded);
}

TEST(PreferencesOK, AFailureStopsThereNamesTheValueAndKeepsTheDialogOpen) {
    for (std::size_t failing = 0; failing < kNamesInOrder.size(); ++failing) {
        MapStore store;
        store.failOnWrite = kNamesInOrder[failing];
        ColorPrompter prompter;
        const bool closes = PreferencesForm{}.cmdOKClick(Settings{}, true, false, store, prompter);
        const std::string& name = kNamesInOrder[failing];
        EXPECT_FALSE(closes) << name;
        // The values before it stay written; none after it is tried.
        EXPECT_EQ(store.writes, std::vector<std::string>(kNamesInOrder.begin(),
                                                         kNamesInOrder.begin() + long(failing)));
        ASSERT_EQ(prompter.messages.size(), 1u) << name;
        EXPECT_EQ(prompter.messages[0].caption, "Error");
        EXPECT_EQ(prompter.messages[0].text, "Failed to set data for '" + name + "'");
        EXPECT_EQ(prompter.messages[0].icon, MessageIcon::Stop);
    }
}

} // namespace
} // namespace quillfen
