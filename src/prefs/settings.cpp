/*
 * Moves the settings between their named members, their ids and their stored decimal texts.
 * Loading, storing and filling in defaults all walk kSettingTable and reach the members through
 * settingValue and setSettingValue, so a new setting needs a table row and a case in both
 * switches.
 */
#include "prefs/settings.h"

#include <exception>

namespace quillfen {

std::uint32_t settingValue(const Settings& s, SettingId id) {
    switch (id) {
    case SettingId::SizeColorF:
        return s.SizeColorF;
    case SettingId::SizeColorB:
        return s.SizeColorB;
    case SettingId::NewerColorF:
        return s.NewerColorF;
    case SettingId::NewerColorB:
        return s.NewerColorB;
    case SettingId::OlderColorF:
        return s.OlderColorF;
    case SettingId::OlderColorB:
        return s.OlderColorB;
    case SettingId::ShowGridLines:
        return s.ShowGridLines ? 1 : 0;
    case SettingId::PrintMono:
        return s.PrintMono ? 1 : 0;
    }
    // Reached only by an id outside the enumerators; without a default label, a compiler can warn
    // about a missing case.
    return 0;
}

void setSettingValue(Settings& s, SettingId id, std::uint32_t value) {
    switch (id) {
    case SettingId::SizeColorF:
        // Colours are taken as given: removing a high byte is left to the caller.
        s.SizeColorF = value;
        break;
    case SettingId::SizeColorB:
        s.SizeColorB = value;
        break;
    case SettingId::NewerColorF:
        s.NewerColorF = value;
        break;
    case SettingId::NewerColorB:
        s.NewerColorB = value;
        break;
    case SettingId::OlderColorF:
        s.OlderColorF = value;
        break;
    case SettingId::OlderColorB:
        s.OlderColorB = value;
        break;
    case SettingId::ShowGridLines:
        s.ShowGridLines = value != 0;
        break;
    case SettingId::PrintMono:
        s.PrintMono = value != 0;
        break;
    }
}

std::optional<std::uint32_t> parseDword(std::string_view text) {
    // Ten digits are enough for 4294967295, and even 9999999999 fits the 64-bit sum, so the range
    // check after the loop sees the true value. Leading zeros count towards the length: eleven
    // zeros are refused.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    std::uint64_t v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        v = v * 10 + std::uint64_t(ch - '0');
    }
    if (v > 0xFFFFFFFFu)
        return std::nullopt;
    return std::uint32_t(v);
}

Settings defaultSettings(Theme theme) {
    Settings s;
    // A fresh Settings holds the light defaults, so the loop is what brings in the dark ones.
    for (const SettingInfo& info : kSettingTable)
        setSettingValue(s, info.id, settingDefault(info.id, theme));
    return s;
}

Settings LoadSettings(SettingsStore& store, Theme theme) {
    Settings s;
    for (const SettingInfo& info : kSettingTable) {
        // Declared inside the loop so that a failed read cannot pass on the previous setting's
        // value.
        std::optional<std::uint32_t> value;
        try {
            if (const auto text = store.read(info.name))
                value = parseDword(*text);
        } catch (const std::exception&) {
            // Loading reports nothing: an unreadable value is a missing one.
        }
        setSettingValue(s, info.id, value.value_or(settingDefault(info.id, theme)));
    }
    return s;
}

void StoreSettings(SettingsStore& store, const Settings& s) {
    // An exception from write leaves the loop at once, which is why the later values stay
    // untouched.
    for (const SettingInfo& info : kSettingTable)
        store.write(info.name, settingValue(s, info.id));
}

} // namespace quillfen
