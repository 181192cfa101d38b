// A settings store whose values are texts, as an edited configuration file can hold them,
// recording every read and write; a value can be made to fail.
#pragma once

#include "platform/settings_store.h"
#include "platform/user_error.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillfen::test {

// The eight values, in the order they are read and written.
inline const std::vector<std::string> kNamesInOrder = {
    "SizeColorF",  "SizeColorB",  "NewerColorF",   "NewerColorB",
    "OlderColorF", "OlderColorB", "ShowGridLines", "PrintMono"};

class MapStore : public SettingsStore {
public:
    std::optional<std::string> read(const std::string& name) override {
        reads.push_back(name);
        if (name == throwOnRead)
            throw std::runtime_error("unreadable");
        const auto it = values.find(name);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    }
    void write(const std::string& name, std::uint32_t value) override {
        if (name == failOnWrite)
            throw UserError(failedToSetDataText(name));
        writes.push_back(name);
        values[name] = std::to_string(value);
    }
    std::map<std::string, std::string> values;
    std::vector<std::string> reads;
    std::vector<std::string> writes;
    std::string throwOnRead;
    std::string failOnWrite;
};

} // namespace quillfen::test
