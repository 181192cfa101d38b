/*
 * Turns a remembered state into checksummed text and back, names the file for a pair, and judges
 * whether a file still matches its remembered entry. encodeState writes the heading, the two
 * directories, the file lines and a CRC over them; decodeState checks the CRC first and then reads
 * the lines in that same order, so the two must change together. Blanks and line feeds separate
 * fields and lines, which works only because names are escaped. Nothing here touches the disk.
 */
#include "fileops/sync_state.h"

#include "inspect/crc.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace quillfen {

namespace {

constexpr std::string_view kHeading = "quillfen synchronisation state 1";
constexpr std::string_view kCrcLine = "crc32 ";
constexpr char kHex[] = "0123456789ABCDEF";

std::uint32_t crc32Of(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes)
        crc = kCrcTable[(crc ^ std::uint8_t(c)) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

// For example, the name "a b%" is written as "a%20b%25".
void appendEscaped(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        // Without the cast a byte above 0x7F would be negative where char is signed, and would
        // index outside kHex.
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

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Refuses a raw byte that appendEscaped would have escaped. Empty text gives an empty string, not
// a failure, so fileLine tests for an empty name itself.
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
        // Both digits must lie inside the text: in "a%2" the sign is at 1, 1 + 2 reaches the size
        // 3, and the text is refused.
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

// The whole text must be the number: "0" passes, while "07", "5x", an empty field and a value too
// large for T fail.
template <typename T> bool number(std::string_view text, T& out) {
    if (text.empty() || (text.size() > 1 && text[0] == '0'))
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Two blanks in a row give an empty field, so a doubled blank makes fileLine fail on the field
// count. The views point into the line and last no longer than its bytes.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t p; (p = line.find(' ', start)) != std::string_view::npos; start = p + 1)
        out.push_back(line.substr(start, p - start));
    out.push_back(line.substr(start));
    return out;
}

bool fileLine(std::string_view line, RememberedState& state) {
    const std::vector<std::string_view> f = fields(line);
    if (f.size() != 5 || (f[0] != "L" && f[0] != "R"))
        return false;
    RememberedFile file;
    if (!number(f[1], file.size) || !number(f[2], file.mtimeSeconds) ||
        !number(f[3], file.mtimeNanoseconds) || file.mtimeNanoseconds >= 1000000000u)
        return false;
    const std::optional<std::string> name = unescaped(f[4]);
    if (!name || name->empty())
        return false;
    auto& side = state.files[f[0] == "L" ? Side::Left : Side::Right];
    return side.emplace(*name, file).second; // a name twice is no state this program wrote
}

// Plain division rounds towards zero and would put -1, 0 and 1 under one key. Here -2 and -1 give
// -1, and 0 and 1 give 0.
std::int64_t floorHalf(std::int64_t seconds) {
    return seconds >= 0 ? seconds / 2 : -((1 - seconds) / 2);
}

} // namespace

std::string stateFileName(const std::string& left, const std::string& right) {
    // FNV-1a over both paths with a NUL between them: left and right in order.
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto fold = [&h](std::string_view bytes) {
        for (const char c : bytes) {
            h ^= std::uint8_t(c);
            h *= 0x100000001b3ull;
        }
    };
    fold(left);
    // The length is given because a view made from the literal alone would be empty. Without the
    // separator, "ab" with "c" would hash like "a" with "bc".
    fold(std::string_view("\0", 1));
    fold(right);
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(h));
    return "sync-" + std::string(digits);
}

std::string encodeState(const RememberedState& state) {
    std::string out(kHeading);
    out += '\n';
    for (const Side s : kBothSides) {
        out += s == Side::Left ? "left " : "right ";
        appendEscaped(out, state.directories[s]);
        out += '\n';
    }
    for (const Side s : kBothSides) {
        // The map runs in name order, so equal states give equal bytes.
        for (const auto& [name, f] : state.files[s]) {
            out += s == Side::Left ? "L " : "R ";
            out += std::to_string(f.size) + ' ' + std::to_string(f.mtimeSeconds) + ' ' +
                   std::to_string(f.mtimeNanoseconds) + ' ';
            appendEscaped(out, name);
            out += '\n';
        }
    }
    char crc[9];
    // The CRC is taken before its own line is added, and padded because decodeState insists on
    // eight digits.
    std::snprintf(crc, sizeof crc, "%08X", unsigned(crc32Of(out)));
    out += kCrcLine;
    out += crc;
    out += '\n';
    return out;
}

std::optional<RememberedState> decodeState(std::string_view bytes, std::string& why) {
    const auto fail = [&why](std::string text) {
        why = std::move(text);
        return std::nullopt;
    };
    // The checksum line is the last one, and covers everything before it.
    if (bytes.empty() || bytes.back() != '\n')
        return fail("the file is cut short");
    // Skips the final line feed. For a lone line feed the position wraps to npos, the same line
    // feed is found, and the empty line left over fails the next test.
    const std::size_t last = bytes.rfind('\n', bytes.size() - 2);
    const std::size_t crcStart = last == std::string_view::npos ? 0 : last + 1;
    const std::string_view crcLine = bytes.substr(crcStart, bytes.size() - 1 - crcStart);
    if (!crcLine.starts_with(kCrcLine))
        return fail("the file is cut short");
    std::uint32_t stored = 0;
    const std::string_view digits = crcLine.substr(kCrcLine.size());
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), stored, 16);
    // from_chars would accept "1F" or stop at a bad character, so the length and the end are
    // checked too.
    if (digits.size() != 8 || ec != std::errc() || end != digits.data() + digits.size())
        return fail("its checksum line is damaged");
    const std::string_view body = bytes.substr(0, crcStart);
    if (crc32Of(body) != stored)
        return fail("its checksum does not match its contents");

    RememberedState state;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < body.size();) {
        // Always found: a body that is not empty ends with the line feed before the checksum line.
        const std::size_t endOfLine = body.find('\n', start);
        const std::string_view line = body.substr(start, endOfLine - start);
        start = endOfLine + 1;
        ++lineNumber;
        if (lineNumber == 1) {
            if (line != kHeading)
                return fail(line.starts_with("quillfen synchronisation state ")
                                ? "it is of another version"
                                : "it is no synchronisation state");
            continue;
        }
        if (lineNumber <= 3) {
            const Side s = lineNumber == 2 ? Side::Left : Side::Right;
            const std::string_view key = s == Side::Left ? "left " : "right ";
            const std::optional<std::string> dir =
                line.starts_with(key) ? unescaped(line.substr(key.size())) : std::nullopt;
            if (!dir)
                return fail("line " + std::to_string(lineNumber) + " is damaged");
            state.directories[s] = *dir;
            continue;
        }
        if (!fileLine(line, state))
            return fail("line " + std::to_string(lineNumber) + " is damaged");
    }
    // An empty body has the CRC 00000000 and can pass the checksum, so the three leading lines are
    // required here.
    if (lineNumber < 3)
        return fail("the file is cut short");
    return state;
}

bool stillAsRemembered(const RememberedFile& remembered, std::uint64_t size,
                       std::int64_t mtimeSeconds, TimeTolerance tolerance) {
    if (remembered.size != size)
        return false;
    // Remembered 101 and found 100 share the key 50 and match. 101 and 102 have the keys 50 and
    // 51, so the tolerance decides. Nanoseconds are not compared.
    return floorHalf(remembered.mtimeSeconds) == floorHalf(mtimeSeconds) ||
           withinTolerance(mtimeSeconds - remembered.mtimeSeconds, tolerance);
}

} // namespace quillfen
