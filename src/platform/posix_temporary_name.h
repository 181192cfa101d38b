// The name a file is written under before it takes its place: random letters, and the
// exclusive creation of a file under a fresh one.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/types.h>
#include <utility>

namespace quillfen::posix {

// `length` random digits and lower-case letters, from a generator of the calling thread.
inline std::string randomLetters(int length) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string letters;
    for (int i = 0; i < length; ++i)
        letters += kDigits[rng() % 36];
    return letters;
}

// Creates a new file in `dirFd` under a name from `makeName` that nothing holds yet (another
// name is drawn while one exists). The descriptor, open for writing, with `taken` its name;
// or -1 with errno set.
template <class MakeName>
int createTemporaryFile(int dirFd, mode_t mode, const MakeName& makeName, std::string& taken) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = makeName();
        const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            taken = std::move(name);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1; // errno is EEXIST
}

} // namespace quillfen::posix
