/*
 * Lists the names of a directory's subdirectories, links to directories included, and reuses a
 * recent listing while the directory's modification time stands still. list opens and reads in one
 * call, while open alone returns an object that can be read later. The reader owns a small cache
 * behind a mutex, and each opened directory refers to it, so the reader must outlive them. read
 * asks the cache first and stores only complete results.
 */
#include "platform/subdirectories.h"

#include "platform/posix_directory_stream.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {

// `names` is empty when opening fails, so an old list cannot pass for the new one.
std::error_code SubdirectoryReader::list(const std::string& directory,
                                         std::vector<std::string>& names) {
    names.clear();
    std::error_code err;
    const std::unique_ptr<OpenedSubdirectories> opened = open(directory, err);
    return opened ? opened->read(names) : err;
}

namespace {

std::int64_t nanoseconds(const timespec& t) {
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// A directory's entries change only with its modification time; a listing is reused only
// when that time lay well before the listing began, so that a change in the same clock tick
// cannot hide behind it.
struct Listed {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t mtime = 0;
    std::int64_t listedAt = 0;
    std::vector<std::string> names;
};
// Two seconds in nanoseconds. A directory modified at 10 s and listed at 11 s is not reused, as 1
// s is within the margin; listed at 13 s, it is reused for as long as its time stays at 10 s.
constexpr std::int64_t kRacyMargin = 2'000'000'000;
constexpr std::size_t kKept = 4;

class KeptListings {
public:
    bool find(const Listed& key, std::vector<std::string>& names) {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The margin is measured from when the kept listing was made, not from this lookup, so a
        // listing made too soon after a change does not become usable by waiting.
        for (const Listed& l : kept_)
            if (l.device == key.device && l.inode == key.inode && l.mtime == key.mtime &&
                l.listedAt - l.mtime > kRacyMargin) {
                names = l.names;
                return true;
            }
        return false;
    }

    void keep(Listed listed) {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Drops the outdated listing of the same directory first, so each directory has one entry
        // at most. When four others remain, the one stored longest ago goes; a hit in find does
        // not renew an entry.
        std::erase_if(kept_, [&](const Listed& l) {
            return l.device == listed.device && l.inode == listed.inode;
        });
        if (kept_.size() >= kKept)
            kept_.erase(kept_.begin());
        kept_.push_back(std::move(listed));
    }

private:
    std::mutex mutex_;
    std::vector<Listed> kept_;
};

class PosixOpenedSubdirectories final : public OpenedSubdirectories {
public:
    PosixOpenedSubdirectories(std::unique_ptr<posix::DirectoryStream> dir, KeptListings& kept)
        : dir_(std::move(dir)), kept_(kept) {}

    std::error_code read(std::vector<std::string>& names) override {
        names.clear();
        const int fd = dir_->fd();
        // Clock and stat both come before the first entry is read. A change during the reading
        // then gives the directory a newer time than the key holds, and the next lookup misses.
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        struct stat dirStat;
        // Without a stat there is no key: the directory is still read, but its listing is not
        // kept.
        const bool known = ::fstat(fd, &dirStat) == 0;
        Listed key;
        if (known) {
            key = {
                dirStat.st_dev, dirStat.st_ino, nanoseconds(dirStat.st_mtim), nanoseconds(now), {}};
            if (kept_.find(key, names))
                return {};
        }
        if (const std::error_code err = dir_->startReading())
            return err;
        const std::error_code result =
            dir_->forEach([&](std::string_view name, unsigned char type) {
                bool isDir = type == DT_DIR;
                // Some file systems report no type, and a link must be followed to learn what it
                // leads to; a dangling link fails the stat and is left out. fstatat takes
                // name.data() as a C string, so the name must be null-terminated.
                if (type == DT_LNK || type == DT_UNKNOWN) {
                    struct stat st;
                    isDir = ::fstatat(fd, name.data(), &st, 0) == 0 && S_ISDIR(st.st_mode);
                }
                if (isDir)
                    names.emplace_back(name);
            });
        if (result)
            names.clear(); // a partial list would look complete
        else if (known) {
            key.names = names;
            kept_.keep(std::move(key));
        }
        return result;
    }

private:
    std::unique_ptr<posix::DirectoryStream> dir_;
    KeptListings& kept_;
};

class PosixSubdirectoryReader final : public SubdirectoryReader {
public:
    std::unique_ptr<OpenedSubdirectories> open(const std::string& directory,
                                               std::error_code& err) override {
        auto dir = std::make_unique<posix::DirectoryStream>(directory);
        err = dir->error();
        if (err)
            return nullptr;
        return std::make_unique<PosixOpenedSubdirectories>(std::move(dir), kept_);
    }

private:
    KeptListings kept_;
};

} // namespace

SubdirectoryReader& systemSubdirectoryReader() {
    // Never destroyed: a list closed at exit may leave a read running that still uses it.
    static auto* reader = new PosixSubdirectoryReader;
    return *reader;
}

} // namespace quillfen
