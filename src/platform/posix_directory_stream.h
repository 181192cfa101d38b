// A directory opened for reading its entries, shared by the POSIX directory readers: the
// descriptor for the *at calls, then the names readdir gives, "." and ".." left out.
#pragma once

#include "platform/posix_error.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace quillfen::posix {

class DirectoryStream {
public:
    // Opens the directory; error() says why it could not.
    explicit DirectoryStream(const std::string& directory)
        : fd_(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0)
            error_ = lastError();
    }
    // Opens `name` (often ".") relative to an open directory.
    DirectoryStream(int dirFd, const char* name)
        : fd_(::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0)
            error_ = lastError();
    }
    ~DirectoryStream() {
        if (dir_ != nullptr)
            ::closedir(dir_); // closes fd_ too
        else if (fd_ >= 0)
            ::close(fd_);
    }
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;

    std::error_code error() const { return error_; }
    int fd() const { return fd_; }

    // Ready to read the entries; separate from opening, so that a listing kept from before
    // can be served from the descriptor alone.
    std::error_code startReading() {
        dir_ = ::fdopendir(fd_);
        return dir_ == nullptr ? lastError() : std::error_code();
    }

    // Calls each(name, d_type) for every entry in readdir order (the name ends in the NUL
    // of d_name, for the *at calls); the error that ended the reading early, if any.
    template <class Each> std::error_code forEach(Each&& each) {
        for (;;) {
            errno = 0;
            const dirent* d = ::readdir(dir_);
            if (d == nullptr)
                return errno != 0 ? lastError() : std::error_code();
            const std::string_view name(d->d_name);
            if (name == "." || name == "..")
                continue;
            each(name, d->d_type);
        }
    }

private:
    int fd_;
    DIR* dir_ = nullptr;
    std::error_code error_;
};

} // namespace quillfen::posix
