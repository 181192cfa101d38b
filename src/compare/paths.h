// Directory texts as the directory lists show them: absolute, "/" separated, no trailing
// "/" except for the root.
#pragma once

#include <string>
#include <string_view>

namespace quillfen {

// The text followed by "/", unless it already ends with one (the root).
std::string directoryPrefix(std::string_view directory);

// The full path of a listed name in a directory.
std::string joinPath(std::string_view directory, std::string_view name);

// The cut after the last "/", keeping it, then shown as a directory list shows it:
// "/data/old" -> "/data", "/data" -> "/", "/" -> "/".
std::string upOneLevel(std::string_view directory);

// Absolute (relative texts are taken from `base`), with ".", ".." and repeated or trailing
// "/" removed by text alone: symbolic links are kept as they are named.
std::string normalizeDirectory(std::string_view path, std::string_view base);

} // namespace quillfen
