/*
 * Builds and searches the lines of a directory list. Chain entries take the first line numbers and
 * subdirectory names the rest, so a name's index is its line less the chain's size. The
 * constructor fills only the chain; the names are added and sorted by the caller.
 */
#include "compare/directory_lines.h"

#include "compare/paths.h"
#include "compare/rows.h"

#include <algorithm>

namespace quillfen {

namespace {

bool shownBefore(std::string_view a, std::string_view b) {
    const bool ha = !a.empty() && a[0] == '.', hb = !b.empty() && b[0] == '.';
    if (ha != hb)
        return hb;
    if (const int c = compareMatchKeys(a, b); c != 0)
        return c < 0;
    // Names that differ only in case still need a fixed order, or the binary search in lineOf
    // could stop at "Src" when asked for "src".
    return a < b;
}

} // namespace

std::vector<std::string> chainOf(std::string_view dir) {
    std::vector<std::string> chain{"/"};
    // For "/a/b" the cuts fall at p = 2 and p = 4, giving "/a" and "/a/b"; for "/" nothing is
    // added to the root already there.
    for (std::size_t p = 1; p <= dir.size(); ++p)
        if ((p == dir.size() || dir[p] == '/') && p > 1)
            chain.emplace_back(dir.substr(0, p));
    return chain;
}

void sortSubdirectoryNames(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return shownBefore(a, b); });
}

DirectoryLines::DirectoryLines(std::string openDirectory)
    : directory(std::move(openDirectory)), chain(chainOf(directory)) {}

std::string DirectoryLines::pathAt(std::size_t line) const {
    return isChain(line) ? chain[line] : joinPath(directory, names[line - chain.size()]);
}

std::string_view DirectoryLines::textAt(std::size_t line) const {
    if (!isChain(line))
        return names[line - chain.size()];
    if (line == 0)
        return "/";
    const std::string& path = chain[line];
    return std::string_view(path).substr(path.rfind('/') + 1);
}

int DirectoryLines::levelAt(std::size_t line) const {
    return int(std::min(line, chain.size()));
}

std::optional<std::size_t> DirectoryLines::lineOf(std::string_view path) const {
    for (std::size_t line = 0; line < chain.size(); ++line)
        if (chain[line] == path)
            return line;
    const std::string prefix = directoryPrefix(directory);
    if (path.size() <= prefix.size() || path.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    const std::string_view name = path.substr(prefix.size());
    const auto it = std::lower_bound(
        names.begin(), names.end(), name,
        [](const std::string& a, std::string_view b) { return shownBefore(a, b); });
    if (it == names.end() || *it != name)
        return std::nullopt;
    return chain.size() + std::size_t(it - names.begin());
}

} // namespace quillfen
