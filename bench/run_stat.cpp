// Runs a command several times and prints the best wall time in seconds, the smallest peak
// resident memory in KiB, and the exit status of the last run: "0.123456 4567 0".
// Standard output goes to OUT; the child's own rusage gives its peak memory, so nothing
// of this program is counted.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
        std::fprintf(stderr, "usage: bench_run RUNS OUT -- COMMAND [ARGS...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const char* out = argv[2];
    char** command = argv + 4;
    double best = 1e300;
    long bestRss = -1;
    int status = 0;
    for (int r = 0; r < runs; ++r) {
        const double start = now();
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("bench_run: fork");
            return 2;
        }
        if (pid == 0) {
            const int fd = open(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0)
                _exit(127);
            execvp(command[0], command);
            std::fprintf(stderr, "bench_run: %s: %s\n", command[0], std::strerror(errno));
            _exit(127);
        }
        int ws = 0;
        rusage ru{};
        while (wait4(pid, &ws, 0, &ru) < 0) {
            if (errno != EINTR) {
                std::perror("bench_run: wait4");
                return 2;
            }
        }
        const double elapsed = now() - start;
        status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
        if (elapsed < best)
            best = elapsed;
        if (bestRss < 0 || ru.ru_maxrss < bestRss)
            bestRss = ru.ru_maxrss;
    }
    std::printf("%.6f %ld %d\n", best, bestRss, status);
    return 0;
}
