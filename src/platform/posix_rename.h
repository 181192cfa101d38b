// Renames that never replace a file, and the exchange of two names, on every volume:
// renameat2's flags where the file system has them; else a hard link and the old name's
// removal; else (exFAT and FAT over FUSE have neither) the new name reserved by an
// exclusive creation and the file renamed over that reservation while it is still the
// empty file this call made.
#pragma once

namespace quillfen::posix {

// 0 or an errno value; EEXIST when the new name exists.
int renameNoReplace(int fromDir, const char* from, int toDir, const char* to);

// Swaps two names in one step. 0, an errno value, or ENOTSUP where the volume cannot.
int exchangeNames(int dirA, const char* a, int dirB, const char* b);

} // namespace quillfen::posix
