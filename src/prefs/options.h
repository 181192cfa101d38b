// The Options menu's stored choices, kept in the settings store beside the eight values
// of the preferences: the time tolerance, and the diff tool that Compare Files starts.
#pragma once

#include "compare/tolerance.h"
#include "platform/settings_store.h"

#include <string>

namespace quillfen {

inline constexpr const char* kToleranceKey = "TimeTolerance";
inline constexpr const char* kDiffToolKey = "DiffTool";

struct Options {
    TimeTolerance tolerance = TimeTolerance::Exact;
    std::string diffTool; // a program and its arguments with %1 and %2; empty: look for one

    bool operator==(const Options&) const = default;
};

// A value that is missing, unreadable or out of range takes its default. Never fails.
Options LoadOptions(SettingsStore& store);

// Throws UserError ("Failed to set data for 'TimeTolerance'") when it cannot be stored.
void StoreTolerance(SettingsStore& store, TimeTolerance t);

} // namespace quillfen
