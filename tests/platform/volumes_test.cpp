// The volumes the selectors offer, decided from lines of /proc/self/mountinfo, and this
// machine's own list.
#include "platform/volumes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillfen {
namespace {

// The user the volumes are offered to. Rows with user_id=1000 are this user's own mounts, one with
// user_id=1001 belongs to somebody else.
constexpr unsigned kAnn = 1000;

// One line of mountinfo, the mount point expected from it after its octal escapes are decoded, and
// whether it is offered.
struct Case {
    const char* line;
    const char* point;
    bool offered;
    // Whether the user can write to the top directory. It comes last with a default, so that rows
    // where it plays no part can leave it out.
    bool topWritable = false;
};

// Rows that look alike differ in the one field that decides. A btrfs root of /@home with
// subvol=/@home is the whole subvolume and offered, while /@home/ann/pics with the same subvol is
// a bind mount and not. The tmpfs on /tmp is offered with a writable top, and the one on
// /var/scratch is not without it; but a writable top is not enough for /dev/shm or the read-only
// tools mount.
const Case kCases[] = {
    // What users pick.
    {"32 2 254:0 / / rw,relatime - ext4 /dev/vda rw", "/", true},
    {"40 32 8:17 / /media/usb\\040stick rw,nosuid - vfat /dev/sdb1 rw,uid=1000", "/media/usb stick",
     true},
    {"41 32 8:33 / /run/media/ann/DISK rw - ext4 /dev/sdc1 rw", "/run/media/ann/DISK", true},
    {"42 32 0:50 / /mnt/share rw - nfs4 server:/export rw,vers=4.2", "/mnt/share", true},
    {"43 32 0:51 / /mnt/office rw - cifs //nas/office rw,vers=3.0", "/mnt/office", true},
    {"44 32 8:2 / /home/a\\134b rw - ext4 /dev/sda2 rw", "/home/a\\b", true},
    {"45 32 0:45 / /srv/loop rw - btrfs /dev/loop1 rw,subvol=/", "/srv/loop", true},
    {"46 32 0:46 /@home /home rw - btrfs /dev/nvme0n1p2 rw,subvolid=257,subvol=/@home", "/home",
     true},
    {"47 32 0:47 / /home/ann/remote rw,nosuid,nodev - fuse.sshfs ann@host:/ "
     "rw,user_id=1000,group_id=1000",
     "/home/ann/remote", true},
    {"48 32 7:2 / /media/ann/EXFAT rw - fuseblk /dev/loop2 rw,user_id=0,allow_other,blksize=4096",
     "/media/ann/EXFAT", true},
    {"49 32 0:48 / /tmp rw,nosuid,nodev - tmpfs tmpfs rw,size=1024k", "/tmp", true, true},
    {"50 2 0:49 / / rw - overlay overlay rw,lowerdir=/l,upperdir=/u", "/", true},
    // The system's own.
    {"26 32 0:24 / /proc rw - proc proc rw", "/proc", false},
    {"27 32 0:25 / /sys rw - sysfs sysfs rw", "/sys", false},
    {"36 27 0:32 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw", "/sys/fs/cgroup", false},
    {"31 28 0:28 / /dev/pts rw - devpts devpts rw,mode=600", "/dev/pts", false},
    {"30 28 0:27 / /dev/shm rw - tmpfs tmpfs rw", "/dev/shm", false, true},
    {"60 32 0:55 / /run/user/1000 rw - tmpfs tmpfs rw,mode=700", "/run/user/1000", false, true},
    {"61 60 0:56 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw,user_id=1000",
     "/run/user/1000/gvfs", false},
    {"62 32 8:1 / /boot/efi rw - vfat /dev/sda1 rw", "/boot/efi", false},
    // Bind mounts: of a directory, of a single file, from inside a btrfs subvolume.
    {"70 32 8:2 /home/ann/work /srv/work rw - ext4 /dev/sda2 rw", "/srv/work", false},
    {"71 32 254:0 /etc/resolv.conf /etc/resolv.conf rw - ext4 /dev/vda rw", "/etc/resolv.conf",
     false},
    {"72 32 0:46 /@home/ann/pics /srv/pics rw - btrfs /dev/nvme0n1p2 rw,subvol=/@home", "/srv/pics",
     false},
    // Container internals and other users' mounts.
    {"33 32 0:29 / /mnt/sandbox/tools ro,nosuid,nodev - tmpfs tools_unavailable ro,size=4k",
     "/mnt/sandbox/tools", false, true},
    {"34 32 0:30 / /var/scratch rw - tmpfs tmpfs rw", "/var/scratch", false, false},
    {"35 32 0:31 / /var/lib/docker/overlay2/x/merged rw - overlay overlay rw,lowerdir=/a",
     "/var/lib/docker/overlay2/x/merged", false},
    {"36 32 7:5 / /snap/core/1 ro - squashfs /dev/loop5 ro", "/snap/core/1", false},
    {"37 32 0:57 / /home/bob/remote rw,nosuid,nodev - fuse.sshfs bob@host:/ rw,user_id=1001",
     "/home/bob/remote", false},
    {"38 32 0:58 / /mnt/fat rw - fuse.fusefat fusefat rw,user_id=1000,group_id=1000", "/mnt/fat",
     true},
};

TEST(Volumes, OfferedMountsFromMountinfo) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        MountInfo m;
        // An ASSERT, because the checks below read fields that a failed parse need not have
        // filled.
        ASSERT_TRUE(parseMountInfoLine(c.line, m));
        EXPECT_EQ(m.point, c.point);
        EXPECT_EQ(offeredVolume(m, kAnn, c.topWritable), c.offered);
    }
}

