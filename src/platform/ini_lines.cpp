#include "platform/ini_lines.h"

#include <vector>

namespace quillfen {

namespace {

struct Line {
    std::string_view text; // without its line end
    std::string_view end;  // "\n", "\r\n", "\r" or nothing on a last line without one
};

// Lines as QSettings reads them: a line ends at a LF, a CR LF or a lone CR.
std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const std::size_t at = text.find_first_of("\r\n");
        if (at == std::string_view::npos) {
            lines.push_back({text, {}});
            break;
        }
        const std::size_t endSize = text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({text.substr(0, at), text.substr(at, endSize)});
        text.remove_prefix(at + endSize);
    }
    return lines;
}

std::string_view trimmed(std::string_view s) {
    const std::size_t from = s.find_first_not_of(" \t");
    if (from == std::string_view::npos)
        return {};
    return s.substr(from, s.find_last_not_of(" \t") - from + 1);
}

// The section a header line opens, as QSettings reads it: the text after "[" up to "]" or
// to the end of the line. Nothing for any other line.
std::optional<std::string_view> sectionOf(std::string_view line) {
    const std::string_view t = trimmed(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const std::size_t close = t.find(']');
    return trimmed(
        t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

bool isGeneral(std::string_view section) {
    return section.empty() || section == "General";
}

bool isComment(std::string_view line) {
    const std::string_view t = trimmed(line);
    return !t.empty() && (t.front() == ';' || t.front() == '#');
}

// The value text of `line` when it sets `key`.
std::optional<std::string_view> valueFor(std::string_view line, std::string_view key) {
    if (isComment(line))
        return std::nullopt;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || trimmed(line.substr(0, eq)) != key)
        return std::nullopt;
    return trimmed(line.substr(eq + 1));
}

} // namespace

std::string setIniValue(std::string_view text, std::string_view key, std::string_view value) {
    const std::vector<Line> lines = splitLines(text);
    const std::string newLine = std::string(key) + "=" + std::string(value);
    std::string_view lineEnd = "\n";
    for (const Line& l : lines)
        if (!l.end.empty()) {
            lineEnd = l.end; // the file's own line ends
            break;
        }

    std::string out;
    bool set = false, general = true;
    std::optional<std::size_t> afterGeneral; // after the general section's last line
    for (const Line& l : lines) {
        const std::optional<std::string_view> section = sectionOf(l.text);
        if (section) {
            general = isGeneral(*section);
        } else if (general && valueFor(l.text, key)) {
            out += newLine;
            out += l.end.empty() ? lineEnd : l.end;
            set = true;
            afterGeneral = out.size();
            continue;
        }
        out += l.text;
        out += l.end.empty() ? lineEnd : l.end; // a last line without its end gets one
        if (general && (section || !trimmed(l.text).empty()))
            afterGeneral = out.size();
    }
    if (set)
        return out;
    const std::string added = newLine + std::string(lineEnd);
    if (afterGeneral) {
        out.insert(*afterGeneral, added);
        return out;
    }
    // No general section yet: it goes first, as QSettings writes it.
    return "[General]" + std::string(lineEnd) + added + (out.empty() ? "" : std::string(lineEnd)) +
           out;
}

std::optional<std::string> iniValueText(std::string_view text, std::string_view key) {
    std::optional<std::string> found;
    bool general = true;
    for (const Line& l : splitLines(text)) {
        if (const auto section = sectionOf(l.text))
            general = isGeneral(*section);
        else if (general)
            if (const auto v = valueFor(l.text, key))
                found = std::string(*v);
    }
    return found;
}

} // namespace quillfen
