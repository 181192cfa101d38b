#include "platform/directory_reader.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

EntryKind kindOf(mode_t mode) {
    if (S_ISREG(mode))
        return EntryKind::RegularFile;
    if (S_ISDIR(mode))
        return EntryKind::Directory;
    return EntryKind::Special;
}

void fill(DirectoryEntry& e, const struct stat& st) {
    e.size = static_cast<std::uint64_t>(st.st_size);
    e.mtimeSeconds = st.st_mtim.tv_sec;
    e.mode = st.st_mode;
    e.device = st.st_dev;
    e.inode = st.st_ino;
}

class PosixDirectoryReader final : public DirectoryReader {
public:
    std::error_code list(const std::string& directory,
                         const std::function<bool(std::string_view)>& wanted,
                         const std::function<void(const DirectoryEntry&)>& found) override {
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
            // Directories and special files are never listed: skip them before any stat.
            if (d->d_type == DT_DIR || d->d_type == DT_FIFO || d->d_type == DT_SOCK ||
                d->d_type == DT_CHR || d->d_type == DT_BLK)
                continue;
            if (!wanted(name))
                continue;
            DirectoryEntry e;
            e.name = name;
            struct stat st;
            if (::fstatat(fd, d->d_name, &st, 0) == 0) {
                e.kind = kindOf(st.st_mode);
                fill(e, st);
            } else if (::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                // A link whose target cannot be reached is listed with its own facts.
                e.kind = S_ISLNK(st.st_mode) ? EntryKind::Dangling : kindOf(st.st_mode);
                fill(e, st);
            } else {
                continue; // removed since readdir saw it
            }
            found(e);
        }
        ::closedir(dir);
        return result;
    }

    std::error_code identify(const std::string& directory, FileIdentity& out) override {
        struct stat st;
        if (::stat(directory.c_str(), &st) != 0)
            return lastError();
        if (!S_ISDIR(st.st_mode))
            return std::make_error_code(std::errc::not_a_directory);
        out = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
        return {};
    }
};

} // namespace

DirectoryReader& systemDirectoryReader() {
    static PosixDirectoryReader reader;
    return reader;
}

} // namespace quillfen
