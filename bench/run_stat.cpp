// Runs commands in paired rounds and prints medians with their range, so that a figure
// and its peer see the same machine: each round runs every command once, in an order that
// rotates from round to round.
//
//   bench_run ROUNDS OUT [OPTIONS] -- CMD... [--vs CMD...]...
//
// One command alone prints "seconds kib status": the median wall time, the median peak
// resident memory and the worst exit status of its runs. With --vs, one line per command,
//   run I MEDIAN LOW HIGH KIB KIB-LOW KIB-HIGH STATUS
// then, for every pair of commands I < J, the per-round ratios of I over J:
//   ratio I J MEDIAN LOW HIGH KIB-MEDIAN KIB-LOW KIB-HIGH ROUNDS
// Commands are numbered from 1. Options:
//   --warm          one untimed run of each command before the rounds
//   --before TEXT   `sh -c TEXT` before every timed run, untimed, with BENCH_COMMAND set to
//                   the number of the command about to run
//   --figure UNIT   the figure of a run is the number before the first word UNIT on the
//                   command's standard error (which is kept from the terminal) instead of
//                   its wall time; a run without one fails (status 125)
//   --quiet         standard error of the commands to /dev/null
// Standard output of every run goes to OUT; the child's own rusage gives its peak memory,
// so nothing of this program is counted.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct Options {
    int rounds = 0;
    const char* out = nullptr;
    bool warm = false;
    bool quiet = false;
    const char* before = nullptr;
    std::string figure;
    std::vector<std::vector<char*>> commands; // each ends in nullptr
};

struct Sample {
    double figure = 0;
    long kib = 0;
    int status = 0;
};

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: bench_run ROUNDS OUT [--warm] [--quiet] [--before TEXT] [--figure UNIT]"
                 " -- COMMAND [ARGS...] [--vs COMMAND [ARGS...]]...\n");
    std::exit(2);
}

Options parse(int argc, char** argv) {
    if (argc < 5)
        usage();
    Options o;
    o.rounds = std::atoi(argv[1]);
    o.out = argv[2];
    if (o.rounds < 1)
        usage();
    int i = 3;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--warm") == 0)
            o.warm = true;
        else if (std::strcmp(argv[i], "--quiet") == 0)
            o.quiet = true;
        else if (std::strcmp(argv[i], "--before") == 0 && i + 1 < argc)
            o.before = argv[++i];
        else if (std::strcmp(argv[i], "--figure") == 0 && i + 1 < argc)
            o.figure = argv[++i];
        else
            usage();
    }
    if (i == argc)
        usage();
    o.commands.emplace_back();
    for (++i; i < argc; ++i) {
        if (std::strcmp(argv[i], "--vs") == 0) {
            o.commands.back().push_back(nullptr);
            o.commands.emplace_back();
        } else {
            o.commands.back().push_back(argv[i]);
        }
    }
    o.commands.back().push_back(nullptr);
    for (const auto& c : o.commands)
        if (c.size() < 2)
            usage();
    return o;
}

int statusOf(int ws) {
    return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
}

// Waits for `pid`, its rusage in `ru`.
int reap(pid_t pid, rusage& ru) {
    int ws = 0;
    while (wait4(pid, &ws, 0, &ru) < 0) {
        if (errno != EINTR) {
            std::perror("bench_run: wait4");
            std::exit(2);
        }
    }
    return statusOf(ws);
}

void runBefore(const Options& o, std::size_t command) {
    if (o.before == nullptr)
        return;
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("bench_run: fork");
        std::exit(2);
    }
    if (pid == 0) {
        setenv("BENCH_COMMAND", std::to_string(command + 1).c_str(), 1);
        execl("/bin/sh", "sh", "-c", o.before, static_cast<char*>(nullptr));
        _exit(127);
    }
    rusage ru{};
    if (const int status = reap(pid, ru); status != 0) {
        std::fprintf(stderr, "bench_run: --before failed with status %d\n", status);
        std::exit(2);
    }
}

