// A scripted prompter that also answers the colour dialog: each answer in turn (cancelled
// once they run out), recording the colour the dialog was opened on.
#pragma once

#include "support/temp_dir.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quillfen::test {

class ColorPrompter : public ScriptedPrompter {
public:
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override {
        opened.push_back(initial);
        if (colors.empty())
            return std::nullopt;
        const std::optional<std::uint32_t> c = colors.front();
        colors.erase(colors.begin());
        return c;
    }
    std::vector<std::optional<std::uint32_t>> colors; // nothing: the user cancels
    std::vector<std::uint32_t> opened;
};

} // namespace quillfen::test
