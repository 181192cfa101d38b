/*
 * Carries the colour choices and the OK button of the preferences between memory and the store. A
 * chosen item leads through kColorItems to a pair of setting ids, which the sample and the colour
 * buttons use to reach the same members of Settings. Colours change in memory at once; the flags
 * reach the store only with OK.
 */
#include "prefs/preferences.h"

#include "platform/user_error.h"

#include <algorithm>

namespace quillfen {

const std::array<ColorItem, 3> kColorItems = {{
    {SettingId::SizeColorF, SettingId::SizeColorB},
    {SettingId::NewerColorF, SettingId::NewerColorB},
    {SettingId::OlderColorF, SettingId::OlderColorB},
}};

namespace {

const ColorItem& itemAt(int item) {
    // Clamping keeps the index inside the table: -1 gives the first pair and 7 the last.
    return kColorItems[std::size_t(std::clamp(item, 0, int(kColorItems.size()) - 1))];
}

} // namespace

SampleColors sampleColors(const Settings& s, int item) {
    const ColorItem& c = itemAt(item);
    return {settingValue(s, c.foreground), settingValue(s, c.background)};
}

bool PreferencesForm::cmdForegroundClick(ColorButton button, Settings& inMemory,
                                         Prompter& prompter) {
    const std::optional<WinColor> chosen = prompter.chooseColor(dialogColor);
    if (!chosen)
        return false;
    // Solid colours only: the byte above blue is not part of a colour value.
    const WinColor solid = *chosen & 0x00FFFFFFu;
    // The masked value goes both here and into the setting: 0x020000FF becomes 0x000000FF.
    dialogColor = solid;
    const ColorItem& c = itemAt(itemIndex);
    setSettingValue(inMemory, button == ColorButton::Foreground ? c.foreground : c.background,
                    solid);
    return true;
}

bool PreferencesForm::cmdOKClick(const Settings& inMemory, bool chkGridlines, bool chkPrintMono,
                                 SettingsStore& store, Prompter& prompter) const {
    // The flags go into a copy, so a failed store leaves the in-memory settings as they were.
    Settings stored = inMemory;
    stored.ShowGridLines = chkGridlines;
    stored.PrintMono = chkPrintMono;
    try {
        StoreSettings(store, stored);
    } catch (const UserError& e) {
        prompter.message("Error", e.what(), MessageIcon::Stop);
        return false;
    }
    return true;
}

} // namespace quillfen
