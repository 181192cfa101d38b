/*
 * Works out from a volume's file system type what its files can be recognised by, and compares
 * files and directories with what was recorded of them. volumeTraits looks at the thread's last
 * answer, then in a map shared under a mutex, then in the mount table; forgetVolumeTraits raises a
 * generation number that makes both caches stale. The match functions ask for the traits before
 * they hold a changed inode number against a file. The rest reads the umask and makes or
 * recognises temporary names.
 */
#include "platform/posix_volume_traits.h"

#include "platform/posix_temporary_name.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace quillfen::posix {

namespace {

// File systems served from elsewhere: a change made there raises no event here.
bool remoteType(const std::string& type) {
    static const char* const kRemote[] = {"nfs",    "nfs4",   "cifs",  "smb3",  "smbfs",
                                          "9p",     "ceph",   "afs",   "davfs", "glusterfs",
                                          "lustre", "gpfs",   "ocfs2", "gfs2",  "virtiofs",
                                          "vboxsf", "prl_fs", "ncpfs", "coda",  "orangefs"};
    for (const char* r : kRemote)
        if (type == r)
            return true;
    return false;
}

VolumeTraits traitsOfType(const std::string& type) {
    // An unknown or empty type, as when the mount table cannot be read, keeps the defaults of an
    // ordinary Unix file system. The dot in the prefix below matters: fuse.sshfs counts as FUSE,
    // fusectl does not.
    VolumeTraits t;
    const bool fuse = type == "fuse" || type == "fuseblk" || type.rfind("fuse.", 0) == 0;
    t.reliableEvents = !fuse && !remoteType(type);
    if (fuse) {
        t.fuse = true;
        t.stableInodes = false;
        t.lastingChangeTimes = false;
        // Network file systems over FUSE carry the remote's modes; drivers of disk formats
        // do not.
        t.unixModes = type == "fuse.sshfs" || type == "fuse.rclone" || type == "fuse.s3fs";
        t.renameKeepsTimes = type != "fuse.fusefat";
    } else if (type == "vfat" || type == "msdos" || type == "exfat") {
        t.stableInodes = false;
        t.unixModes = false;
        t.lastingChangeTimes = false;
    } else if (type == "ntfs" || type == "ntfs3") {
        t.unixModes = false;
    }
    return t;
}

// The file system type of the mount with this device number, from /proc/self/mountinfo.
std::string typeOfDevice(dev_t device) {
    FILE* f = std::fopen("/proc/self/mountinfo", "re");
    if (f == nullptr)
        return {};
    std::string found;
    char* line = nullptr;
    std::size_t cap = 0;
    const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    while (::getline(&line, &cap, f) > 0) {
        // "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw,errors=continue"
        char* save = nullptr;
        char* field = ::strtok_r(line, " ", &save);
        for (int i = 0; field != nullptr && i < 2; ++i)
            field = ::strtok_r(nullptr, " ", &save);
        if (field == nullptr || wanted != field)
            continue;
        // The number of optional fields before the dash varies, so the dash is searched for; the
        // type follows it, ext3 in the example. strtok_r cuts up getline's buffer in place, which
        // is freed once after the loop.
        while ((field = ::strtok_r(nullptr, " ", &save)) != nullptr)
            if (std::strcmp(field, "-") == 0)
                break;
        if (field != nullptr && (field = ::strtok_r(nullptr, " ", &save)) != nullptr)
            found = field;
        break;
    }
    std::free(line);
    std::fclose(f);
    return found;
}

} // namespace

namespace {
VolumeTraits sharedTraits(dev_t device, unsigned generation);
} // namespace

// Device numbers are reused when a stick is unplugged and another plugged in: what was
// learnt holds until the next operation begins.
std::atomic<unsigned> traitsGeneration{1};

VolumeTraits volumeTraits(dev_t device) {
    // Every file the engine checks asks this: the last answer a thread had is its own.
    thread_local dev_t lastDevice = 0;
    thread_local VolumeTraits last;
    thread_local unsigned lastGeneration = 0;
    const unsigned generation = traitsGeneration.load(std::memory_order_acquire);
    // Generations start at 1 and lastGeneration at 0, so a thread's first call does not match by
    // accident, not even for device 0.
    if (lastGeneration == generation && lastDevice == device)
        return last;
    last = sharedTraits(device, generation);
    lastDevice = device;
    lastGeneration = generation;
    return last;
}

void forgetVolumeTraits() {
    // No cache is touched here: a thread notices the new number at its next volumeTraits call, and
    // the shared map is emptied by the first call that reaches it.
    traitsGeneration.fetch_add(1, std::memory_order_acq_rel);
}

