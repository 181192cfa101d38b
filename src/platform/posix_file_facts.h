// What the engine, the trash and Undo each tell of a file from its stat: the stamp they
// record and check it by, and the two halves of its path.
#pragma once

#include "platform/operation_record.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace quillfen::posix {

inline ListedFile stampOf(const struct stat& st) {
    return {{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)},
            std::uint64_t(st.st_size),
            st.st_mtim.tv_sec,
            std::uint32_t(st.st_mtim.tv_nsec)};
}

// Still the file that was stamped: the same inode, size and modification time to the ns.
inline bool matchesStamp(const struct stat& st, const ListedFile& f) {
    return std::uint64_t(st.st_dev) == f.identity.device &&
           std::uint64_t(st.st_ino) == f.identity.inode && std::uint64_t(st.st_size) == f.size &&
           st.st_mtim.tv_sec == f.mtimeSeconds &&
           std::uint32_t(st.st_mtim.tv_nsec) == f.mtimeNanoseconds;
}

inline std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

inline std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace quillfen::posix
