#include "platform/posix_rename.h"

#include "platform/posix_volume_traits.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen::posix {

namespace {

bool sameReservation(const struct stat& a, const struct stat& b) {
    return S_ISREG(b.st_mode) && b.st_size == 0 && a.st_dev == b.st_dev &&
           (a.st_ino == b.st_ino || !volumeTraits(a.st_dev).stableInodes) &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

int renameOverReservation(int fromDir, const char* from, int toDir, const char* to) {
    const int fd = ::openat(toDir, to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    struct stat made;
    const int statErr = ::fstat(fd, &made) == 0 ? 0 : errno;
    ::close(fd);
    if (statErr != 0) {
        ::unlinkat(toDir, to, 0);
        return statErr;
    }
    struct stat now;
    if (::fstatat(toDir, to, &now, AT_SYMLINK_NOFOLLOW) != 0 || !sameReservation(made, now))
        return EEXIST; // another program put a file there: it is theirs
    if (::renameat(fromDir, from, toDir, to) == 0)
        return 0;
    const int err = errno;
    if (::fstatat(toDir, to, &now, AT_SYMLINK_NOFOLLOW) == 0 && sameReservation(made, now))
        ::unlinkat(toDir, to, 0);
    return err;
}

// Some FUSE drivers of FAT give a renamed file the current time: it gets its own back.
void keepTimes(int toDir, const char* to, const struct stat& before) {
    if (volumeTraits(before.st_dev).renameKeepsTimes || S_ISLNK(before.st_mode))
        return;
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ::utimensat(toDir, to, times, AT_SYMLINK_NOFOLLOW);
}

// RENAME_NOREPLACE where the volume has it. Where it has not, nullopt with `before` the
// file at `from`, once no file is seen at `to` (else EEXIST).
std::optional<int> noReplaceByFlag(int fromDir, const char* from, int toDir, const char* to,
                                   struct stat& before) {
    if (::renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (!renameFlagsUnsupported(errno))
        return errno;
    struct stat there;
    if (::fstatat(fromDir, from, &before, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (::fstatat(toDir, to, &there, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return std::nullopt;
}

} // namespace

int renameNoReplace(int fromDir, const char* from, int toDir, const char* to) {
    struct stat before;
    if (const std::optional<int> done = noReplaceByFlag(fromDir, from, toDir, to, before))
        return *done;
    if (::linkat(fromDir, from, toDir, to, 0) == 0) {
        if (::unlinkat(fromDir, from, 0) != 0) {
            const int err = errno;
            ::unlinkat(toDir, to, 0);
            return err;
        }
        keepTimes(toDir, to, before);
        return 0;
    }
    const int linkErr = errno;
    if (linkErr == EEXIST || linkErr == EXDEV || linkErr == ENOENT || linkErr == ENOSPC)
        return linkErr;
    // No hard links here (EPERM on exFAT, EMLINK, or a directory).
    const int err = renameOverReservation(fromDir, from, toDir, to);
    if (err == 0)
        keepTimes(toDir, to, before);
    return err;
}

int renameToOwnName(int fromDir, const char* from, int toDir, const char* to) {
    struct stat before;
    if (const std::optional<int> done = noReplaceByFlag(fromDir, from, toDir, to, before))
        return *done;
    // A hard link and the old name's removal would remove by name a file saved there in
    // between; the new name is this program's own, so a plain rename replaces nothing.
    if (::renameat(fromDir, from, toDir, to) != 0)
        return errno;
    keepTimes(toDir, to, before);
    return 0;
}

int exchangeNames(int dirA, const char* a, int dirB, const char* b) {
    if (::renameat2(dirA, a, dirB, b, RENAME_EXCHANGE) == 0)
        return 0;
    return renameFlagsUnsupported(errno) ? ENOTSUP : errno;
}

} // namespace quillfen::posix
