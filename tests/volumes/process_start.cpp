// Before anything else runs: a helper process does its one job and ends; the tests get a
// desktop of their own (HOME and the XDG directories in a temporary directory), so that the
// home trash they fill is theirs. Both in one unit, so that their order is certain.
#include "engine_calls.h"
#include "helpers.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillfen::volumes {

namespace {

struct ProcessStart {
    ProcessStart() {
        if (const char* mode = std::getenv(kHelperVariable))
            ::_exit(helperMain(mode));
        desktop = std::make_unique<test::TempDir>();
        const std::string& r = desktop->path();
        for (const char* d :
             {"/home", "/home/data", "/home/config", "/home/cache", "/home/state", "/runtime"})
            ::mkdir((r + d).c_str(), 0700);
        ::setenv("HOME", (r + "/home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (r + "/home/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (r + "/home/config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (r + "/home/cache").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (r + "/home/state").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (r + "/runtime").c_str(), 1);
        ::setenv("GIO_USE_VFS", "local", 1);
    }
    std::unique_ptr<test::TempDir> desktop;
};

const ProcessStart kStart;

} // namespace

pid_t startHelper(const std::string& mode, const std::vector<std::string>& variables,
                  const std::string& log) {
    // Everything the child needs is made before the fork: the engine's threads may hold
    // the allocator's lock at that instant.
    std::vector<std::string> environment{std::string(kHelperVariable) + "=" + mode};
    environment.insert(environment.end(), variables.begin(), variables.end());
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char name[] = "quillfen-volumes-helper";
    char* const argv[] = {name, nullptr};
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        ::execve("/proc/self/exe", argv, envp.data());
        ::_exit(127);
    }
    if (out >= 0)
        ::close(out);
    return pid;
}

int waitHelper(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace quillfen::volumes
