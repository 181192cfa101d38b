/*
 * Makes a real volume of a chosen file system for a test and takes it down again. The constructor
 * picks a maker by kind; the maker checks its tools, prepares what it mounts in a scratch
 * directory, mounts it at root_ and sets mounted_, or leaves the reason in skip_ through fail().
 * Some kinds are mounted by the kernel directly, others by a FUSE driver, whose mount shows as a
 * changed device number. All but the plain disk first need a private mount namespace, hence root
 * and a single thread. The destructor unmounts before it ends the background programs.
 */
#include "support/real_volumes.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <linux/loop.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sched.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quillfen::test {

namespace {

using namespace std::chrono_literals;

constexpr uid_t kRemoteOther = 65534;

// Call it straight after the failing call: another system call in between may replace errno.
std::string errnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// A name with a slash is tested as a path. Any other is sought along the same widened PATH that
// execChild() sets, so a tool found here is found by the child as well.
bool isExecutable(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string dirs = std::string(path && *path ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        // After the last colon find() gives npos, which min() turns into the size, and start then
        // passes it. For "/a:/b" (size 5) start runs 0, 3, 6 and the loop ends.
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

std::string missingTool(const std::vector<std::string>& tools) {
    for (const std::string& t : tools)
        if (!isExecutable(t))
            return "the machine lacks " + t;
    return {};
}

// The child's side of a spawn: its output into `outFd`, the PATH widened by the sbin
// directories, and (for a program that outlives the call) an end when the test ends.
[[noreturn]] void execChild(const std::vector<std::string>& argv, int outFd, bool endWithParent) {
    // The kernel sends this signal when the thread that forked ends; the setting survives the exec
    // of an ordinary program.
    if (endWithParent)
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A tool that asks a question reads end of file here instead of waiting on the terminal. The
    // copies made by dup2 stay open across the exec, while the O_CLOEXEC originals close.
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null >= 0)
        ::dup2(null, 0);
    ::dup2(outFd, 1);
    ::dup2(outFd, 2);
    const char* path = std::getenv("PATH");
    const std::string wide =
        std::string(path && *path ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin";
    ::setenv("PATH", wide.c_str(), 1);
    // The pointers borrow the strings of `argv`, which stay alive until the exec replaces the
    // process. execvp needs the null pointer at the end.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    // Reached only when the exec failed. The text lands in the caller's log or pipe, and 127 is
    // the shell's code for a command not found. _exit leaves out the exit handlers and stdio
    // buffers copied from the test process.
    const std::string text = errnoText("exec " + argv[0]) + "\n";
    (void)!::write(2, text.data(), text.size());
    ::_exit(127);
}

// A program that runs on while the test does (sshd, a FUSE driver in the foreground); what
// it writes goes to `log`.
pid_t spawnBackground(const std::vector<std::string>& argv, const std::string& log) {
    // Appending keeps the output of earlier starts, so several attempts at sshd share one log. A
    // failed open and a failed fork both reach the caller as a negative pid.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out < 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0)
        execChild(argv, out, true);
    ::close(out);
    return pid;
}

// A file that cannot be opened reads as empty. waitMounted() relies on that when it gathers logs
// that need not exist.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reaps the child if it has ended. ECHILD means that there is no such child left to wait for, as
// after an earlier call here, and counts as ended; `status` is then left as it was.
bool exited(pid_t pid, int* status = nullptr) {
    int s = 0;
    const pid_t r = ::waitpid(pid, &s, WNOHANG);
    if (r == pid && status)
        *status = s;
    return r == pid || (r < 0 && errno == ECHILD);
}

// Asks with SIGTERM, then forces with SIGKILL, waiting up to 200 times 10 ms after each, so about
// 4 seconds at worst. A pid of 0 or below is refused, since kill() would take it for a group or
// for every process.
void endChild(pid_t pid) {
    if (pid <= 0)
        return;
    for (int signal : {SIGTERM, SIGKILL}) {
        // Checked before each signal: once reaped, the pid may belong to another process.
        if (exited(pid))
            return;
        ::kill(pid, signal);
        for (int i = 0; i < 200; ++i) {
            if (exited(pid))
                return;
            std::this_thread::sleep_for(10ms);
        }
    }
}

// A program that leaves a daemon behind: its output goes to `log`, since a pipe would be held
// open by the daemon.
int runDaemonizing(const std::vector<std::string>& argv, const std::string& log,
                   std::string& output) {
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out < 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0)
        execChild(argv, out, false);
    ::close(out);
    int status = 0;
    const bool waited = pid > 0 && ::waitpid(pid, &status, 0) == pid;
    output = readText(log);
    // A program that was not waited for or that a signal ended gives -1, so 0 stands only for a
    // normal exit with success.
    return waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int threadCount() {
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/task")) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.')
                ++n;
        ::closedir(d);
    }
    return n;
}

// Once per process: a mount namespace of the test's own whose mounts never propagate out, so
// that a test that dies leaves nothing mounted on the machine and parallel tests never see
// each other's volumes.
std::string enterPrivateMountNamespace() {
    // The static runs the lambda at the first call and keeps its answer for the process: after a
    // failure, later volumes get the same reason without another try.
    static const std::string why = []() -> std::string {
        if (::geteuid() != 0)
            return "making volumes needs root";
        // unshare moves only the calling thread. Threads already running would stay in the old
        // namespace and not see the volumes.
        if (threadCount() > 1)
            return "the test process already runs threads, so it cannot have a mount namespace "
                   "of its own (make the volume before anything starts a thread)";
        if (::unshare(CLONE_NEWNS) != 0)
            return errnoText("unshare(CLONE_NEWNS)");
        // The new namespace starts with copies of the old mounts, including their propagation.
        // Where / is shared, a mount made here would still show up outside until the whole tree is
        // made private.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return errnoText("making / private");
        return {};
    }();
    return why;
}

// A loop device of our own over `image`, cleared by the kernel when its last user lets go
// (the mount or the FUSE driver), so a test that dies cannot leave it attached; a loop
// device another process holds is never touched.
struct LoopDevice {
    std::string path;
    // Keeps the device attached until a mount or a driver has opened it. With autoclear set,
    // closing the last descriptor frees the device, so this object must outlive the mounting.
    int fd = -1;
    ~LoopDevice() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Empty when attached, with `loop` then owning the descriptor; otherwise the reason, and `loop` is
// unchanged.
std::string attachLoop(const std::string& image, LoopDevice& loop) {
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0)
        return errnoText("no loop devices: /dev/loop-control");
    const int imageFd = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
    if (imageFd < 0) {
        ::close(control);
        return errnoText("open " + image);
    }
    std::string why = "no free loop device";
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Names a free device without reserving it. Another process can take it before
        // LOOP_CONFIGURE, which then fails with EBUSY and leads to another draw, up to 20 in all.
        const int n = ::ioctl(control, LOOP_CTL_GET_FREE);
        if (n < 0) {
            why = errnoText("LOOP_CTL_GET_FREE");
            break;
        }
        const std::string path = "/dev/loop" + std::to_string(n);
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            why = errnoText("no loop device node: " + path);
            break;
        }
        loop_config config{};
        // The kernel takes its own reference to the image, so imageFd can be closed below while
        // the device stays attached.
        config.fd = std::uint32_t(imageFd);
        config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
        if (::ioctl(fd, LOOP_CONFIGURE, &config) == 0) {
            loop.path = path;
            loop.fd = fd;
            why.clear();
            break;
        }
        why = errnoText("LOOP_CONFIGURE " + path);
        ::close(fd);
        if (errno != EBUSY) // another test took it between the two calls: draw again
            break;
    }
    ::close(imageFd);
    ::close(control);
    return why;
}

