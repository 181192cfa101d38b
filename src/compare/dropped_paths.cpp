/*
 * Turns the text a file manager hands over in a drop into local paths. localPathsOfUriList cuts it
 * into lines and gives each URI to localPathOf, which checks scheme and host, cuts the query and
 * only then decodes the escapes. A line that fails a check is skipped and the rest still count.
 * directoryOfDrop is a separate step for one such path.
 */
#include "compare/dropped_paths.h"

#include "compare/paths.h"

#include <algorithm>
#include <optional>

namespace quillfen {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A "%" not followed by two hex digits makes the URI malformed; it is not guessed at.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%41" at i = 0 needs index 2, so a size of 3
        // passes and "%4" fails.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // One escape gives one byte: "%C3" is 12 * 16 + 3 = 195. The output is not scanned again,
        // so "%2541" ends as "%41".
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool thisMachine(std::string_view host, std::string_view hostName) {
    return host.empty() || equalsIgnoringAsciiCase(host, "localhost") ||
           (!hostName.empty() && equalsIgnoringAsciiCase(host, hostName));
}

std::optional<std::string> localPathOf(std::string_view uri, std::string_view hostName) {
    constexpr std::string_view kScheme = "file:";
    if (uri.size() < kScheme.size() || !equalsIgnoringAsciiCase(uri.substr(0, 5), kScheme))
        return std::nullopt;
    uri.remove_prefix(kScheme.size());
    if (uri.substr(0, 2) == "//") {
        uri.remove_prefix(2);
        const std::size_t slash = uri.find('/');
        if (slash == std::string_view::npos || !thisMachine(uri.substr(0, slash), hostName))
            return std::nullopt;
        uri.remove_prefix(slash);
    }
    // A query or a fragment is no part of a file's path.
    uri = uri.substr(0, uri.find_first_of("?#"));
    // Decoded after the cut, so an escaped "%23" becomes a "#" in the name instead of starting a
    // fragment.
    auto path = percentDecoded(uri);
    if (!path || path->empty() || (*path)[0] != '/' || path->find('\0') != std::string::npos)
        return std::nullopt;
    return path;
}

} // namespace

std::vector<std::string> localPathsOfUriList(std::string_view uriList, std::string_view hostName) {
    std::vector<std::string> paths;
    while (!uriList.empty()) {
        const std::size_t end = std::min(uriList.find('\n'), uriList.size());
        std::string_view line = uriList.substr(0, end);
        // The last line may lack its newline; then end is the size, and removing end + 1
        // characters would run past the view.
        uriList.remove_prefix(std::min(end + 1, uriList.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        if (auto path = localPathOf(line, hostName))
            paths.push_back(std::move(*path));
    }
    return paths;
}

std::string directoryOfDrop(std::string_view path, bool isDirectory) {
    const std::string shown = normalizeDirectory(path, "/");
    return isDirectory ? shown : upOneLevel(shown);
}

} // namespace quillfen
