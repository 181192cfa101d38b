/*
 * Turns names and numbers into text fields and back, and closes a whole text with a checksum line.
 * Escaping takes blanks and line feeds out of a name, which is what lets blankFields cut a line at
 * each blank without any quoting. On reading, checkedBody belongs first, before the fields go
 * through unescaped or decimalNumber; all three refuse bad input through their return value
 * instead of repairing it.
 */
#include "fileops/state_text.h"

#include "inspect/crc.h"

#include <charconv>
#include <cstdio>

namespace quillfen {

namespace {

constexpr std::string_view kCrcLine = "crc32 ";
constexpr char kHex[] = "0123456789ABCDEF";

// The usual table-driven CRC-32, low byte first: it starts from all ones and inverts the result,
// so an empty text gives 0.
std::uint32_t crc32Of(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes)
        crc = kCrcTable[(crc ^ std::uint8_t(c)) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

// Lower-case digits are refused, which leaves one spelling for each escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

template <typename T> bool number(std::string_view text, T& out) {
    // "0" passes and "007" does not.
    if (text.empty() || (text.size() > 1 && text[0] == '0'))
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end test refuses "12x", the error code a value too large for T, such as 4294967296 for
    // 32 bits. On refusal `out` may already hold the 12, so callers must go by the result.
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

void appendEscaped(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        // Unsigned, because a plain char can be negative and its shifted value would then index
        // outside kHex. Byte 0xE9 becomes "%E9".
        const auto b = std::uint8_t(c);
        if (b <= 0x20 || b >= 0x7F || c == '%') {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += c;
        }
    }
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = std::uint8_t(text[i]);
        if (b <= 0x20 || b >= 0x7F)
            return std::nullopt;
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow the percent sign. In "a%4" it stands at 1 and the size is 3, so 1
        // + 2 >= 3 refuses it.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += char(hi * 16 + lo);
        i += 2;
    }
    return out;
}

bool decimalNumber(std::string_view text, std::uint64_t& out) {
    return number(text, out);
}

bool decimalNumber(std::string_view text, std::uint32_t& out) {
    return number(text, out);
}

// The leading-zero test in number() sees the minus sign first, so this prefix test is also what
// refuses "-05".
bool decimalNumber(std::string_view text, std::int64_t& out) {
    // "-0" is no number this program writes.
    return !text.starts_with("-0") && number(text, out);
}

// Two blanks in a row give an empty field, and an empty line gives one empty field. The views
// point into `line` and last no longer than its text.
std::vector<std::string_view> blankFields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t p; (p = line.find(' ', start)) != std::string_view::npos; start = p + 1)
        out.push_back(line.substr(start, p - start));
    out.push_back(line.substr(start));
    return out;
}

std::string withChecksumLine(std::string body) {
    // Room for eight digits and the terminating zero. The value is padded with zeros because
    // checkedBody insists on eight digits.
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08X", unsigned(crc32Of(body)));
    body += kCrcLine;
    body += crc;
    body += '\n';
    return body;
}

// The view returned points into `bytes`, which must outlive it.
std::optional<std::string_view> checkedBody(std::string_view bytes, std::string& why) {
    const auto fail = [&why](const char* text) {
        why = text;
        return std::nullopt;
    };
    // The checksum line is the last one, and covers everything before it.
    if (bytes.empty() || bytes.back() != '\n')
        return fail("the file is cut short");
    // The search starts before the closing line feed and so finds the end of the line above. Where
    // there is none, the checksum line starts at 0 and the body is empty.
    const std::size_t last = bytes.rfind('\n', bytes.size() - 2);
    const std::size_t crcStart = last == std::string_view::npos ? 0 : last + 1;
    const std::string_view crcLine = bytes.substr(crcStart, bytes.size() - 1 - crcStart);
    if (!crcLine.starts_with(kCrcLine))
        return fail("the file is cut short");
    std::uint32_t stored = 0;
    const std::string_view digits = crcLine.substr(kCrcLine.size());
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), stored, 16);
    // from_chars alone would accept fewer digits, or stop early at a foreign character.
    if (digits.size() != 8 || ec != std::errc() || end != digits.data() + digits.size())
        return fail("its checksum line is damaged");
    const std::string_view body = bytes.substr(0, crcStart);
    if (crc32Of(body) != stored)
        return fail("its checksum does not match its contents");
    return body;
}

} // namespace quillfen
