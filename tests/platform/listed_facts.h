// The facts a listing records of a file, taken by hand from the file system for the tests
// that hand the engine, the trash or the renamer a listed file.
#pragma once

#include "platform/operation_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace quillfen::test {

inline ListedFile factsOf(const struct stat& st) {
    return {{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)},
            std::uint64_t(st.st_size),
            st.st_mtim.tv_sec,
            std::uint32_t(st.st_mtim.tv_nsec)};
}

// A link's facts are its target's, as a listing gives them.
inline ListedFile followedFacts(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return factsOf(st);
}

// The entry's own facts: a link's, not its target's.
inline ListedFile ownFacts(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return factsOf(st);
}

} // namespace quillfen::test
