#include "fileops/sync_state.h"

#include "fileops/state_text.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace quillfen {

namespace {

constexpr std::string_view kHeading = "quillfen synchronisation state 1";

bool fileLine(std::string_view line, RememberedState& state) {
    const std::vector<std::string_view> f = blankFields(line);
    if (f.size() != 5 || (f[0] != "L" && f[0] != "R"))
        return false;
    RememberedFile file;
    if (!decimalNumber(f[1], file.size) || !decimalNumber(f[2], file.mtimeSeconds) ||
        !decimalNumber(f[3], file.mtimeNanoseconds) || file.mtimeNanoseconds >= 1000000000u)
        return false;
    const std::optional<std::string> name = unescaped(f[4]);
    if (!name || name->empty())
        return false;
    auto& side = state.files[f[0] == "L" ? Side::Left : Side::Right];
    return side.emplace(*name, file).second; // a name twice is no state this program wrote
}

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
        for (const auto& [name, f] : state.files[s]) {
            out += s == Side::Left ? "L " : "R ";
            out += std::to_string(f.size) + ' ' + std::to_string(f.mtimeSeconds) + ' ' +
                   std::to_string(f.mtimeNanoseconds) + ' ';
            appendEscaped(out, name);
            out += '\n';
        }
    }
    return withChecksumLine(std::move(out));
}

std::optional<RememberedState> decodeState(std::string_view bytes, std::string& why) {
    const auto fail = [&why](std::string text) {
        why = std::move(text);
        return std::nullopt;
    };
    const std::optional<std::string_view> checked = checkedBody(bytes, why);
    if (!checked)
        return std::nullopt;
    const std::string_view body = *checked;

    RememberedState state;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < body.size();) {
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
    if (lineNumber < 3)
        return fail("the file is cut short");
    return state;
}

bool stillAsRemembered(const RememberedFile& remembered, std::uint64_t size,
                       std::int64_t mtimeSeconds, TimeTolerance tolerance) {
    if (remembered.size != size)
        return false;
    return floorHalf(remembered.mtimeSeconds) == floorHalf(mtimeSeconds) ||
           withinTolerance(mtimeSeconds - remembered.mtimeSeconds, tolerance);
}

} // namespace quillfen
