// The Options menu's stored choices, kept in the settings store beside the eight values
// of the preferences: the time tolerance, the diff tool that Compare Files starts, and
// whether the comparison refreshes itself when the compared directories change.
#pragma once

#include "compare/tolerance.h"
#include "platform/settings_store.h"

#include <string>

namespace quillfen {

inline constexpr const char* kToleranceKey = "TimeTolerance";
inline constexpr const char* kDiffToolKey = "DiffTool";
inline constexpr const char* kRefreshKey = "RefreshAutomatically";

struct Options {
    TimeTolerance tolerance = TimeTolerance::Exact;
    std::string diffTool; // a program and its arguments with %1 and %2; empty: look for one
    bool refreshAutomatically = false;

    bool operator==(const Options&) const = default;
};

// A value that is missing, unreadable or out of range takes its default. Never fails.
Options LoadOptions(SettingsStore& store);

// Throws UserError ("Failed to set data for 'TimeTolerance'") when it cannot be stored.
void StoreTolerance(SettingsStore& store, TimeTolerance t);
// Throws UserError ("Failed to set data for 'RefreshAutomatically'") likewise.
void StoreRefreshAutomatically(SettingsStore& store, bool on);

} // namespace quillfen
