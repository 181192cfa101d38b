/*
 * Moves files into the trash of the volume they lie on, and back out, by rename. The constructor
 * picks the trash once: the home one if it shares the directory's device, else one at the volume's
 * top. That leaves either open descriptors for files/ and info/ or a reason in unusable_. A file
 * then goes in by reserve, flush and fill, in that order: the exclusively created info claims the
 * name and reaches the disk before the file is renamed.
 */
#include "platform/posix_trash_dir.h"

#include "platform/posix_directory_stream.h"
#include "platform/posix_file_facts.h"
#include "platform/posix_rename.h"
#include "platform/posix_temporary_name.h"
#include "platform/ui_text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <system_error>
#include <unistd.h>

namespace quillfen::posix {

namespace {

constexpr const char* kNoTrashText = QF_TR_NOOP("Platform", "The volume has no trash");
constexpr std::size_t kLongestTrashName = 200; // with ".trashinfo" and a suffix, within 255

std::string reasonOf(int err) {
    return std::generic_category().message(err);
}

std::string dataHome() {
    if (const char* d = std::getenv("XDG_DATA_HOME"); d != nullptr && d[0] == '/')
        return d;
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? std::string(home) + "/.local/share" : std::string();
}

// Every missing directory of an absolute path, each 0700 like the trash itself.
void makeDirectories(const std::string& path) {
    // Starts at 1 to skip the root's slash: /home/u/.local tries /home, /home/u, then
    // /home/u/.local. Results are ignored because existing parents fail with EEXIST; the caller's
    // stat afterwards tells whether the path is there.
    for (std::size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/')
            ::mkdir(path.substr(0, i).c_str(), 0700);
}

std::string canonicalPath(int dirFd, const std::string& dirPath) {
    char buf[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(dirFd);
    const ssize_t n = ::readlink(self.c_str(), buf, sizeof buf - 1);
    if (n > 0 && buf[0] == '/')
        return std::string(buf, std::size_t(n));
    if (char* real = ::realpath(dirPath.c_str(), nullptr)) {
        std::string path = real;
        std::free(real);
        return path;
    }
    return {};
}

// The highest directory above `path` (or itself) on the device `dev`.
std::string topDirectory(std::string path, dev_t dev) {
    // Parents are cut from the text, so the path has to be canonical: through a symbolic link the
    // climb would leave the real tree. With /media on another device, /media/usb/a/b climbs to
    // /media/usb and stops; a parent that stat cannot reach stops it too.
    while (path != "/") {
        const std::string parent = parentOf(path);
        struct stat st;
        if (::stat(parent.c_str(), &st) != 0 || st.st_dev != dev)
            break;
        path = parent;
    }
    return path;
}

bool isOwnDirectory(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

std::string localDate() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    return text;
}

// The name in the trash: the file's own, then numbered, then with random letters.
std::string trashName(const std::string& name, int attempt) {
    // a.txt is tried as a.txt, a.txt.2, a.txt.3, a.txt.4, then with eight letters. The longest
    // info name is 200 + 1 + 8 + 10 = 219 bytes.
    std::string base = name.size() > kLongestTrashName ? name.substr(0, kLongestTrashName) : name;
    if (attempt == 0)
        return base;
    if (attempt < 4)
        return base + "." + std::to_string(attempt + 1);
    return base + "." + randomLetters(8);
}

} // namespace

std::string trashInfoPath(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that a byte from 0x80 up still gives indexes 0 to 15 into kHex: 0xC3 becomes
    // %C3. The percent sign is encoded too, as %25, and a newline as %0A, so a name cannot break
    // the info's lines.
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

TrashDir::TrashDir(int dirFd, const std::string& dirPath) {
    struct stat dir;
    if (::fstat(dirFd, &dir) != 0) {
        unusable_ = reasonOf(errno);
        return;
    }
    // True means the matter is settled, even if the home trash could not be made. Asked before the
    // tmpfs check, so a home trash that is itself on tmpfs is still used.
    if (openHome(dir))
        return;
    struct statfs fs;
    if (::fstatfs(dirFd, &fs) == 0 && (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC)) {
        unusable_ =
            uiText("Platform", kNoTrashText); // it forgets everything at the next start anyway
        return;
    }
    const std::string path = canonicalPath(dirFd, dirPath);
    if (path.empty()) {
        unusable_ = uiText("Platform", kNoTrashText);
        return;
    }
    openTopDirectory(topDirectory(path, dir.st_dev));
}

bool TrashDir::openHome(const struct stat& dir) {
    const std::string data = dataHome();
    if (data.empty())
        return false;
    struct stat st;
    if (::stat(data.c_str(), &st) != 0) {
        // A fresh account: its data directory is made where the home is.
        const char* home = std::getenv("HOME");
        // Checked before anything is made: files of another volume must not cause directories to
        // appear in the home.
        if (home == nullptr || ::stat(home, &st) != 0 || st.st_dev != dir.st_dev)
            return false;
        makeDirectories(data);
        if (::stat(data.c_str(), &st) != 0)
            return false;
    }
    if (st.st_dev != dir.st_dev)
        return false;
    const Fd parent(::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    root_ = data + "/Trash";
    if (parent.get() < 0 || !openIn(parent.get(), "Trash", true)) {
        if (unusable_.empty())
            unusable_ =
                fillText(uiText("Platform", "The trash cannot be made: %1"), {reasonOf(errno)});
    }
    return true;
}

void TrashDir::openTopDirectory(const std::string& topdir) {
    topdir_ = topdir;
    const Fd top(::open(topdir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (top.get() < 0) {
        unusable_ = uiText("Platform", kNoTrashText);
        return;
    }
    const std::string prefix = topdir == "/" ? "" : topdir;
    const std::string uid = std::to_string(::geteuid());
    // A shared .Trash counts only as a real, sticky directory.
    struct stat shared;
    // The sticky bit keeps users from renaming or deleting each other's directories in a .Trash
    // that all of them can write to.
    if (::fstatat(top.get(), ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX) != 0) {
        const Fd sharedFd(
            ::openat(top.get(), ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        root_ = prefix + "/.Trash/" + uid;
        if (sharedFd.get() >= 0 && openIn(sharedFd.get(), uid, true))
            return;
    }
    root_ = prefix + "/.Trash-" + uid;
    // The shared attempt may have left a reason here; kept, it would mark the private trash as
    // unusable even when that opens.
    unusable_.clear();
    if (!openIn(top.get(), ".Trash-" + uid, true))
        unusable_ = uiText("Platform", kNoTrashText);
}

// Opens (making it where allowed) the trash directory `name` of `parentFd` with its files/
// and info/, each a directory of this user's and no link.
bool TrashDir::openIn(int parentFd, const std::string& name, bool create) {
    if (create)
        ::mkdirat(parentFd, name.c_str(), 0700);
    // The result of mkdirat is not looked at, as an existing directory is fine: this open decides.
    // The owner is then read from the descriptor, so what is checked is what is used.
    const Fd trash(
        ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (trash.get() < 0 || ::fstat(trash.get(), &st) != 0)
        return false;
    if (!isOwnDirectory(st)) {
        unusable_ = uiText("Platform", kNoTrashText);
        return false;
    }
    for (const char* sub : {"files", "info"}) {
        ::mkdirat(trash.get(), sub, 0700);
        Fd fd(::openat(trash.get(), sub, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !isOwnDirectory(st))
            return false;
        (sub[0] == 'f' ? files_ : info_) = std::move(fd);
    }
    return true;
}

// With `unflushed`, the info's writing is only started and its descriptor handed back for
// the flush that must come before its file goes in.
int TrashDir::writeInfo(const std::string& name, const std::string& originalPath, Fd* unflushed) {
    std::string path = originalPath;
    if (!topdir_.empty()) {
        // The slash at the end keeps /media/usb from matching /media/usb2/x. Under topdir
        // /media/usb, /media/usb/docs/a b is written as docs/a%20b; a path outside stays absolute.
        const std::string prefix = topdir_ == "/" ? "/" : topdir_ + "/";
        if (path.compare(0, prefix.size(), prefix) == 0)
            path = path.substr(prefix.size());
    }
    const std::string text =
        "[Trash Info]\nPath=" + trashInfoPath(path) + "\nDeletionDate=" + localDate() + "\n";
    const std::string infoName = name + ".trashinfo";
    // O_EXCL makes this the reservation: of two programs wanting one name, one gets EEXIST and
    // reserve tries the next. That return must skip the unlink below, as the existing info belongs
    // to another entry.
    Fd fd(::openat(info_.get(), infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        return errno;
    const ssize_t n = ::write(fd.get(), text.data(), text.size());
    int err = n < 0 ? errno : std::size_t(n) != text.size() ? ENOSPC : 0;
    // On the disk before the file goes in: a crash must not leave a trashed file whose info
    // is empty, which the file manager can neither show nor restore.
    if (err == 0 && unflushed != nullptr) {
        ::sync_file_range(fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
        *unflushed = std::move(fd);
        return 0;
    }
    if (err == 0 && ::fdatasync(fd.get()) != 0)
        err = errno;
    if (const int closed = fd.close(); err == 0)
        err = closed;
    if (err != 0)
        ::unlinkat(info_.get(), infoName.c_str(), 0);
    return err;
}

int TrashDir::reserve(const std::string& originalPath, Reservation& out, bool flushLater) {
    if (!unusable_.empty())
        return ENOTSUP;
    const std::string base = originalPath.substr(originalPath.rfind('/') + 1);
    // Begins where an earlier reservation left off: out.attempt is one past the last name used, so
    // a retry from fill moves on to later attempts. An error other than EEXIST ends the search;
    // when attempt 99 is taken too, EEXIST itself is returned.
    for (int attempt = out.attempt; attempt < 100; ++attempt) {
        const std::string chosen = trashName(base, attempt);
        Fd info;
        if (const int err = writeInfo(chosen, originalPath, flushLater ? &info : nullptr)) {
            if (err == EEXIST)
                continue;
            return err;
        }
        out.name = chosen;
        out.attempt = attempt + 1;
        out.originalPath = originalPath;
        out.info = std::move(info);
        return 0;
    }
    return EEXIST;
}

int TrashDir::flush(Reservation& r) {
    if (r.info.get() < 0)
        return 0;
    int err = ::fdatasync(r.info.get()) == 0 ? 0 : errno;
    if (const int closed = r.info.close(); err == 0)
        err = closed;
    if (err != 0) {
        release(r);
        r.name.clear();
    }
    return err;
}

void TrashDir::release(const Reservation& r) {
    // The name is not cleared here; flush and fill do that afterwards, or a second release could
    // remove an info made under it since.
    if (!r.name.empty())
        ::unlinkat(info_.get(), (r.name + ".trashinfo").c_str(), 0);
}

int TrashDir::fill(Reservation& r, int dirFd, const std::string& name, TrashEntry& entry) {
    if (r.name.empty())
        return ENOENT;
    if (const int err = flush(r))
        return err;
    // Goes round again only if files/ holds a file of that name without an info: the info is
    // dropped and a new name reserved. That reserve does not defer the flush, so the next round
    // may rename at once.
    for (;;) {
        // The entry's name is reserved by its info: nothing of another's is there.
        int err = renameToOwnName(dirFd, name.c_str(), files_.get(), r.name.c_str());
        struct stat st;
        if (err == 0 && ::fstatat(files_.get(), r.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            err = errno;
        if (err == 0) {
            entry = {root_ + "/files/" + r.name, root_ + "/info/" + r.name + ".trashinfo",
                     stampOf(st)};
            r.name.clear();
            return 0;
        }
        release(r);
        r.name.clear();
        if (err != EEXIST) // else a file without its info: left to its owner
            return err;
        if (const int again = reserve(r.originalPath, r))
            return again;
    }
}

int TrashDir::put(int dirFd, const std::string& name, const std::string& originalPath,
                  TrashEntry& entry) {
    Reservation r;
    if (const int err = reserve(originalPath, r))
        return err;
    return fill(r, dirFd, name, entry);
}

int TrashDir::giveBack(const TrashEntry& entry, int dirFd, const std::string& name) {
    const auto base = [](const std::string& p) { return p.substr(p.rfind('/') + 1); };
    // Only the last parts of the entry's paths count, looked up in this trash, so the entry must
    // be one of its own. The info goes after the rename has worked: on failure the trashed file
    // can still be restored from it.
    const int err = renameNoReplace(files_.get(), base(entry.file).c_str(), dirFd, name.c_str());
    if (err == 0)
        ::unlinkat(info_.get(), base(entry.info).c_str(), 0);
    return err;
}

std::uint64_t TrashDir::bytesHeld(std::size_t limit) const {
    if (!unusable_.empty() || files_.get() < 0)
        return 0;
    DirectoryStream dir(files_.get(), ".");
    if (dir.error() || dir.startReading())
        return 0;
    std::uint64_t bytes = 0;
    std::size_t seen = 0;
    dir.forEach([&](std::string_view name, unsigned char) {
        struct stat st;
        // st_blocks counts units of 512 bytes whatever the file system's block size: 8 of them are
        // 4096 bytes. That is the space taken, so a sparse file can count less than its length.
        // Entries beyond the limit are passed over without a stat.
        if (++seen <= limit && ::fstatat(files_.get(), name.data(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            bytes += std::uint64_t(st.st_blocks) * 512;
    });
    return bytes;
}

} // namespace quillfen::posix
