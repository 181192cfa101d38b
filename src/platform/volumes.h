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

// Read from /proc/self/mounts; pseudo file systems (proc, sysfs, cgroup, devpts, ...) and
// the system's own trees under /proc, /sys, /dev and /run are left out.
VolumeSource& systemVolumeSource();

// One line of a mounts table split into its mount point (octal escapes decoded) and type;
// false for a line that is not one.
bool parseMountLine(const std::string& line, std::string& mountPoint, std::string& type);

// Whether a mount of this type at this place can hold user files.
bool holdsUserFiles(const std::string& mountPoint, const std::string& type);

} // namespace quillfen
