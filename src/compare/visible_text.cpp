#include "compare/visible_text.h"

namespace quillfen {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool hasNoPicture(char32_t c) {
    return (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// The character at bytes[i], or U+FFFD for the longest ill-formed part there; `i` moves
// past what was read.
char32_t decode(std::string_view bytes, std::size_t& i) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i++]);
    if (lead < 0x80)
        return lead;
    // The length of a well-formed sequence and the range of its second byte, which
    // excludes overlong forms, surrogates and code points above U+10FFFF.
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        len = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        len = 3, lo = lead == 0xE0 ? 0xA0 : 0x80, hi = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
        len = 4, lo = lead == 0xF0 ? 0x90 : 0x80, hi = lead == 0xF4 ? 0x8F : 0xBF;
    if (len == 0)
        return kReplacement;
    char32_t c = lead & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k, ++i) {
        if (i >= bytes.size())
            return kReplacement;
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF))
            return kReplacement; // the byte that breaks the sequence starts the next
        c = c << 6 | (b & 0x3F);
    }
    return c;
}

} // namespace

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string visibleUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const char32_t c = decode(bytes, i);
        if (c < 0x20)
            appendUtf8(out, 0x2400 + c);
        else if (c == 0x7F)
            appendUtf8(out, 0x2421);
        else if (hasNoPicture(c))
            appendUtf8(out, kReplacement);
        else
            appendUtf8(out, c);
    }
    return out;
}

} // namespace quillfen
