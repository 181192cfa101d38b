/*
 * Forks a child to run a test's work and carries its resulting text back through a pipe, turning
 * exceptions and abnormal ends into texts as well.
 */
#include "support/child_process.h"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillfen::test {

std::string inChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0)
        return "pipe failed";
    const pid_t pid = ::fork();
    if (pid < 0)
        return "fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        std::string text;
        try {
            text = body();
        } catch (const std::exception& e) {
            text = std::string("exception: ") + e.what();
        }
        const char* p = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0)
                break;
            p += n;
            left -= std::size_t(n);
        }
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    // Reading ends only once every write end is closed. It comes before waitpid because a child
    // with more text than the pipe holds would block in write and never exit.
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        text.append(buf, std::size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended abnormally (status " + std::to_string(status) + "): " + text;
    return text;
}

std::string becomeOtherUser() {
    if (::geteuid() != 0)
        return {};
    // The order matters: groups and group id can be changed only while the process is still root,
    // so setuid comes last.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0)
        return std::string("SKIP: cannot become another user: ") + std::strerror(errno);
    return {};
}

} // namespace quillfen::test
