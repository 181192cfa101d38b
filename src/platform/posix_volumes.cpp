/*
 * Finds the mounted directories where a user's files may live, reading /proc/self/mounts afresh
 * for each request, so a new mount shows up at the next call. Every line goes through
 * parseMountLine, and holdsUserFiles then drops pseudo file systems and system directories. From
 * what remains, mountPoints makes a sorted list and volumeOf picks the deepest mount above a path.
 */
#include "platform/volumes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <dirent.h>
#include <fstream>
#include <string_view>
#include <sys/stat.h>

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

struct Mount {
    std::string point;
    std::string type;
};

std::vector<Mount> readMounts() {
    std::vector<Mount> mounts;
    std::ifstream in("/proc/self/mounts");
    std::string line, point, type;
    while (std::getline(in, line))
        if (parseMountLine(line, point, type))
            mounts.push_back({point, type});
    return mounts;
}

class SystemVolumeSource final : public VolumeSource {
public:
    std::vector<std::string> mountPoints() override {
        std::vector<std::string> points;
        for (const Mount& m : readMounts()) {
            struct stat st;
            // Single files bound into place (container set-ups) are no volumes.
            if (!holdsUserFiles(m.point, m.type) || ::stat(m.point.c_str(), &st) != 0 ||
                !S_ISDIR(st.st_mode))
                continue;
            points.push_back(m.point);
        }
        std::sort(points.begin(), points.end());
        // A directory mounted over twice has two lines in the table; unique drops only neighbours,
        // so it needs the sort.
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

    std::string volumeOf(const std::string& path) override {
        std::string best = "/";
        for (const Mount& m : readMounts())
            if (m.point != "/" && under(path, m.point) && m.point.size() > best.size() &&
                holdsUserFiles(m.point, m.type))
                best = m.point;
        return best;
    }
};

} // namespace

bool parseMountLine(const std::string& line, std::string& mountPoint, std::string& type) {
    std::array<std::string_view, 3> fields;
    std::string_view rest(line);
    for (auto& f : fields) {
        const std::size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos)
            return false;
        rest.remove_prefix(start);
        const std::size_t end = rest.find(' ');
        f = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
    // Decoded only after the split, so an escaped blank cannot cut a mount point in two.
    mountPoint = decodeField(fields[1]);
    type = decodeField(fields[2]);
    return !mountPoint.empty() && mountPoint[0] == '/';
}

bool holdsUserFiles(const std::string& mountPoint, const std::string& type) {
    static constexpr std::string_view kPseudo[] = {
        "proc",       "sysfs",   "cgroup",    "cgroup2",    "devpts",          "devtmpfs",
        "mqueue",     "debugfs", "tracefs",   "securityfs", "pstore",          "bpf",
        "configfs",   "fusectl", "hugetlbfs", "autofs",     "binfmt_misc",     "efivarfs",
        "rpc_pipefs", "nsfs",    "ramfs",     "selinuxfs",  "fuse.gvfsd-fuse", "fuse.portal"};
    if (std::find(std::begin(kPseudo), std::end(kPseudo), type) != std::end(kPseudo))
        return false;
    // Must come before the loop below, whose "/run" would refuse these mounts too.
    if (under(mountPoint, "/run/media"))
        return true;
    for (const std::string_view system : {"/proc", "/sys", "/dev", "/run", "/boot/efi"})
        if (under(mountPoint, system))
            return false;
    return true;
}

VolumeSource& systemVolumeSource() {
    static SystemVolumeSource source;
    return source;
}

} // namespace quillfen
