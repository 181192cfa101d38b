/*
 * Renames a file without replacing another and, after success, fills in the caller's account of
 * the move. Both ways in go through renameNoReplace and then `record`. The plain one takes the
 * paths as they are; the listed one opens the directory first and makes its checks, rename and
 * record through that one descriptor, so a directory swapped in at the same path midway does not
 * redirect them.
 */
#include "platform/rename_file.h"

#include "platform/posix_file_facts.h"
#include "platform/posix_rename.h"
#include "platform/posix_volume_traits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {

namespace {

// The file as it now stands under its new name, read back by name: the rename moved its
// change time.
void record(int dir, const std::string& to, const std::string& fromPath, const std::string& toPath,
            DoneFile* done) {
    // A failed look leaves `done` as it was while the rename still reports success, so an unfilled
    // record is no sign of a failed rename.
    struct stat st;
    if (done == nullptr || ::fstatat(dir, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    *done = {};
    done->kind = DoneKind::Moved;
    done->path = toPath;
    done->from = fromPath;
    done->after = posix::stampOf(st);
    done->afterChanged = posix::changeTimeOf(st);
}

// No slash is doubled: "/" and "a" give "/a", "/home" and "a" give "/home/a".
std::string joined(const std::string& directory, const std::string& name) {
    return !directory.empty() && directory.back() == '/' ? directory + name
                                                         : directory + "/" + name;
}

class PosixFileRenamer final : public FileRenamer {
public:
    std::error_code rename(const std::string& from, const std::string& to,
                           DoneFile* done) override {
        const int err = posix::renameNoReplace(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str());
        if (err == 0)
            record(AT_FDCWD, to, from, to, done);
        return err == 0 ? std::error_code() : std::error_code(err, std::generic_category());
    }

    std::error_code renameListed(const std::string& directory, const std::string& from,
                                 const std::string& to, const FileIdentity& listedDirectory,
                                 const ListedFile& listedFile, bool listedLink,
                                 DoneFile* done) override {
        const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            return {errno, std::generic_category()};
        struct stat st, target;
        int err = 0;
        // ESTALE means the directory or the file no longer matches the listing. For a listed link
        // the target's stamp is accepted too, as long as the name is still a link; it is the link
        // itself that moves.
        if (!posix::matchesDirectory(dir, listedDirectory))
            err = ESTALE;
        else if (::fstatat(dir, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            err = errno;
        else if (!posix::matchesStamp(st, listedFile) &&
                 !(listedLink && S_ISLNK(st.st_mode) &&
                   ::fstatat(dir, from.c_str(), &target, 0) == 0 &&
                   posix::matchesStamp(target, listedFile)))
            err = ESTALE;
        else
            err = posix::renameNoReplace(dir, from.c_str(), dir, to.c_str());
        // Must come before the close, since the new name is looked up relative to `dir`.
        if (err == 0)
            record(dir, to, joined(directory, from), joined(directory, to), done);
        ::close(dir);
        return err == 0 ? std::error_code() : std::error_code(err, std::generic_category());
    }
};

} // namespace

FileRenamer& systemFileRenamer() {
    static PosixFileRenamer renamer;
    return renamer;
}

} // namespace quillfen
