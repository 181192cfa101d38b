// The user's language for the program's own texts. The logic writes its texts in English,
// marked for the translators where they are written; the window hands in the catalogue of
// the user's language at start-up. Without one (the command line, the tests) every text
// stays the English it is written in.
#pragma once

#include <atomic>
#include <initializer_list>
#include <string>
#include <string_view>

// Marks a text for lupdate (an alias of QT_TRANSLATE_NOOP) where it is defined; the place
// that shows it passes it through uiText with the same context.
#define QF_TR_NOOP(context, text) text

namespace quillfen {

// The text of `source` in the user's language, UTF-8; the source itself when none is known.
using TextCatalogue = std::string (*)(const char* context, const char* source);

inline std::atomic<TextCatalogue> gTextCatalogue{nullptr};

inline void setTextCatalogue(TextCatalogue catalogue) {
    gTextCatalogue.store(catalogue);
}

// A text of the program in the user's language (lupdate reads calls with literal texts).
inline std::string uiText(const char* context, const char* source) {
    const TextCatalogue catalogue = gTextCatalogue.load();
    return catalogue ? catalogue(context, source) : std::string(source);
}

// A pattern with its parts filled in: %1 to %9 stand for the parts, in one pass, so that a
// part (a file name, a reason) goes in as its bytes and a "%1" inside it stays as it is.
// Translating the pattern and not the filled text keeps names out of the catalogue.
inline std::string fillText(std::string_view pattern,
                            std::initializer_list<std::string_view> parts) {
    std::string out;
    out.reserve(pattern.size() + 64);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t n = std::size_t(pattern[i + 1] - '1');
            if (n < parts.size()) {
                out += *(parts.begin() + n);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace quillfen
