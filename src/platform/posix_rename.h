// A rename that never replaces: renameat2's RENAME_NOREPLACE, or on a file system
// without it a hard link (which fails when the name exists) and the old name's removal.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen::posix {

// 0 or an errno value; EEXIST when the new name exists.
inline int renameNoReplace(int fromDir, const char* from, int toDir, const char* to) {
    if (::renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    struct stat st;
    if (::fstatat(fromDir, from, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EOPNOTSUPP; // a directory cannot be linked
    if (::linkat(fromDir, from, toDir, to, 0) != 0)
        return errno;
    if (::unlinkat(fromDir, from, 0) != 0) {
        const int err = errno;
        ::unlinkat(toDir, to, 0);
        return err;
    }
    return 0;
}

} // namespace quillfen::posix
