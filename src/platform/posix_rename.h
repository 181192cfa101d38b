// Renames that never replace a file, and the exchange of two names, on every volume:
// renameat2's flags where the file system has them; else a hard link and the old name's
// removal; else (exFAT and FAT over FUSE have neither) the new name reserved by an
// exclusive creation and the file renamed over that reservation while it is still the
// empty file this call made.
#pragma once

#include <cerrno>

namespace quillfen::posix {

// The errors with which a volume says it has no renameat2 flags.
inline bool renameFlagsUnsupported(int err) {
    return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == ENOTSUP;
}

// 0 or an errno value; EEXIST when the new name exists.
int renameNoReplace(int fromDir, const char* from, int toDir, const char* to);

// Renames a file that others may replace (a user's name) to a name only this program uses
// (a trash entry reserved by its info, a random name beside it): what moves is whatever
// stands under `from` at that instant, and nothing of another's is ever unlinked by name.
// 0 or an errno value; EEXIST when `to` is taken.
int renameToOwnName(int fromDir, const char* from, int toDir, const char* to);

// Swaps two names in one step. 0, an errno value, or ENOTSUP where the volume cannot.
int exchangeNames(int dirA, const char* a, int dirB, const char* b);

} // namespace quillfen::posix
