/*
 * Turns stored texts into an Options value and writes single choices back. Loading starts from the
 * defaults in Options and replaces a member only when its text could be read, parsed and found in
 * range, so one bad value does not disturb the others. The store functions write one key each and
 * let a failure reach the caller.
 */
#include "prefs/options.h"

#include "prefs/settings.h"

#include <exception>
#include <optional>

namespace quillfen {

namespace {

std::optional<std::string> readQuietly(SettingsStore& store, const char* name) {
    try {
        return store.read(name);
    } catch (const std::exception&) {
        return std::nullopt; // as the preferences load: unreadable is missing
    }
}

} // namespace

Options LoadOptions(SettingsStore& store) {
    Options o;
    // Stored as its number, the way the store keeps every value it writes.
    if (const auto text = readQuietly(store, kToleranceKey))
        if (const auto v = parseDword(*text); v && *v <= std::uint32_t(TimeTolerance::HourShifts))
            o.tolerance = TimeTolerance(*v);
    // A flag counts only as 0 or 1: a stored 2 leaves the default standing, whereas
    // setSettingValue would take it as true.
    if (const auto text = readQuietly(store, kRefreshKey))
        if (const auto v = parseDword(*text); v && *v <= 1)
            o.refreshAutomatically = *v == 1;
    if (const auto text = readQuietly(store, kKeepReplacedKey))
        if (const auto v = parseDword(*text); v && *v <= 1)
            o.keepReplacedInTrash = *v == 1;
    if (const auto text = readQuietly(store, kCompareContentsKey))
        if (const auto v = parseDword(*text); v && *v <= 1)
            o.compareContents = *v == 1;
    // The command as written: the file's own unquoting would take its quotes apart.
    try {
        // This read bypasses readQuietly, which uses read, and so needs a catch of its own.
        if (const auto text = store.readVerbatim(kDiffToolKey))
            o.diffTool.command = *text;
    } catch (const std::exception&) {
    }
    o.diffTool.settingsFile = store.location();
    return o;
}

void StoreTolerance(SettingsStore& store, TimeTolerance t) {
    // LoadOptions accepts numbers up to HourShifts, so an enumerator added after it would be
    // stored here but dropped at the next load unless that bound moves too.
    store.write(kToleranceKey, std::uint32_t(t));
}

void StoreRefreshAutomatically(SettingsStore& store, bool on) {
    store.write(kRefreshKey, std::uint32_t(on ? 1 : 0));
}

void StoreKeepReplacedInTrash(SettingsStore& store, bool on) {
    store.write(kKeepReplacedKey, std::uint32_t(on ? 1 : 0));
}

void StoreCompareContents(SettingsStore& store, bool on) {
    store.write(kCompareContentsKey, std::uint32_t(on ? 1 : 0));
}

} // namespace quillfen
