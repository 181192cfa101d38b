// What the engine, the trash and Undo each tell of a file from its stat: the stamp they
// record and check it by, and the two halves of its path.
#pragma once

#include "platform/operation_record.h"
#include "platform/posix_volume_traits.h"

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