namespace {

VolumeTraits sharedTraits(dev_t device, unsigned generation) {
    static std::mutex mutex;
    static std::map<dev_t, VolumeTraits> known;
    static unsigned knownGeneration = 0;
    std::lock_guard lock(mutex);
    // Different, not older: a thread that loaded its generation just before a change may come late
    // and empty the map once more, which costs another reading of the mount table but mixes no
    // generations. The lock is held during that reading, so threads asking at once do not repeat
    // it.
    if (knownGeneration != generation) {
        known.clear();
        knownGeneration = generation;
    }
    if (const auto it = known.find(device); it != known.end())
        return it->second;
    const VolumeTraits t = traitsOfType(typeOfDevice(device));
    known.emplace(device, t);
    return t;
}

} // namespace

bool matchesStamp(const struct stat& st, const ListedFile& f) {
    if (std::uint64_t(st.st_dev) != f.identity.device || std::uint64_t(st.st_size) != f.size ||
        st.st_mtim.tv_sec != f.mtimeSeconds ||
        std::uint32_t(st.st_mtim.tv_nsec) != f.mtimeNanoseconds)
        return false;
    // The traits are looked up only when the inode differs. A new number fails the file on ext4
    // but passes on sshfs, where device, size and time have already matched.
    return std::uint64_t(st.st_ino) == f.identity.inode || !volumeTraits(st.st_dev).stableInodes;
}

bool matchesAfterRename(const struct stat& st, const ListedFile& f) {
    if (!volumeTraits(st.st_dev).renameKeepsTimes)
        return std::uint64_t(st.st_dev) == f.identity.device && std::uint64_t(st.st_size) == f.size;
    return matchesStamp(st, f);
}

bool directoryIdentity(int dirFd, FileIdentity& out) {
    struct statx sx;
    // The empty path with AT_EMPTY_PATH asks about the open directory itself. A failure returns
    // before out is reset, leaving it as it was.
    if (::statx(dirFd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &sx) != 0)
        return false;
    out = {};
    out.device = std::uint64_t(makedev(sx.stx_dev_major, sx.stx_dev_minor));
    out.inode = sx.stx_ino;
    if ((sx.stx_mask & STATX_BTIME) != 0) {
        out.birthSeconds = sx.stx_btime.tv_sec;
        out.birthNanoseconds = sx.stx_btime.tv_nsec;
        out.hasBirth = true;
    }
    int generation = 0;
    if (::ioctl(dirFd, FS_IOC_GETVERSION, &generation) == 0) {
        out.generation = std::uint32_t(generation);
        out.hasGeneration = true;
    }
    return true;
}

bool matchesDirectory(int dirFd, const FileIdentity& id) {
    FileIdentity now;
    if (!directoryIdentity(dirFd, now) || now.device != id.device)
        return false;
    if (now.hasBirth && id.hasBirth &&
        (now.birthSeconds != id.birthSeconds || now.birthNanoseconds != id.birthNanoseconds))
        return false;
    // An inode number freed by a deleted directory can be given to a new one; birth time and
    // generation tell them apart, each compared only when both sides have it.
    if (now.hasGeneration && id.hasGeneration && now.generation != id.generation)
        return false;
    return now.inode == id.inode || !volumeTraits(dev_t(now.device)).stableInodes;
}

mode_t userUmask() {
    // Read once for the process: a later change of the umask goes unnoticed. If the line cannot be
    // read, 022 is used, which turns 0666 into 0644.
    static const mode_t mask = [] {
        // Read, not set: umask() would change it for every other thread meanwhile.
        mode_t m = 022;
        if (FILE* f = std::fopen("/proc/self/status", "re")) {
            char line[256];
            while (std::fgets(line, sizeof line, f) != nullptr) {
                unsigned value = 0;
                if (std::sscanf(line, "Umask: %o", &value) == 1) {
                    m = mode_t(value) & 0777;
                    break;
                }
            }
            std::fclose(f);
        }
        return m;
    }();
    return mask;
}

namespace {
constexpr std::string_view kTempPrefix = ".qf-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempLetters = 12;
} // namespace

std::string temporaryFileName() {
    return std::string(kTempPrefix) + randomLetters(int(kTempLetters)) + std::string(kTempSuffix);
}

std::string asideName() {
    return std::string(kTempPrefix) + randomLetters(int(kTempLetters)) + ".old";
}

bool isTemporaryFileName(std::string_view name) {
    // The size, 4 + 12 + 4 = 20, is compared first, as the substr calls rely on it. asideName has
    // the same length and is turned away by its .old ending.
    if (name.size() != kTempPrefix.size() + kTempLetters + kTempSuffix.size() ||
        name.substr(0, kTempPrefix.size()) != kTempPrefix ||
        name.substr(name.size() - kTempSuffix.size()) != kTempSuffix)
        return false;
    // randomLetters has to keep to lowercase letters and digits, or the engine would not recognise
    // its own names.
    for (const char c : name.substr(kTempPrefix.size(), kTempLetters))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

} // namespace quillfen::posix