TEST(Volumes, MountinfoFieldsAroundTheOptionalOnes) {
    MountInfo m;
    // Two optional fields, shared:12 and master:3, stand before the lone dash; other lines have
    // none, so the parser has to look for the dash and not count fields. The escapes are octal:
    // \011 is 9, a tab, and \040 is 32, a space.
    ASSERT_TRUE(parseMountInfoLine(
        "47 32 0:47 /sub /mnt/a\\011b rw,nosuid shared:12 master:3 - fuse.sshfs u@h:/x\\040y "
        "rw,user_id=1000",
        m));
    EXPECT_EQ(m.major, 0u);
    EXPECT_EQ(m.root, "/sub");
    EXPECT_EQ(m.point, "/mnt/a\tb");
    EXPECT_EQ(m.options, "rw,nosuid");
    EXPECT_EQ(m.type, "fuse.sshfs");
    EXPECT_EQ(m.source, "u@h:/x y");
    EXPECT_EQ(m.fsOptions, "rw,user_id=1000");

    // In turn: nothing at all, a single word, no dash, a device number that is no number, a mount
    // point that is not absolute, and a line that ends after the type.
    for (const char* bad :
         {"", "none", "1 2 3:4 / /x rw ext4 /dev/x rw", "1 2 x:4 / /x rw - ext4 /dev/x rw",
          "1 2 3:4 / relative rw - ext4 /dev/x rw", "1 2 3:4 / /x rw - ext4"})
        EXPECT_FALSE(parseMountInfoLine(bad, m)) << bad;
}

TEST(Volumes, ThisMachineStartsWithTheRoot) {
    const std::vector<std::string> points = systemVolumeSource().mountPoints();
    ASSERT_FALSE(points.empty());
    // Every absolute path starts with a slash, so in a sorted list the root comes first.
    EXPECT_EQ(points.front(), "/");
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end()));
    for (const char* p : {"/proc", "/sys", "/dev", "/dev/shm", "/sys/fs/cgroup"})
        EXPECT_EQ(std::count(points.begin(), points.end(), p), 0) << p;
    // The result is true when something is wrong with the volume, so the root has to give false.
    EXPECT_FALSE(systemVolumeSource().check("/"));
    EXPECT_TRUE(systemVolumeSource().check("/no/such/volume"));
    // The mount on /proc is not among those offered, so a path in it counts to the nearest offered
    // one above, the root.
    EXPECT_EQ(systemVolumeSource().volumeOf("/proc/self"), "/");
}

} // namespace
} // namespace quillfen
