/*
 * Asks getcwd with a buffer that doubles on ERANGE; on other errors `path` stays untouched, and
 * currentDirectoryOrRoot falls back to "/".
 */
#include "platform/current_directory.h"

#include <cerrno>
#include <unistd.h>

namespace quillfen {

std::error_code currentDirectory(std::string& path) {
    std::string buf(4096, '\0');
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE)
            return {errno, std::generic_category()};
        buf.resize(buf.size() * 2);
    }
    // Cuts at the NUL, dropping the buffer's unused tail.
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    path = std::move(buf);
    return {};
}

std::string currentDirectoryOrRoot() {
    std::string path;
    return currentDirectory(path) ? std::string("/") : path;
}

} // namespace quillfen
