#include "platform/volumes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {

namespace {

// The mounts table escapes blanks, tabs, line feeds and backslashes as \ooo.
std::string decodeField(std::string_view field) {
    const auto digit = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash without three octal digits after it is kept as it stands. "\040" gives 0 *
        // 64 + 4 * 8 + 0 = 32, a blank.
        if (field[i] == '\\' && i + 3 < field.size() && digit(field[i + 1]) &&
            digit(field[i + 2]) && digit(field[i + 3])) {
            out +=
                char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

// The byte after the prefix must be a slash, so "/media/usb2" is not under "/media/usb". With
// `dir` "/" only "/" itself matches, which is why volumeOf treats the root apart.
bool under(const std::string& path, std::string_view dir) {
    return path == dir || (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
                           path[dir.size()] == '/');
}

std::vector<std::string_view> splitBlanks(std::string_view text) {
    std::vector<std::string_view> words;
    while (true) {
        const std::size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos)
            return words;
        text.remove_prefix(start);
        const std::size_t end = std::min(text.find(' '), text.size());
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
}

// The value of one option in a comma-separated list: "" for a flag, nullopt when absent.
std::optional<std::string_view> option(std::string_view list, std::string_view name) {
    while (!list.empty()) {
        const std::size_t comma = std::min(list.find(','), list.size());
        const std::string_view item = list.substr(0, comma);
        list.remove_prefix(std::min(comma + 1, list.size()));
        if (item == name)
            return std::string_view();
        if (item.size() > name.size() && item.compare(0, name.size(), name) == 0 &&
            item[name.size()] == '=')
            return item.substr(name.size() + 1);
    }
    return std::nullopt;
}

bool oneOf(const std::string& type, std::initializer_list<std::string_view> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool isFuse(const std::string& type) {
    return type == "fuse" || type == "fuseblk" || type.compare(0, 5, "fuse.") == 0;
}

// A bind mount shows a root other than "/"; a btrfs subvolume mounted by its name does too,
// and is a volume of its own.
bool boundFromInside(const MountInfo& m) {
    if (m.root == "/")
        return false;
    if (m.type == "btrfs")
        if (const auto subvol = option(m.fsOptions, "subvol"))
            return *subvol != m.root;
    return true;
}

bool userMayPick(const MountInfo& m, unsigned user, bool topWritable) {
    if (isFuse(m.type)) {
        // Another user's FUSE mount refuses everyone else unless it was opened to all.
        const auto owner = option(m.fsOptions, "user_id");
        if (option(m.fsOptions, "allow_other"))
            return true;
        unsigned id = 0;
        return owner &&
               std::from_chars(owner->data(), owner->data() + owner->size(), id).ec ==
                   std::errc() &&
               id == user;
    }
    // Packed images of snaps and containers sit on loop devices too.
    if (oneOf(m.type, {"squashfs", "erofs"}))
        return false;
    if (m.source.compare(0, 5, "/dev/") == 0 || m.major != 0)
        return true; // a disk, a partition, a loop image, a stick
    if (oneOf(m.type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "virtiofs", "ceph", "afs",
                       "zfs", "glusterfs", "lustre", "davfs", "drvfs"}))
        return true;
    // A memory file system is somewhere to work only when the user may write there: /tmp is,
    // a container's read-only stub is not.
    if (m.type == "tmpfs")
        return topWritable && !option(m.options, "ro");
    return false; // overlay, squashfs of a snap or a container, and the like
}

std::vector<MountInfo> readMounts() {
    std::vector<MountInfo> mounts;
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    MountInfo m;
    while (std::getline(in, line))
        if (parseMountInfoLine(line, m))
            mounts.push_back(m);
    return mounts;
}

std::vector<MountInfo> offeredMounts() {
    const unsigned user = unsigned(::geteuid());
    std::vector<MountInfo> offered;
    for (MountInfo& m : readMounts()) {
        const bool writable = m.type == "tmpfs" && ::access(m.point.c_str(), W_OK) == 0;
        struct stat st;
        // Single files bound into place (container set-ups) are no volumes.
        if (offeredVolume(m, user, writable) && ::stat(m.point.c_str(), &st) == 0 &&
            S_ISDIR(st.st_mode))
            offered.push_back(std::move(m));
    }
    return offered;
}

class SystemVolumeSource final : public VolumeSource {
public:
    std::vector<std::string> mountPoints() override {
        std::vector<std::string> points{"/"};
        for (const MountInfo& m : offeredMounts())
            points.push_back(m.point);
        std::sort(points.begin(), points.end());
        points.erase(std::unique(points.begin(), points.end()), points.end());
        return points; // "/" sorts first
    }

    std::error_code check(const std::string& mountPoint) override {
        // Opening the directory also shows a missing read permission, which stat would not.
        DIR* d = ::opendir(mountPoint.c_str());
        if (d == nullptr)
            return {errno, std::generic_category()};
        ::closedir(d);
        return {};
    }

    // The nearest offered volume, so that the selector can show it.
    std::string volumeOf(const std::string& path) override {
        std::string best = "/";
        for (const MountInfo& m : offeredMounts())
            if (under(path, m.point) && m.point.size() > best.size())
                best = m.point;
        return best;
    }
};

} // namespace

bool parseMountInfoLine(const std::string& line, MountInfo& mount) {
    // ID PARENT MAJOR:MINOR ROOT POINT OPTIONS [OPTIONAL...] - TYPE SOURCE FS-OPTIONS
    const std::vector<std::string_view> w = splitBlanks(line);
    const auto dash = std::find(w.begin(), w.end(), "-");
    if (w.size() < 10 || dash - w.begin() < 6 || w.end() - dash < 4)
        return false;
    const std::string_view device = w[2];
    const std::size_t colon = device.find(':');
    unsigned major = 0;
    if (colon == std::string_view::npos ||
        std::from_chars(device.data(), device.data() + colon, major).ec != std::errc())
        return false;
    mount.major = major;
    mount.root = decodeField(w[3]);
    mount.point = decodeField(w[4]);
    mount.options = std::string(w[5]);
    mount.type = decodeField(dash[1]);
    mount.source = decodeField(dash[2]);
    mount.fsOptions = decodeField(dash[3]);
    return !mount.point.empty() && mount.point[0] == '/';
}

bool offeredVolume(const MountInfo& m, unsigned user, bool topWritable) {
    if (m.point == "/")
        return true;
    if (oneOf(m.type, {"proc",     "sysfs",       "cgroup",          "cgroup2",    "devpts",
                       "devtmpfs", "mqueue",      "debugfs",         "tracefs",    "securityfs",
                       "pstore",   "bpf",         "configfs",        "fusectl",    "hugetlbfs",
                       "autofs",   "binfmt_misc", "efivarfs",        "rpc_pipefs", "nsfs",
                       "ramfs",    "selinuxfs",   "fuse.gvfsd-fuse", "fuse.portal"}))
        return false;
    if (!under(m.point, "/run/media"))
        for (const std::string_view system : {"/proc", "/sys", "/dev", "/run", "/boot/efi"})
            if (under(m.point, system))
                return false;
    return !boundFromInside(m) && userMayPick(m, user, topWritable);
}

VolumeSource& systemVolumeSource() {
    static SystemVolumeSource source;
    return source;
}

} // namespace quillfen