// The number before the first word `unit` in `text`, or a negative value.
double figureIn(const std::string& text, const std::string& unit) {
    std::istringstream words(text);
    std::string previous, word;
    while (words >> word) {
        if (word == unit || word == unit + "," || word == unit + ".") {
            char* end = nullptr;
            const double v = std::strtod(previous.c_str(), &end);
            if (end != previous.c_str())
                return v;
        }
        previous = word;
    }
    return -1;
}

std::string slurp(int fd) {
    std::string text;
    char buf[4096];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, std::size_t(n));
    return text;
}

Sample runOnce(const Options& o, std::size_t command) {
    runBefore(o, command);
    int errFd = -1;
    if (!o.figure.empty()) {
        char name[] = "/tmp/bench_run.XXXXXX";
        errFd = mkstemp(name);
        if (errFd < 0) {
            std::perror("bench_run: mkstemp");
            std::exit(2);
        }
        unlink(name);
    }
    char* const* argv = o.commands[command].data();
    const double start = now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("bench_run: fork");
        std::exit(2);
    }
    if (pid == 0) {
        const int fd = open(o.out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0)
            _exit(127);
        if (errFd < 0 && o.quiet)
            errFd = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (errFd >= 0 && dup2(errFd, STDERR_FILENO) < 0)
            _exit(127);
        execvp(argv[0], argv);
        std::fprintf(stderr, "bench_run: %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    rusage ru{};
    Sample s;
    s.status = reap(pid, ru);
    s.figure = now() - start;
    s.kib = ru.ru_maxrss;
    if (errFd >= 0) {
        const std::string text = slurp(errFd);
        close(errFd);
        s.figure = figureIn(text, o.figure);
        if (s.figure < 0) {
            std::fprintf(stderr, "bench_run: no figure in %s of %s:\n%s", o.figure.c_str(), argv[0],
                         text.c_str());
            s.status = 125;
            s.figure = 0;
        }
    }
    return s;
}

struct Spread {
    double median, low, high;
};

Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double m = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {m, v.front(), v.back()};
}

} // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    const std::size_t k = o.commands.size();
    if (o.warm)
        for (std::size_t c = 0; c < k; ++c)
            runOnce(o, c);
    // samples[c][r]: command c in round r.
    std::vector<std::vector<Sample>> samples(k, std::vector<Sample>(std::size_t(o.rounds)));
    for (int r = 0; r < o.rounds; ++r)
        for (std::size_t i = 0; i < k; ++i) {
            const std::size_t c = (i + std::size_t(r)) % k;
            samples[c][std::size_t(r)] = runOnce(o, c);
        }

    auto column = [&](std::size_t c, auto get) {
        std::vector<double> v;
        for (const Sample& s : samples[c])
            v.push_back(get(s));
        return spread(v);
    };
    auto worst = [&](std::size_t c) {
        int w = 0;
        for (const Sample& s : samples[c])
            w = std::max(w, s.status);
        return w;
    };
    const auto figure = [](const Sample& s) { return s.figure; };
    const auto kib = [](const Sample& s) { return double(s.kib); };
    if (k == 1) {
        std::printf("%.6f %ld %d\n", column(0, figure).median, long(column(0, kib).median),
                    worst(0));
        return 0;
    }
    for (std::size_t c = 0; c < k; ++c) {
        const Spread t = column(c, figure), m = column(c, kib);
        std::printf("run %zu %.6f %.6f %.6f %ld %ld %ld %d\n", c + 1, t.median, t.low, t.high,
                    long(m.median), long(m.low), long(m.high), worst(c));
    }
    for (std::size_t a = 0; a < k; ++a)
        for (std::size_t b = a + 1; b < k; ++b) {
            std::vector<double> t, m;
            for (int r = 0; r < o.rounds; ++r) {
                const Sample &x = samples[a][std::size_t(r)], &y = samples[b][std::size_t(r)];
                t.push_back(y.figure > 0 ? x.figure / y.figure : 0);
                m.push_back(y.kib > 0 ? double(x.kib) / double(y.kib) : 0);
            }
            const Spread ts = spread(t), ms = spread(m);
            std::printf("ratio %zu %zu %.4f %.4f %.4f %.4f %.4f %.4f %d\n", a + 1, b + 1, ts.median,
                        ts.low, ts.high, ms.median, ms.low, ms.high, o.rounds);
        }
    return 0;
}
