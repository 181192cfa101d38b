// The real program under a file size limit and with a closed standard output: the write
// fails and is reported, the program is not killed by SIGXFSZ or SIGPIPE.
#include "support/work_and_backup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillfen {
namespace {

struct Ended {
    bool signalled = false;
    int code = -1; // exit status, or the signal
    std::string err;
};

// Runs quillfen with the signals at their defaults, as a shell starts it, after `setup` in
// the child; standard output goes to `out`.
Ended runQuillfen(const std::vector<std::string>& args, int out,
                  const std::function<void()>& setup) {
    test::TempDir io;
    const std::string errPath = io / "err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        std::signal(SIGPIPE, SIG_DFL);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        setup();
        std::vector<char*> argv = {const_cast<char*>(QUILLFEN_BINARY)};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(QUILLFEN_BINARY, argv.data());
        ::_exit(98);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Ended e;
    e.signalled = WIFSIGNALED(status);
    e.code = e.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    e.err = test::readFile(errPath);
    return e;
}

TEST(WriteSignals, AReportPastTheFileSizeLimitFailsWithAMessage) {
    test::WorkAndBackup ex;
    const std::string report = ex.root / "report.csv";
    const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const Ended e = runQuillfen({"--csv", report, ex.left, ex.right}, devnull, [] {
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    ::close(devnull);
    ASSERT_FALSE(e.signalled) << "killed by signal " << e.code;
    EXPECT_EQ(e.code, 2);
    EXPECT_NE(e.err.find("File too large"), std::string::npos) << e.err;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(ex.root.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Backup", "Work"})) << "no half-written report";
}

TEST(WriteSignals, AReportIntoAClosedPipeFailsWithAMessage) {
    test::WorkAndBackup ex;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]); // the reader is gone, as after `| head -c0`
    const Ended e = runQuillfen({"--csv", "-", ex.left, ex.right}, fds[1], [] {});
    ::close(fds[1]);
    ASSERT_FALSE(e.signalled) << "killed by signal " << e.code;
    EXPECT_EQ(e.code, 2);
    EXPECT_FALSE(e.err.empty());
}

} // namespace
} // namespace quillfen
