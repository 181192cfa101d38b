/*
 * Builds, shortens and normalizes directory texts as plain strings, without consulting the file
 * system.
 */
#include "compare/paths.h"

#include <vector>

namespace quillfen {

std::string directoryPrefix(std::string_view directory) {
    std::string p(directory);
    // An empty directory becomes "/".
    if (p.empty() || p.back() != '/')
        p += '/';
    return p;
}

std::string joinPath(std::string_view directory, std::string_view name) {
    return directoryPrefix(directory) + std::string(name);
}

std::string upOneLevel(std::string_view directory) {
    const std::size_t slash = directory.rfind('/');
    // Without a "/" there is nothing to cut, so the text comes back unchanged.
    if (slash == std::string_view::npos)
        return std::string(directory);
    return slash == 0 ? std::string("/") : std::string(directory.substr(0, slash));
}

std::string normalizeDirectory(std::string_view path, std::string_view base) {
    std::string full;
    if (path.empty() || path.front() != '/') {
        full.assign(base);
        full += '/';
    }
    // A doubled "/" does no harm, as empty parts are skipped below. "../b" from "/data/old"
    // becomes "/data/old/../b", then "/data/b".
    full += path;
    // Views into `full`, which must stay unmodified until `out` is built.
    std::vector<std::string_view> parts;
    std::string_view rest(full);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // At the root, ".." has nothing to remove and is dropped.
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (const auto part : parts) {
        out += '/';
        out += part;
    }
    return out.empty() ? std::string("/") : out;
}

} // namespace quillfen
