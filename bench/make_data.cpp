// Makes a benchmark directory pair: DIR/left and DIR/right with N files each side (see
// bench_data.h). Files are sparse, so a million of them cost inodes, not disk space.
// Prints "files-left files-right name-bytes" and writes the same line to DIR/stats.
#include "bench_data.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using quillfen::bench::BenchFile;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "make_bench_data: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(2);
}

void makeFiles(int dirFd, const std::vector<BenchFile>& files, std::size_t first,
               std::size_t step) {
    for (std::size_t i = first; i < files.size(); i += step) {
        const BenchFile& f = files[i];
        const int fd = ::openat(dirFd, f.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                i % 50 == 0 ? 0444 : 0644);
        if (fd < 0)
            fail("create " + f.name);
        if (f.size != 0 && ::ftruncate(fd, off_t(f.size)) != 0)
            fail("size " + f.name);
        const timespec times[2] = {{f.mtime, 0}, {f.mtime, 0}};
        if (::futimens(fd, times) != 0)
            fail("time " + f.name);
        if (::close(fd) != 0)
            fail("close " + f.name);
    }
}

int openNewDir(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        fail("mkdir " + path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail("open " + path);
    return fd;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_bench_data DIR FILES-PER-SIDE\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::size_t n = std::strtoull(argv[2], nullptr, 10);
    const auto pair = quillfen::bench::makeBenchPair(n);

    const int leftFd = openNewDir(dir + "/left");
    const int rightFd = openNewDir(dir + "/right");
    // Creation in one directory serialises on its lock; a few threads still overlap the
    // work that happens outside it.
    const unsigned perSide = std::max(1u, std::min(4u, std::thread::hardware_concurrency() / 2));
    std::vector<std::thread> workers;
    for (unsigned k = 0; k < perSide; ++k) {
        workers.emplace_back(makeFiles, leftFd, std::cref(pair.left), k, perSide);
        workers.emplace_back(makeFiles, rightFd, std::cref(pair.right), k, perSide);
    }
    for (auto& w : workers)
        w.join();
    ::close(leftFd);
    ::close(rightFd);

    std::size_t nameBytes = 0;
    for (const auto* side : {&pair.left, &pair.right})
        for (const auto& f : *side)
            nameBytes += f.name.size();
    char line[128];
    std::snprintf(line, sizeof line, "%zu %zu %zu\n", pair.left.size(), pair.right.size(),
                  nameBytes);
    std::fputs(line, stdout);
    FILE* stats = std::fopen((dir + "/stats").c_str(), "w");
    if (stats == nullptr || std::fputs(line, stats) < 0 || std::fclose(stats) != 0)
        fail("write " + dir + "/stats");
    return 0;
}
