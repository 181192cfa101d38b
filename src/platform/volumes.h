// The mounted volumes that hold user files, for the volume selectors: their mount points,
// a check that one can be read, and which one holds a path.
#pragma once

#include <string>
#include <system_error>
#include <vector>

namespace quillfen {

class VolumeSource {
public:
    virtual ~VolumeSource() = default;
    // Mount points (bytes), the root first, then in byte order.
    virtual std::vector<std::string> mountPoints() = 0;
    // Whether the volume can be read now; the error says why not.
    virtual std::error_code check(const std::string& mountPoint) = 0;
    // The mount point of the volume that holds an absolute path.
    virtual std::string volumeOf(const std::string& path) = 0;
};

// Read from /proc/self/mountinfo: the volumes a user would pick (see offeredVolume).
VolumeSource& systemVolumeSource();

// One line of /proc/self/mountinfo, its paths with their octal escapes decoded.
struct MountInfo {
    unsigned major = 0;    // of the device; 0 for a file system without a block device
    std::string root;      // the directory of the file system mounted here; "/" for all of it
    std::string point;     // the mount point
    std::string options;   // the mount's own options (ro, rw, nosuid, ...)
    std::string type;      // fuse.sshfs, ext4, tmpfs, ...
    std::string source;    // /dev/sda1, server:/export, tmpfs, ...
    std::string fsOptions; // the file system's options (user_id=, subvol=, size=, ...)
};

// False for a line that is not one.
bool parseMountInfoLine(const std::string& line, MountInfo& mount);

// Whether a volume selector offers this mount to this user: the root; file systems on a
// block device; network file systems; FUSE mounts of this user or open to all; a tmpfs
// the user may write to. Never the pseudo file systems, the system's own trees under /proc,
// /sys, /dev and /run (removable media under /run/media excepted), a bind mount of a
// directory or a single file, or a container's read-only or overlay mounts.
// `topWritable`: whether the user may write to the mount point (asked only of a tmpfs).
bool offeredVolume(const MountInfo& mount, unsigned user, bool topWritable);

} // namespace quillfen
