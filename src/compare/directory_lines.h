// The lines of a directory list: the open directory's ancestors from "/" down to it, then
// its subdirectories, visible ones first, hidden ones (a leading ".") last.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

// The components of an absolute directory: "/a/b" -> "/", "/a", "/a/b".
std::vector<std::string> chainOf(std::string_view directory);

// The order the list shows subdirectories in: visible names first, then hidden ones; each
// group by name without regard to the case of ASCII letters, then by bytes.
void sortSubdirectoryNames(std::vector<std::string>& names);

struct DirectoryLines {
    std::string directory; // the open directory
    std::vector<std::string> chain;
    std::vector<std::string> names; // in the shown order

    DirectoryLines() = default;
    explicit DirectoryLines(std::string openDirectory);

    std::size_t size() const { return chain.size() + names.size(); }
    std::size_t openLine() const { return chain.size() - 1; }
    std::string pathAt(std::size_t line) const;
    std::string_view textAt(std::size_t line) const; // the name bytes the line shows
    int levelAt(std::size_t line) const;             // the indent: the depth
    bool isChain(std::size_t line) const { return line < chain.size(); }
    // The line of a path, if listed; the names must be in the shown order.
    std::optional<std::size_t> lineOf(std::string_view path) const;
};

} // namespace quillfen
