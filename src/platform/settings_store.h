// Where the stored settings live: named values read as text and written as unsigned
// 32-bit integers. The program's store is QSettings in the user's configuration.
#pragma once

#include "platform/ui_text.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillfen {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The stored text of a value; nothing when it is missing or cannot be read.
    virtual std::optional<std::string> read(const std::string& name) = 0;

    // The text of a value exactly as the store holds it, the file's own quotes and all:
    // for a command line, which the store's unquoting would change.
    virtual std::optional<std::string> readVerbatim(const std::string& name) { return read(name); }

    // Stores one value durably before returning; throws UserError starting with
    // failedToSetDataText(name), then the store's place and the reason, when it cannot be
    // stored.
    virtual void write(const std::string& name, std::uint32_t value) = 0;

    // Where the values are kept, as messages name it.
    virtual std::string location() const { return {}; }
};

// "Failed to set data for 'NAME'"; a failure that belongs to no one value (the store
// itself cannot be opened) is reported under the first value, SizeColorF.
inline std::string failedToSetDataText(std::string_view name) {
    return fillText(uiText("Platform", "Failed to set data for '%1'"),
                    {name.empty() ? std::string_view("SizeColorF") : name});
}

// QSettings, organisation "Velmora", user scope, INI format: the user's configuration
// directory, falling back to a machine-wide file for values the user's file lacks. A write
// sets its one line in the user's file and keeps every other line as it stands.
SettingsStore& userSettingsStore();

} // namespace quillfen
