#include "platform/subdirectories.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

class PosixSubdirectoryReader final : public SubdirectoryReader {
public:
    std::error_code list(const std::string& directory, std::vector<std::string>& names) override {
        names.clear();
        const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return lastError();
        DIR* dir = ::fdopendir(fd);
        if (dir == nullptr) {
            const auto err = lastError();
            ::close(fd);
            return err;
        }
        std::error_code result;
        for (;;) {
            errno = 0;
            const dirent* d = ::readdir(dir);
            if (d == nullptr) {
                if (errno != 0)
                    result = lastError();
                break;
            }
            const std::string_view name(d->d_name);
            if (name == "." || name == "..")
                continue;
            bool isDir = d->d_type == DT_DIR;
            if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
                struct stat st;
                isDir = ::fstatat(fd, d->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
            }
            if (isDir)
                names.emplace_back(name);
        }
        ::closedir(dir);
        return result;
    }
};

} // namespace

SubdirectoryReader& systemSubdirectoryReader() {
    static PosixSubdirectoryReader reader;
    return reader;
}

} // namespace quillfen
