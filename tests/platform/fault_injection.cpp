/*
 * Sets up faults for a forked child and reads back what a directory or a file holds afterwards.
 * The two mounting helpers first take the process into a mount namespace of its own and then mount
 * there; both return an empty string on success and a text starting with "SKIP:" when the system
 * refuses, which the tests turn into a skipped test. The reading helpers yield an empty result for
 * a path that cannot be opened.
 */
#include "fault_injection.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quillfen::test {

namespace {

bool writeText(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    return ::close(fd) == 0 && ok;
}

// Root may unshare the mount namespace directly; anyone else through a user namespace.
std::string privateMounts() {
    if (::geteuid() != 0) {
        // Read before unshare: inside the new user namespace the ids are unmapped until the two
        // maps are written.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("SKIP: unshare: ") + std::strerror(errno);
        // The kernel takes gid_map from an unprivileged process only once setgroups is denied, so
        // this write has to come first.
        writeText("/proc/self/setgroups", "deny");
        if (!writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return "SKIP: cannot map the user";
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return std::string("SKIP: unshare: ") + std::strerror(errno);
    }
    // Mounts made later would otherwise propagate to the parent namespace wherever "/" is shared.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("SKIP: private mounts: ") + std::strerror(errno);
    return {};
}

} // namespace

bool limitFileSize(std::uint64_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

std::string mountSmallTmpfs(const std::string& dir, const std::string& options) {
    if (std::string why = privateMounts(); !why.empty())
        return why;
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return std::string("SKIP: mount tmpfs: ") + std::strerror(errno);
    return {};
}

std::string bindMount(const std::string& dir, const std::string& onto) {
    if (std::string why = privateMounts(); !why.empty())
        return why;
    if (::mount(dir.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return std::string("SKIP: bind mount: ") + std::strerror(errno);
    return {};
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace quillfen::test
