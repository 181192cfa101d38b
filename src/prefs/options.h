// The Options menu's stored choices, kept in the settings store beside the eight values
// of the preferences: the time tolerance, the diff tool that Compare Files starts, and
// whether the comparison refreshes itself when the compared directories change, whether a
// file that a copy or move replaces is kept in the trash, and whether pairs of equal size
// are compared by their contents.
#pragma once

#include "compare/tolerance.h"
#include "platform/settings_store.h"

#include <string>

namespace quillfen {

inline constexpr const char* kToleranceKey = "TimeTolerance";
inline constexpr const char* kDiffToolKey = "DiffTool";
inline constexpr const char* kRefreshKey = "RefreshAutomatically";
inline constexpr const char* kKeepReplacedKey = "KeepReplacedFilesInTrash";
inline constexpr const char* kCompareContentsKey = "CompareContents";

// DiffTool as the settings file holds it, and where that file is, for the message that
// tells the user how to name a tool.
struct DiffToolSetting {
    std::string command; // a program and its arguments with %1 and %2; empty: look for one
    std::string settingsFile;
    bool operator==(const DiffToolSetting&) const = default;
};

struct Options {
    TimeTolerance tolerance = TimeTolerance::Exact;
    DiffToolSetting diffTool;
    bool refreshAutomatically = false;
    bool keepReplacedInTrash = true; // it changes nothing but what the trash holds
    bool compareContents = false;

    bool operator==(const Options&) const = default;
};

// A value that is missing, unreadable or out of range takes its default. Never fails.
Options LoadOptions(SettingsStore& store);

// Throws UserError ("Failed to set data for 'TimeTolerance'") when it cannot be stored.
void StoreTolerance(SettingsStore& store, TimeTolerance t);
// Throws UserError ("Failed to set data for 'RefreshAutomatically'") likewise.
void StoreRefreshAutomatically(SettingsStore& store, bool on);
// Throws UserError ("Failed to set data for 'KeepReplacedFilesInTrash'") likewise.
void StoreKeepReplacedInTrash(SettingsStore& store, bool on);
// Throws UserError ("Failed to set data for 'CompareContents'") likewise.
void StoreCompareContents(SettingsStore& store, bool on);

} // namespace quillfen
