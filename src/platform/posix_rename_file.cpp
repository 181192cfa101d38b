#include "platform/rename_file.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

class PosixFileRenamer final : public FileRenamer {
public:
    std::error_code rename(const std::string& from, const std::string& to) override {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return {};
        if (errno != EINVAL && errno != ENOSYS)
            return lastError();
        // The file system cannot refuse to replace in one step: a hard link fails when the
        // name exists, then the old name goes. A directory cannot be linked and is refused.
        struct stat st;
        if (::lstat(from.c_str(), &st) != 0)
            return lastError();
        if (S_ISDIR(st.st_mode))
            return std::make_error_code(std::errc::operation_not_supported);
        if (::link(from.c_str(), to.c_str()) != 0)
            return lastError();
        if (::unlink(from.c_str()) != 0) {
            const std::error_code err = lastError();
            ::unlink(to.c_str());
            return err;
        }
        return {};
    }
};

} // namespace

FileRenamer& systemFileRenamer() {
    static PosixFileRenamer renamer;
    return renamer;
}

} // namespace quillfen
