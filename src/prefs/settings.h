// The eight stored settings: their defaults, loading them from the settings store and
// storing them again.
#pragma once

#include "platform/settings_store.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillfen {

// A Windows colour value, 0x00BBGGRR, kept so in memory and in the store; converted
// only for drawing.
using WinColor = std::uint32_t;

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};
constexpr Rgb toRgb(WinColor c) {
    return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
}
constexpr WinColor fromRgb(int red, int green, int blue) {
    return WinColor(red & 0xFF) | WinColor(green & 0xFF) << 8 | WinColor(blue & 0xFF) << 16;
}

enum class SettingId {
    SizeColorF,
    SizeColorB,
    NewerColorF,
    NewerColorB,
    OlderColorF,
    OlderColorB,
    ShowGridLines,
    PrintMono,
};

struct SettingInfo {
    SettingId id;
    const char* name; // the value's name in the store
    std::uint32_t defaultValue;
};

// In the order they are read and written, which is the order of SettingId. The only place
// the defaults are written: a fresh Settings takes its values from here.
inline constexpr std::array<SettingInfo, 8> kSettingTable = {{
    {SettingId::SizeColorF, "SizeColorF", 0x00008000}, // green
    {SettingId::SizeColorB, "SizeColorB", 0x00FFFFFF},
    {SettingId::NewerColorF, "NewerColorF", 0x000000FF}, // red
    {SettingId::NewerColorB, "NewerColorB", 0x00FFFFFF},
    {SettingId::OlderColorF, "OlderColorF", 0x00FF0000}, // blue
    {SettingId::OlderColorB, "OlderColorB", 0x00FFFFFF},
    {SettingId::ShowGridLines, "ShowGridLines", 1},
    {SettingId::PrintMono, "PrintMono", 0},
}};

constexpr bool settingTableInIdOrder() {
    for (std::size_t i = 0; i < kSettingTable.size(); ++i)
        if (kSettingTable[i].id != SettingId(i))
            return false;
    return true;
}
static_assert(settingTableInIdOrder());

constexpr std::uint32_t settingDefault(SettingId id) {
    return kSettingTable[std::size_t(id)].defaultValue;
}

// The desktop's colour scheme. A colour that is not stored takes the default of the scheme
// the lists are drawn in, so that a difference reads on them; a stored colour is used as
// it is on every scheme.
enum class Theme { Light, Dark };

// The six colours' defaults under a dark scheme, in table order: light text on a dark
// ground, each pair above 7:1 in contrast.
inline constexpr std::array<WinColor, 6> kDarkColorDefaults = {{
    fromRgb(0x7C, 0xD9, 0x7C), // SizeColorF, green
    fromRgb(0x1E, 0x1E, 0x1E), // SizeColorB
    fromRgb(0xFF, 0x8A, 0x80), // NewerColorF, red
    fromRgb(0x1E, 0x1E, 0x1E), // NewerColorB
    fromRgb(0x8A, 0xB8, 0xFF), // OlderColorF, blue
    fromRgb(0x1E, 0x1E, 0x1E), // OlderColorB
}};

constexpr std::uint32_t settingDefault(SettingId id, Theme theme) {
    if (theme == Theme::Dark && std::size_t(id) < kDarkColorDefaults.size())
        return kDarkColorDefaults[std::size_t(id)];
    return settingDefault(id);
}

struct Settings {
    WinColor SizeColorF = settingDefault(SettingId::SizeColorF);
    WinColor SizeColorB = settingDefault(SettingId::SizeColorB);
    WinColor NewerColorF = settingDefault(SettingId::NewerColorF);
    WinColor NewerColorB = settingDefault(SettingId::NewerColorB);
    WinColor OlderColorF = settingDefault(SettingId::OlderColorF);
    WinColor OlderColorB = settingDefault(SettingId::OlderColorB);
    bool ShowGridLines = settingDefault(SettingId::ShowGridLines) != 0;
    bool PrintMono = settingDefault(SettingId::PrintMono) != 0;

    bool operator==(const Settings&) const = default;
};

// A flag reads as 0 or 1; setting one takes any non-zero value as true.
std::uint32_t settingValue(const Settings& s, SettingId id);
void setSettingValue(Settings& s, SettingId id, std::uint32_t value);

// The text of an unsigned 32-bit integer in decimal digits; nothing for any other text.
std::optional<std::uint32_t> parseDword(std::string_view text);

// Every value at its default for the scheme.
Settings defaultSettings(Theme theme);

// Reads every value on its own; a value that is missing, unreadable or not an unsigned
// 32-bit integer takes its default for the scheme. Never fails.
Settings LoadSettings(SettingsStore& store, Theme theme = Theme::Light);

// Writes all eight values in table order. The first failure stops it with UserError
// ("Failed to set data for ..."); the values before it stay written.
void StoreSettings(SettingsStore& store, const Settings& s);

// The grid-line width both grids take from ShowGridLines.
inline int gridLineWidth(const Settings& s) {
    return s.ShowGridLines ? 1 : 0;
}

} // namespace quillfen
