// The other processes of the volume tests, run as this executable with kHelperVariable set:
// "copy" is the program doing a batch (so that it can be killed like a real one), "saver" is
// an editor saving files anew at the instants the engine's steps show through inotify.
#include "helpers.h"
#include "engine_calls.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillfen::volumes {

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

int copyHelper() {
    const ListedDir from = listDirectory(env("QVH_FROM"));
    const ListedDir to = listDirectory(env("QVH_TO"));
    std::vector<std::string> names;
    for (const auto& [name, file] : from.files)
        names.push_back(name);
    const Batch b = copyListed(from, names, to, env("QVH_KEEP") == "1");
    const std::string text = b.describe();
    (void)!::write(2, text.data(), text.size());
    return b.ok ? 0 : 1;
}

volatile std::sig_atomic_t stopSaving = 0;

void onTerm(int) {
    stopSaving = 1;
}

// The index of a name "f01234", or -1.
int indexOf(const std::string& name, int count) {
    if (name.size() < 6 || name[0] != 'f')
        return -1;
    int i = 0;
    for (std::size_t k = 1; k < 6; ++k) {
        if (name[k] < '0' || name[k] > '9')
            return -1;
        i = i * 10 + (name[k] - '0');
    }
    return i < count ? i : -1;
}

class Saver {
public:
    Saver()
        : dir_(env("QVH_DIR")), count_(std::atoi(env("QVH_COUNT").c_str())),
          keep_(env("QVH_KEEP") == "1"), saved_(std::size_t(count_), false) {}

    int run() {
        std::signal(SIGTERM, onTerm);
        const int in = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        dirFd_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        log_ = ::open(env("QVH_LOG").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (in < 0 || dirFd_ < 0 || log_ < 0)
            return 2;
        dirWatch_ = ::inotify_add_watch(in, dir_.c_str(),
                                        IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
        const std::string trash = env("QVH_TRASH");
        if (!trash.empty()) {
            filesWatch_ =
                ::inotify_add_watch(in, (trash + "/files").c_str(), IN_CREATE | IN_MOVED_TO);
            infoWatch_ =
                ::inotify_add_watch(in, (trash + "/info").c_str(), IN_CREATE | IN_MOVED_TO);
        }
        if (dirWatch_ < 0)
            return 2;
        ::close(::open(env("QVH_READY").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        alignas(inotify_event) char buf[64 * 1024];
        for (int idle = 0; idle < 2400;) { // two minutes at most
            pollfd p{in, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) {
                if (stopSaving)
                    break;
                ++idle;
                continue;
            }
            const ssize_t n = ::read(in, buf, sizeof buf);
            for (ssize_t off = 0; off < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + off);
                if (e->len > 0)
                    onEvent(e->wd, e->mask, e->name);
                off += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return 0;
    }

private:
    enum Trigger { TrashInfo, TrashFile, TempWritten, TempClosed, AfterPrevious, TempCreated };

    // Each file is saved once, at the instant its index picks: as its entry goes into the
    // trash (its info, its file), as the engine's temporary for it holds its data, as the
    // file before it takes its place, or as the temporary that is likely its own appears.
    Trigger chosen(int i) const {
        static const Trigger withTrash[] = {TrashInfo,  TrashFile,     TempWritten,
                                            TempClosed, AfterPrevious, TempCreated};
        static const Trigger without[] = {TempWritten, TempClosed, AfterPrevious, TempCreated};
        return keep_ ? withTrash[i % 6] : without[i % 4];
    }

    void onEvent(int wd, std::uint32_t mask, const char* raw) {
        const std::string name = raw;
        if (name.rfind(".~save-", 0) == 0)
            return;
        if (wd == dirWatch_) {
            if (const int i = indexOf(name, count_); i >= 0 && name.size() == 6) {
                // The engine has put file i in place; the next in order is in its hands.
                if ((mask & IN_MOVED_TO) && i + 1 < count_)
                    maybeSave(i + 1, AfterPrevious);
                return;
            }
            if (mask & IN_CREATE) {
                // The batch makes its temporaries in the order of its files.
                if (created_ < count_)
                    maybeSave(created_, TempCreated);
                ++created_;
                return;
            }
            if (!(mask & (IN_MODIFY | IN_CLOSE_WRITE)))
                return;
            struct stat st;
            if (::fstatat(dirFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                return;
            // The temporaries of the batch have sizes 64 + index; the old versions and the
            // saves are shorter.
            const long i = long(st.st_size) - 64;
            if (i < 0 || i >= count_)
                return;
            maybeSave(int(i), (mask & IN_CLOSE_WRITE) ? TempClosed : TempWritten);
        } else if (wd == filesWatch_ || wd == infoWatch_) {
            if (const int i = indexOf(name, count_); i >= 0)
                maybeSave(i, wd == infoWatch_ ? TrashInfo : TrashFile);
        }
    }

    void maybeSave(int i, Trigger t) {
        if (saved_[std::size_t(i)] || chosen(i) != t)
            return;
        saved_[std::size_t(i)] = true;
        const std::string name = targetName(i);
        const std::string temp = ".~save-" + name;
        const std::string content = savedContent(i);
        const int fd =
            ::openat(dirFd_, temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        const bool written = ::write(fd, content.data(), content.size()) == ssize_t(content.size());
        if (::close(fd) != 0 || !written ||
            ::renameat(dirFd_, temp.c_str(), dirFd_, name.c_str()) != 0) {
            ::unlinkat(dirFd_, temp.c_str(), 0);
            return;
        }
        const std::string line = name + "\n";
        (void)!::write(log_, line.data(), line.size());
    }

    std::string dir_;
    int count_;
    bool keep_;
    std::vector<bool> saved_;
    int dirFd_ = -1, log_ = -1;
    int dirWatch_ = -1, filesWatch_ = -2, infoWatch_ = -2;
    int created_ = 0; // temporaries seen so far
};

} // namespace

std::string targetName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%05d", i);
    return name;
}

std::string savedContent(int i) {
    return "saved:" + targetName(i) + "\n";
}

int helperMain(const std::string& mode) {
    if (mode == "copy")
        return copyHelper();
    if (mode == "saver")
        return Saver().run();
    if (mode.rfind("crash ", 0) == 0)
        return crashOperationMain(mode.substr(6));
    return 3;
}

} // namespace quillfen::volumes
