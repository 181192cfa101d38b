// The prompter of the windows: modal message boxes owned by a window, plain text always,
// since messages carry file names.
#pragma once

#include "platform/prompter.h"

class QWidget;

namespace quillfen {

class QtPrompter final : public Prompter {
public:
    explicit QtPrompter(QWidget* owner) : owner_(owner) {}
    void message(const std::string& caption, const std::string& text, MessageIcon icon) override;
    Answer ask(const std::string& caption, const std::string& text) override;
    // QColorDialog, solid colours only.
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override;

private:
    QWidget* owner_;
};

} // namespace quillfen