// An existing file at `path` is an error, not overwritten. The size is only apparent: blocks take
// up disk space as they are written.
std::string makeImage(const std::string& path, std::uint64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errnoText("create " + path);
    const bool ok = ::ftruncate(fd, off_t(size)) == 0; // sparse
    ::close(fd);
    return ok ? std::string() : errnoText("truncate " + path);
}

// Gives dev_t(-1) when stat fails. That value differs from a real device too, so a caller that
// compares devices has to rule it out.
dev_t deviceOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_dev : dev_t(-1);
}

// Expects a slash in the path and none at its end: "/tmp/x/mnt" gives "/tmp/x".
std::string parentOf(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

std::string ownUserName(uid_t uid) {
    const passwd* pw = ::getpwuid(uid);
    return pw ? pw->pw_name : std::string();
}

// Whether `uid` can write into `dir`, tried by that user in a child.
bool userCanWrite(uid_t uid, const std::string& dir) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The groups go first, while the process is still root; after setuid it could no longer
        // change them. Root's setuid also sets the real user, which is the one access() checks.
        // Exit codes 1 and 2 both read as "cannot write".
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        ::_exit(::access(dir.c_str(), W_OK | X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int freeLocalPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    // The port stays 0 in the zeroed address, so bind lets the kernel choose one and getsockname
    // tells which. Closing the socket gives the port up again, so it may be taken before sshd
    // binds it; makeSshfs() then tries another.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = -1;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

bool accepts(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

} // namespace

const char* volumeName(VolumeKind kind) {
    switch (kind) {
    case VolumeKind::Disk:
        return "disk";
    case VolumeKind::Ext4:
        return "ext4";
    case VolumeKind::Xfs:
        return "xfs";
    case VolumeKind::Btrfs:
        return "btrfs";
    case VolumeKind::Tmpfs:
        return "tmpfs";
    case VolumeKind::Exfat:
        return "exfat";
    case VolumeKind::Fat32:
        return "fat32";
    case VolumeKind::Ntfs:
        return "ntfs";
    case VolumeKind::Sshfs:
        return "sshfs";
    case VolumeKind::SshfsOther:
        return "sshfs_other_uid";
    }
    return "?";
}

// Nothing ties this list to the enum: a new kind has to be added here by hand, as well as to the
// switches.
std::vector<VolumeKind> allVolumeKinds() {
    return {VolumeKind::Disk,  VolumeKind::Ext4,      VolumeKind::Xfs,   VolumeKind::Btrfs,
            VolumeKind::Tmpfs, VolumeKind::Exfat,     VolumeKind::Fat32, VolumeKind::Ntfs,
            VolumeKind::Sshfs, VolumeKind::SshfsOther};
}

// The values are positional and must follow the order of VolumeTraits; those left off the end take
// their defaults. Disk, ext4, xfs and btrfs reach the default case and use the defaults
// throughout.
VolumeTraits traitsOf(VolumeKind kind) {
    switch (kind) {
    case VolumeKind::Exfat:
        return {false, false, false, 1000000000, true};
    case VolumeKind::Fat32:
        return {false, false, false, 2000000000, true};
    case VolumeKind::Ntfs:
        return {false, true, true, 100, true};
    case VolumeKind::Sshfs:
        // SFTP version 3 carries whole seconds.
        return {true, false, true, 1000000000, true};
    case VolumeKind::SshfsOther:
        return {true, false, true, 1000000000, true, false};
    case VolumeKind::Tmpfs:
        return {true, true, true, 1, false, false};
    default:
        return {};
    }
}

RealVolume::RealVolume(VolumeKind kind) : kind_(kind) {
    // A plain directory needs no mount, so the disk kind works without root too.
    if (kind != VolumeKind::Disk) {
        // On failure nothing has been created yet: scratch_ stays empty, and the reason in skip_
        // is what the caller gets instead of an exception.
        if (std::string why = enterPrivateMountNamespace(); !why.empty()) {
            skip_ = why;
            return;
        }
    }
    scratch_ = std::make_unique<TempDir>();
    switch (kind) {
    case VolumeKind::Disk:
        makeDisk();
        break;
    case VolumeKind::Ext4:
        makeLoop("ext4", {"mkfs.ext4", "-q", "-F"}, 64u << 20);
        break;
    case VolumeKind::Xfs:
        makeLoop("xfs", {"mkfs.xfs", "-q", "-f"}, 320u << 20);
        break;
    case VolumeKind::Btrfs:
        makeLoop("btrfs", {"mkfs.btrfs", "-q", "-f"}, 256u << 20);
        break;
    case VolumeKind::Tmpfs:
        makeTmpfs();
        break;
    case VolumeKind::Exfat:
        makeExfat();
        break;
    case VolumeKind::Fat32:
        makeFat32();
        break;
    case VolumeKind::Ntfs:
        makeNtfs();
        break;
    case VolumeKind::Sshfs:
        makeSshfs(false);
        break;
    case VolumeKind::SshfsOther:
        makeSshfs(true);
        break;
    }
}

// The first reason stays; later ones do not replace it. An empty reason gets a stock text, because
// an empty skip_ means that nothing failed. The result is false so that a bool method can return
// the call directly.
bool RealVolume::fail(const std::string& why) {
    if (skip_.empty())
        skip_ = why.empty() ? "could not make the volume" : why;
    return false;
}

void RealVolume::makeDisk() {
    root_ = scratch_->dir("disk");
}

void RealVolume::makeTmpfs() {
    root_ = scratch_->dir("mnt");
    // tmpfs has no device behind it, so the first argument is only a label in the mount table.
    if (::mount("quillfen-test", root_.c_str(), "tmpfs", 0, "size=256m,mode=0755") != 0) {
        fail(errnoText("mount tmpfs"));
        return;
    }
    // Set only after a successful mount, since the destructor unmounts root_ on the strength of
    // it.
    mounted_ = true;
}

void RealVolume::makeLoop(const char* type, const std::vector<std::string>& mkfs,
                          std::uint64_t size) {
    if (std::string why = missingTool({mkfs[0]}); !why.empty()) {
        fail(why);
        return;
    }
    const std::string image = *scratch_ / "volume.img";
    root_ = scratch_->dir("mnt");
    if (std::string why = makeImage(image, size); !why.empty()) {
        fail(why);
        return;
    }
    // The command comes without the image, which is added here as its last word. In
    // formatFuseImage() the caller has already put it there.
    std::vector<std::string> argv = mkfs;
    argv.push_back(image);
    std::string output;
    if (runTool(argv, output) != 0) {
        fail(mkfs[0] + " failed: " + output);
        return;
    }
    // Closes its descriptor on each way out. If the mount fails, that was the last user and the
    // kernel clears the device.
    LoopDevice loop;
    if (std::string why = attachLoop(image, loop); !why.empty()) {
        fail(why);
        return;
    }
    if (::mount(loop.path.c_str(), root_.c_str(), type, 0, nullptr) != 0) {
        fail(errnoText(std::string("mount ") + type + " " + loop.path));
        return;
    }
    mounted_ = true;
    // The mount holds the loop device now; our descriptor goes, so that the unmount clears it.
}

// The tools there, FUSE usable, and an image of `size` bytes formatted by `mkfs` (whose last
// word is the image), with the mount point made; false, with the reason, where not.
bool RealVolume::formatFuseImage(const std::string& driver, const std::vector<std::string>& mkfs,
                                 std::uint64_t size) {
    if (std::string why = missingTool({mkfs[0], driver}); !why.empty()) {
        fail(why);
        return false;
    }
    // Tested before an image is made, so a machine without FUSE skips early.
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        fail(errnoText("no FUSE: /dev/fuse"));
        return false;
    }
    root_ = scratch_->dir("mnt");
    if (std::string why = makeImage(mkfs.back(), size); !why.empty()) {
        fail(why);
        return false;
    }
    std::string output;
    if (runTool(mkfs, output) != 0) {
        fail(mkfs[0] + " failed: " + output);
        return false;
    }
    return true;
}

void RealVolume::makeExfat() {
    const std::string image = *scratch_ / "volume.img";
    if (!formatFuseImage("mount.exfat-fuse", {"mkfs.exfat", image}, 64u << 20))
        return;
    std::string output;
    // exfat-fuse reads only block devices.
    LoopDevice loop;
    // `loop` lives to the end of this method, which keeps the device attached until the driver has
    // opened it.
    if (std::string why = attachLoop(image, loop); !why.empty()) {
        fail(why);
        return;
    }
    // The driver detaches itself once mounted and ends when the volume is unmounted.
    if (runDaemonizing({"mount.exfat-fuse", loop.path, root_}, *scratch_ / "driver.log", output) !=
        0) {
        fail("mount.exfat-fuse failed: " + output);
        return;
    }
    // The daemon is not a child of this process, so there is no pid to watch; a mount that does
    // not appear is noticed only at the time limit.
    mounted_ = waitMounted(-1, "mount.exfat-fuse");
}

void RealVolume::makeFat32() {
    const std::string image = *scratch_ / "volume.img";
    if (!formatFuseImage("fusefat", {"mkfs.vfat", "-F", "32", image}, 128u << 20))
        return;
    // In the foreground, so that it ends with the test whatever happens.
    const pid_t pid =
        spawnBackground({"fusefat", "-f", "-o", "rw+", image, root_}, *scratch_ / "fusefat.log");
    if (pid < 0) {
        fail(errnoText("fork"));
        return;
    }
    // Recorded before the wait, so the destructor ends the driver even if the volume does not
    // appear.
    children_.push_back(pid);
    mounted_ = waitMounted(pid, "fusefat");
}

void RealVolume::makeNtfs() {
    const std::string image = *scratch_ / "volume.img";
    // Quick (-Q): a full format would write every sector of the sparse image.
    if (!formatFuseImage("ntfs-3g", {"mkfs.ntfs", "-F", "-q", "-Q", image}, 64u << 20))
        return;
    std::string output;
    // ntfs-3g takes the image file itself, without a loop device, and detaches once mounted as the
    // exfat driver does.
    if (runDaemonizing({"ntfs-3g", image, root_}, *scratch_ / "driver.log", output) != 0) {
        fail("ntfs-3g failed: " + output);
        return;
    }
    mounted_ = waitMounted(-1, "ntfs-3g");
}

// Makes fresh keys, starts an sshd of its own on the loopback address and mounts the directory
// `remote` through it at root_. With `otherUser` the login is kRemoteOther, so the files on the
// server side belong to a user other than the one running the test.
void RealVolume::makeSshfs(bool otherUser) {
    if (std::string why = missingTool({"sshfs", "/usr/sbin/sshd", "ssh-keygen", "ssh"});
        !why.empty()) {
        fail(why);
        return;
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        fail(errnoText("no FUSE: /dev/fuse"));
        return;
    }
    const std::string ssh = scratch_->dir("ssh");
    const std::string remote = scratch_->dir("remote");
    root_ = scratch_->dir("mnt");
    const uid_t remoteUid = otherUser ? kRemoteOther : ::geteuid();
    // AllowUsers and the sshfs address take a login name, not a number, so a uid without a passwd
    // entry cannot be used.
    const std::string user = ownUserName(remoteUid);
    if (user.empty()) {
        fail("no user has uid " + std::to_string(remoteUid));
        return;
    }
    if (otherUser) {
        // The remote user must reach its directory through the scratch directory.
        if (::chmod(scratch_->path().c_str(), 0711) != 0 ||
            ::chown(remote.c_str(), remoteUid, gid_t(remoteUid)) != 0) {
            fail(errnoText("preparing the remote directory"));
            return;
        }
        // Owning `remote` is not enough: one directory above it that is closed to others stops
        // this user. Trying it here gives a clear reason before any server starts.
        if (!userCanWrite(remoteUid, remote)) {
            fail("user " + user + " cannot reach " + remote +
                 " (the temporary directory lies in a private directory)");
            return;
        }
    }
    std::string output;
    // One key pair identifies the server, the other logs the user in. Both live in the scratch
    // directory and go with it.
    for (const char* key : {"host_key", "user_key"})
        if (runTool({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", ssh + "/" + key},
                    output) != 0) {
            fail("ssh-keygen failed: " + output);
            return;
        }
    { std::ofstream(ssh + "/authorized_keys") << readText(ssh + "/user_key.pub"); }
    // sshd insists on its privilege separation directory.
    ::mkdir("/run/sshd", 0755);
    int port = -1;
    pid_t sshd = -1;
    // Each round takes a new port and rewrites the configuration for it; the loop ends once sshd
    // holds a pid whose port accepts, or after five rounds.
    for (int attempt = 0; attempt < 5 && sshd < 0; ++attempt) {
        port = freeLocalPort();
        const std::string config = ssh + "/sshd_config";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // sshd reads it. StrictModes no keeps sshd from refusing the key file over the owner or
        // mode of directories above it, and internal-sftp needs no separate server program.
        std::ofstream(config, std::ios::trunc)
            << "ListenAddress 127.0.0.1\nPort " << port << "\nHostKey " << ssh
            << "/host_key\nAuthorizedKeysFile " << ssh
            << "/authorized_keys\nPidFile none\nUsePAM no\nStrictModes no\n"
               "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
               "PermitRootLogin prohibit-password\nSubsystem sftp internal-sftp\n"
               "AllowUsers "
            << user << "\nLogLevel ERROR\n";
        // With -D sshd stays in the foreground, so this pid is the server itself; -e sends its
        // messages to stderr and so into the log.
        const pid_t pid =
            spawnBackground({"/usr/sbin/sshd", "-D", "-e", "-f", config}, ssh + "/sshd.log");
        if (pid < 0) {
            fail(errnoText("fork"));
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // Ends at whichever comes first: ten seconds, the end of sshd, or a port that accepts.
        while (std::chrono::steady_clock::now() < deadline && !exited(pid) && !accepts(port))
            std::this_thread::sleep_for(10ms);
        if (accepts(port)) {
            sshd = pid;
        } else {
            endChild(pid); // the port was taken meanwhile: another one
        }
    }
    if (sshd < 0) {
        fail("sshd did not start: " + readText(ssh + "/sshd.log"));
        return;
    }
    children_.push_back(sshd);
    // Nothing here may prompt: BatchMode forbids questions, and the new host key is accepted
    // unseen and recorded in /dev/null, not in the user's own known hosts.
    const std::string options = "IdentityFile=" + ssh +
                                "/user_key,IdentitiesOnly=yes,StrictHostKeyChecking=no,"
                                "UserKnownHostsFile=/dev/null,BatchMode=yes,LogLevel=ERROR,port=" +
                                std::to_string(port);
    const pid_t pid = spawnBackground(
        {"sshfs", "-f", "-o", options, user + "@127.0.0.1:" + remote, root_}, ssh + "/sshfs.log");
    if (pid < 0) {
        fail(errnoText("fork"));
        return;
    }
    children_.insert(children_.begin(), pid); // unmounted before sshd ends
    mounted_ = waitMounted(pid, "sshfs");
}

// Polls every 10 ms until the volume is there. `watched` is the driver when it runs in the
// foreground, whose early end fails the wait at once, or -1 when there is none to watch.
bool RealVolume::waitMounted(pid_t watched, const std::string& what) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Before the mount root_ lies on the same device as its parent; afterwards it reports the
    // device of the volume.
    const dev_t parent = deviceOf(parentOf(root_));
    while (std::chrono::steady_clock::now() < deadline) {
        // A stat that fails gives dev_t(-1), which would otherwise pass for a new device.
        if (deviceOf(root_) != parent && deviceOf(root_) != dev_t(-1))
            return true;
        int status = 0;
        if (watched > 0 && exited(watched, &status)) {
            std::string log;
            for (const char* name : {"/fusefat.log", "/ssh/sshfs.log"})
                log += readText(scratch_->path() + name);
            return fail(what + " ended (status " + std::to_string(status) + "): " + log);
        }
        std::this_thread::sleep_for(10ms);
    }
    return fail(what + " did not mount within 20 seconds");
}

RealVolume::~RealVolume() {
    // EINVAL from the second unmount means that root_ is no longer a mount point, so it does not
    // count as still mounted.
    bool stillMounted = false;
    if (mounted_) {
        if (::umount2(root_.c_str(), 0) != 0) {
            // Busy (a file still open somewhere): detached now, gone when let go.
            if (::umount2(root_.c_str(), MNT_DETACH) != 0 && errno != EINVAL)
                stillMounted = true;
        }
    }
    // Only after the unmount: a driver or server ended earlier would leave a mount whose calls
    // fail.
    for (const pid_t pid : children_)
        endChild(pid);
    // The devices are compared as well, in case the volume still shows at root_. release() gives
    // up the TempDir without running its destructor, so the directory stays on disk.
    if (stillMounted || (mounted_ && deviceOf(root_) != deviceOf(parentOf(root_))))
        (void)scratch_.release(); // never clear a directory tree through a volume still there
}

// A directory that already exists throws as well, so each name can be made once per volume.
std::string RealVolume::dir(const std::string& name) const {
    const std::string path = root_ + "/" + name;
    if (::mkdir(path.c_str(), 0755) != 0)
        throw std::runtime_error(errnoText("mkdir " + path));
    return path;
}

// Content, mode and times are set in this order because writing would move the modification time
// again. An existing name throws instead of being overwritten.
std::string RealVolume::file(const std::string& dir, const std::string& name,
                             const std::string& content, std::int64_t mtime, long mtimeNs,
                             unsigned mode) const {
    const std::string path = dir + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error(errnoText("create " + path));
    const bool written = ::write(fd, content.data(), content.size()) == ssize_t(content.size());
    // Checked because a FUSE or network file system may report a failed write only at close.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
        throw std::runtime_error(errnoText("write " + path));
    // On a volume without Unix modes `mode` is ignored.
    if (traits().unixModes && ::chmod(path.c_str(), mode) != 0)
        throw std::runtime_error(errnoText("chmod " + path));
    // The access time gets the same value. The volume may store it more coarsely than asked, by
    // its own time step.
    const timespec times[2] = {{mtime, mtimeNs}, {mtime, mtimeNs}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw std::runtime_error(errnoText("utimensat " + path));
    return path;
}

dev_t RealVolume::device() const {
    return deviceOf(root_);
}

// Follows the freedesktop.org layout: the home trash serves only files on its own device, any
// other volume has one at its top, such as ".Trash-0" for root. The path is only worked out here,
// not created.
std::string RealVolume::trashDir() const {
    if (kind_ == VolumeKind::Disk) {
        const char* data = std::getenv("XDG_DATA_HOME");
        if (data && *data && deviceOf(data) == device())
            return std::string(data) + "/Trash";
    }
    return root_ + "/.Trash-" + std::to_string(::geteuid());
}

std::string dropInodeCaches() {
    ::sync();
    // The sync above comes first because changed inodes cannot be dropped until written. Writing 2
    // frees cached directory entries and inodes but leaves file contents cached; it needs root.
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errnoText("/proc/sys/vm/drop_caches");
    const bool ok = ::write(fd, "2", 1) == 1;
    // close() may change errno, which errnoText() reads below.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok ? std::string() : errnoText("echo 2 > /proc/sys/vm/drop_caches");
}

// Returns the exit code, or -1 when the tool could not be started or a signal ended it; `output`
// gets its stdout and stderr together. A program that leaves a daemon belongs in runDaemonizing().
int runTool(const std::vector<std::string>& argv, std::string& output) {
    output.clear();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
        execChild(argv, fds[1], false);
    ::close(fds[1]);
    char buf[4096];
    ssize_t n;
    // Reads to end of file before waiting: a tool that fills the pipe would block for good if the
    // parent waited first. End of file comes only because the parent has closed its own write end
    // above.
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        output.append(buf, std::size_t(n));
    ::close(fds[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace quillfen::test
