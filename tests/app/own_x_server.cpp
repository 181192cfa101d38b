/*
 * Forks a child that becomes Xvfb, with a pipe carrying the chosen display number back to the
 * constructor. The constructor blocks until that line arrives, then exports it as DISPLAY, so it
 * must finish before anything connects to X. The destructor stops and reaps the child.
 */
#include "own_x_server.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillfen::test {

namespace {

// Applies to each poll, so the wait starts afresh after every byte.
constexpr int kStartTimeoutMs = 20'000;

// The display number Xvfb writes once it accepts connections, or "" at EOF or timeout.
std::string readDisplayNumber(int fd) {
    std::string number;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kStartTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {};
        char c;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        // Only a newline completes the number: "99\n" gives "99", while digits cut off by EOF are
        // dropped.
        if (c == '\n')
            return number;
        number += c;
    }
}

} // namespace

OwnXServer::OwnXServer() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe for Xvfb failed");
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("fork for Xvfb failed");
    if (pid_ == 0) {
        // Never outlive the test, even one that aborts.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no signal would come; a changed parent pid
        // reveals that.
        if (::getppid() != parent)
            ::_exit(1);
        ::fcntl(fds[1], F_SETFD, 0);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                 "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // With the parent's write end closed, a failed exec shows up as EOF at once, not as a timeout.
    const std::string number = readDisplayNumber(fds[0]);
    ::close(fds[0]);
    // A throwing constructor never reaches the destructor, so the child is reaped here.
    if (number.empty()) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        throw std::runtime_error("Xvfb did not start");
    }
    display_ = ":" + number;
    ::setenv("DISPLAY", display_.c_str(), 1);
}

OwnXServer::~OwnXServer() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

} // namespace quillfen::test
