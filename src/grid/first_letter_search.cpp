#include "grid/first_letter_search.h"

#include <algorithm>

namespace quillfen {

namespace {

constexpr unsigned char upperAscii(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// The length of the UTF-8 sequence at the start of `text`; 0 when it is not one.
std::size_t utf8Length(std::string_view text) {
    if (text.empty())
        return 0;
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    const std::size_t n = lead < 0x80   ? 1
                          : lead < 0xC2 ? 0 // a continuation byte or an overlong lead
                          : lead < 0xE0 ? 2
                          : lead < 0xF0 ? 3
                          : lead < 0xF5 ? 4
                                        : 0;
    if (n == 0 || text.size() < n)
        return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0;
    return n;
}

// Ordinal comparison of `ch` with the start of a name's match key, without building the
// key: negative when `ch` ranks before it, 0 when the key begins with `ch`.
int compareWithKeyStart(std::string_view ch, std::string_view name) {
    for (std::size_t i = 0; i < ch.size(); ++i) {
        if (i >= name.size())
            return 1; // the key is a shorter prefix
        const unsigned char a = static_cast<unsigned char>(ch[i]);
        const unsigned char b = upperAscii(static_cast<unsigned char>(name[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

} // namespace

std::optional<std::string> searchCharacter(std::string_view typedText, bool ctrl, bool alt,
                                           bool meta) {
    if (ctrl || alt || meta)
        return std::nullopt;
    const std::size_t n = utf8Length(typedText);
    if (n == 0 || n != typedText.size())
        return std::nullopt;
    const unsigned char first = static_cast<unsigned char>(typedText[0]);
    if (first <= 0x20 || first == 0x7F)
        return std::nullopt; // control characters, and Space (the mark key)
    if (first == 0xC2 && static_cast<unsigned char>(typedText[1]) < 0xA0)
        return std::nullopt; // C1 controls
    std::string ch(typedText);
    ch[0] = static_cast<char>(upperAscii(first));
    return ch;
}

int firstLetterSearch(const Comparison& c, Side side, int currentRow, std::string_view ch) {
    if (ch.empty())
        return currentRow;
    const std::size_t rows = c.rows.size();
    std::size_t start = 0;
    if (currentRow >= 0 && std::size_t(currentRow) < rows &&
        c.hasFile(side, std::size_t(currentRow)) &&
        compareWithKeyStart(ch, c.nameAt(side, std::size_t(currentRow))) >= 0)
        start = std::size_t(currentRow) + 1;
    for (std::size_t r = start; r < rows; ++r)
        if (c.hasFile(side, r) && compareWithKeyStart(ch, c.nameAt(side, r)) == 0)
            return int(r);
    return currentRow;
}

void PressedKeys::pressed(std::uint64_t key, std::string_view typedText, bool ctrl, bool alt,
                          bool meta, bool autoRepeat) {
    const auto held =
        std::find_if(down_.begin(), down_.end(), [key](const Down& d) { return d.key == key; });
    if (autoRepeat && held != down_.end())
        return; // the key is still the one that went down first
    if (held != down_.end())
        down_.erase(held);
    down_.push_back({key, searchCharacter(typedText, ctrl, alt, meta)});
}

std::optional<std::string> PressedKeys::released(std::uint64_t key, bool autoRepeat) {
    if (autoRepeat)
        return std::nullopt; // still held: it searches once, when it is let go
    const auto held =
        std::find_if(down_.begin(), down_.end(), [key](const Down& d) { return d.key == key; });
    if (held == down_.end())
        return std::nullopt;
    std::optional<std::string> ch = std::move(held->ch);
    down_.erase(held);
    return ch;
}

} // namespace quillfen
