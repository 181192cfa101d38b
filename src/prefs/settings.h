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

struct Settings {
    WinColor SizeColorF = 0x00008000; // green
    WinColor SizeColorB = 0x00FFFFFF;
    WinColor NewerColorF = 0x000000FF; // red
    WinColor NewerColorB = 0x00FFFFFF;
    WinColor OlderColorF = 0x00FF0000; // blue
    WinColor OlderColorB = 0x00FFFFFF;
    bool ShowGridLines = true;
    bool PrintMono = false;

    bool operator==(const Settings&) const = default;
};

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

// In the order they are read and written.
extern const std::array<SettingInfo, 8> kSettingTable;

// A flag reads as 0 or 1; setting one takes any non-zero value as true.
std::uint32_t settingValue(const Settings& s, SettingId id);
void setSettingValue(Settings& s, SettingId id, std::uint32_t value);

// The text of an unsigned 32-bit integer in decimal digits; nothing for any other text.
std::optional<std::uint32_t> parseDword(std::string_view text);

// Reads every value on its own; a value that is missing, unreadable or not an unsigned
// 32-bit integer takes its default. Never fails.
Settings LoadSettings(SettingsStore& store);

// Writes all eight values in table order. The first failure stops it with UserError
// ("Failed to set data for ..."); the values before it stay written.
void StoreSettings(SettingsStore& store, const Settings& s);

// The grid-line width both grids take from ShowGridLines.
inline int gridLineWidth(const Settings& s) {
    return s.ShowGridLines ? 1 : 0;
}

} // namespace quillfen
