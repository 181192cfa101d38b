// The least a durable replacement of each file can cost: every file of SOURCE-DIR written
// to a temporary beside its copy in DEST-DIR, given the source's times, flushed with
// fdatasync and renamed over the copy, on THREADS threads (default 16). No checks, no
// exchange, no trash: the floor the engine's replacements are measured against.
//
//   durable_floor SOURCE-DIR DEST-DIR [THREADS]
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> namesIn(const char* dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir);
    if (d == nullptr)
        return names;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_type == DT_REG)
            names.emplace_back(e->d_name);
    }
    ::closedir(d);
    return names;
}

bool replaceOne(int srcDir, int dstDir, const std::string& name, std::size_t i,
                std::vector<char>& buffer) {
    const int in = ::openat(srcDir, name.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st;
    if (::fstat(in, &st) != 0) {
        ::close(in);
        return false;
    }
    buffer.resize(std::size_t(st.st_size));
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    ::close(in);
    if (n != ssize_t(buffer.size()))
        return false;
    const std::string temp = ".floor-" + std::to_string(i) + ".tmp";
    const int out =
        ::openat(dstDir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0)
        return false;
    const timespec times[2] = {st.st_atim, st.st_mtim};
    const bool ok = ::write(out, buffer.data(), buffer.size()) == n &&
                    ::futimens(out, times) == 0 && ::fdatasync(out) == 0;
    ::close(out);
    return ok && ::renameat(dstDir, temp.c_str(), dstDir, name.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: durable_floor SOURCE-DIR DEST-DIR [THREADS]\n");
        return 2;
    }
    const int threads = argc > 3 ? std::atoi(argv[3]) : 16;
    const std::vector<std::string> names = namesIn(argv[1]);
    const int srcDir = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int dstDir = ::open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (srcDir < 0 || dstDir < 0) {
        std::fprintf(stderr, "durable_floor: %s\n", std::strerror(errno));
        return 1;
    }
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            std::vector<char> buffer;
            for (std::size_t i = next++; i < names.size(); i = next++) {
                if (!replaceOne(srcDir, dstDir, names[i], i, buffer))
                    failed = true;
            }
        });
    }
    for (std::thread& t : pool)
        t.join();
    ::fsync(dstDir);
    if (failed) {
        std::fprintf(stderr, "durable_floor: a replacement failed\n");
        return 1;
    }
    return 0;
}
