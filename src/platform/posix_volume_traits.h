// What a volume keeps of its files: whether its inode numbers last, whether it has Unix
// modes, and the names the engine reserves for its own temporary files there.
#pragma once

#include "platform/operation_record.h"

#include <cstdint>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace quillfen::posix {

struct VolumeTraits {
    // FUSE and FAT-family drivers hand out inode numbers that change when the kernel
    // drops its cache, and a new hard link gets a new one.
    bool stableInodes = true;
    // FAT, exFAT and NTFS report every file as 0777 and cannot keep a mode.
    bool unixModes = true;
    // FUSE drivers do not say which volume they serve; a failed write there may be the
    // remote end filling up.
    bool fuse = false;
    // FAT and exFAT have no change time: the kernel keeps one in memory and, once it drops
    // the inode, reads another from the disk; FUSE drivers make one up (sshfs gives the
    // modification time).
    bool lastingChangeTimes = true;
    // fusefat gives a renamed file the current time.
    bool renameKeepsTimes = true;
    // A watch on its directories tells of every change: not so on FUSE or network file
    // systems, where what another machine (or the server itself) changes raises no event.
    bool reliableEvents = true;
};

// The traits of the volume with this device number, read from the mount table once an
// operation.
VolumeTraits volumeTraits(dev_t device);
// Called as an operation begins: a device number may name another volume by now.
void forgetVolumeTraits();

// The same file as stamped: the same size and modification time to the nanosecond, the
// same device, and the same inode where the volume's inode numbers last.
bool matchesStamp(const struct stat& st, const ListedFile& f);

// The same file, looked at again after this program renamed it: where a rename does not
// keep the times (fusefat), the size is what is left to compare.
bool matchesAfterRename(const struct stat& st, const ListedFile& f);

// The same directory: device, inode where it lasts, and birth time where both have one.
bool matchesDirectory(int dirFd, const FileIdentity& id);
// A directory's identity with its birth time, where the volume reports one.
bool directoryIdentity(int dirFd, FileIdentity& out);

// The user's umask, for files from volumes without modes.
mode_t userUmask();

// The engine's temporary files: ".qf-" and twelve letters and digits, then ".tmp".
std::string temporaryFileName();
bool isTemporaryFileName(std::string_view name);
// The name a user's file takes for a moment while it changes place: never cleaned away,
// so that a run killed at that moment leaves it in view.
std::string asideName();

} // namespace quillfen::posix
