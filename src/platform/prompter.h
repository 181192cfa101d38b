// The seam between operations and the person: message boxes and questions. The windows
// answer with real dialogs, tests with scripted answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillfen {

enum class MessageIcon { Warning, Stop, Information };
enum class Answer { Yes, No };

class Prompter {
public:
    virtual ~Prompter() = default;
    // A message box with an OK button; a line break in the text is "\n".
    virtual void message(const std::string& caption, const std::string& text, MessageIcon icon) = 0;
    // A question with Yes and No (caption "Confirm", information icon); only Yes goes on.
    virtual Answer ask(const std::string& caption, const std::string& text) = 0;

    // The colour dialog, opened on `initial` (0x00BBGGRR): the solid colour confirmed in it,
    // or nothing when it was cancelled. A prompter without one answers as cancelled.
    virtual std::optional<std::uint32_t> chooseColor(std::uint32_t initial) {
        (void)initial;
        return std::nullopt;
    }
};

// A message box an operation hands back for the window to show when it is done.
struct Message {
    std::string caption;
    std::string text;
    MessageIcon icon = MessageIcon::Warning;
    bool operator==(const Message&) const = default;
};

inline void showMessages(Prompter& prompter, const std::vector<Message>& messages) {
    for (const Message& m : messages)
        prompter.message(m.caption, m.text, m.icon);
}

} // namespace quillfen
