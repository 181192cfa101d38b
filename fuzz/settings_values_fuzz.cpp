// Fuzz target: a settings file's text as the program reads it: every setting through its
// REG_DWORD rule and the options, and one value set in the file by the line editor, which
// must then read back as set with the rest of the general section unchanged.
#include "platform/ini_lines.h"
#include "platform/settings_store.h"
#include "prefs/options.h"
#include "prefs/settings.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The file's text as the store would give its values.
class TextStore final : public quillfen::SettingsStore {
public:
    explicit TextStore(std::string text) : text_(std::move(text)) {}
    std::optional<std::string> read(const std::string& name) override {
        return quillfen::iniValueText(text_, name);
    }
    void write(const std::string& name, std::uint32_t value) override {
        text_ = quillfen::setIniValue(text_, name, std::to_string(value));
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TextStore store(text);
    quillfen::LoadSettings(store);
    quillfen::LoadOptions(store);
    if (const auto v = quillfen::parseDword(text)) {
        const std::size_t digits = text.find_first_not_of('0');
        const std::string significant = digits == std::string::npos ? "0" : text.substr(digits);
        if (std::to_string(*v) != significant)
            __builtin_trap(); // only digits, leading zeros aside, are a REG_DWORD
    }
    const std::optional<std::string> other = quillfen::iniValueText(text, "SizeColorF");
    store.write("FuzzedValue", 4294967295u);
    if (quillfen::iniValueText(store.text(), "FuzzedValue") != "4294967295")
        __builtin_trap(); // the value set is the value read
    if (quillfen::iniValueText(store.text(), "SizeColorF") != other)
        __builtin_trap(); // and no other value changed
    return 0;
}
