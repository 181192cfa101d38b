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

inline ChangeTime changeTimeOf(const struct stat& st) {
    return {st.st_ctim.tv_sec, std::uint32_t(st.st_ctim.tv_nsec)};
}

// What the engine read a file by, with its change time.
inline KnownFile knownOf(const struct stat& st) {
    return {stampOf(st), changeTimeOf(st)};
}

// The same file as known, change time included where the volume keeps one that lasts.
inline bool matchesKnown(const struct stat& st, const KnownFile& f) {
    if (!matchesStamp(st, f.stamp))
        return false;
    return !f.changed || !volumeTraits(st.st_dev).lastingChangeTimes ||
           changeTimeOf(st) == *f.changed;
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
