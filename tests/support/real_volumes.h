// Real volumes made for one test: loop images of ext4, xfs and btrfs, exFAT, FAT32 and NTFS
// images through their FUSE drivers, a tmpfs, and sshfs to a private sshd on localhost.
// Each is mounted in the test process's own mount namespace, so nothing it mounts is seen
// by (or left to) the rest of the machine; the destructor unmounts and removes everything.
#pragma once

#include "support/temp_dir.h"

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillfen::test {

enum class VolumeKind {
    Disk,  // a directory on the disk the temporary directory is on
    Ext4,  // loop image
    Xfs,   // loop image
    Btrfs, // loop image
    Tmpfs,
    Exfat,      // image on a loop device through exfat-fuse
    Fat32,      // image through fusefat
    Ntfs,       // image through ntfs-3g
    Sshfs,      // sshfs to a private sshd, the same user on both ends
    SshfsOther, // sshfs where the remote user is another uid than the local one
};

const char* volumeName(VolumeKind kind);
std::vector<VolumeKind> allVolumeKinds();

// What a volume keeps of a file, as the tests expect it.
struct VolumeTraits {
    bool unixModes = true;       // chmod is kept
    bool stableInodes = true;    // inode numbers survive the kernel dropping its caches
    bool hardLinks = true;       // link(2) works
    std::int64_t timeStepNs = 1; // the modification time is kept in steps of this
    bool fuse = false;
    // The user can have a trash there: not on a tmpfs (it forgets everything at the next
    // start), nor where the remote files belong to another user.
    bool trash = true;
};
VolumeTraits traitsOf(VolumeKind kind);

class RealVolume {
public:
    // Makes and mounts the volume; when the machine cannot, skipReason() says why.
    explicit RealVolume(VolumeKind kind);
    ~RealVolume();
    RealVolume(const RealVolume&) = delete;
    RealVolume& operator=(const RealVolume&) = delete;

    VolumeKind kind() const { return kind_; }
    VolumeTraits traits() const { return traitsOf(kind_); }
    const std::string& skipReason() const { return skip_; }
    // The top directory of the volume (its mount point; for Disk a fresh directory).
    const std::string& root() const { return root_; }
    // A new directory on the volume.
    std::string dir(const std::string& name) const;
    // A file made through the volume with this content and modification time; the mode is
    // set where the volume keeps modes.
    std::string file(const std::string& dir, const std::string& name, const std::string& content,
                     std::int64_t mtime, long mtimeNs = 0, unsigned mode = 0644) const;
    // The device the volume's files report.
    dev_t device() const;
    // The trash directory this user's files on the volume go to ($topdir/.Trash-$uid), or
    // for Disk the home trash ($XDG_DATA_HOME/Trash).
    std::string trashDir() const;

private:
    void makeDisk();
    void makeLoop(const char* type, const std::vector<std::string>& mkfs, std::uint64_t size);
    void makeTmpfs();
    bool formatFuseImage(const std::string& driver, const std::vector<std::string>& mkfs,
                         std::uint64_t size);
    void makeExfat();
    void makeFat32();
    void makeNtfs();
    void makeSshfs(bool otherUser);
    bool waitMounted(pid_t watched, const std::string& what);
    bool fail(const std::string& why);

    VolumeKind kind_;
    std::string skip_;
    std::unique_ptr<TempDir> scratch_;
    std::string root_;
    bool mounted_ = false;
    std::vector<pid_t> children_; // sshd, foreground FUSE drivers: ended at teardown
};

// Makes the kernel forget its dentries and inodes (`echo 2 > /proc/sys/vm/drop_caches`), as
// memory pressure does; empty when done, else why not.
std::string dropInodeCaches();

// Runs a program (argv[0] is looked up in PATH) and waits for it; the exit status (or -1)
// and what it wrote on either output, in `output`.
int runTool(const std::vector<std::string>& argv, std::string& output);

} // namespace quillfen::test

// In a test body: the volume, or a skip that says why the machine cannot make it.
#define QUILLFEN_REAL_VOLUME(var, kind)                                                            \
    ::quillfen::test::RealVolume var{kind};                                                        \
    if (!var.skipReason().empty())                                                                 \
    GTEST_SKIP() << ::quillfen::test::volumeName(kind) << ": " << var.skipReason()
