#include "platform/program_starter.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillfen {

namespace {

// stat follows links, so a link to a program counts. access alone would also accept a directory
// that may be searched, hence the test for a regular file.
bool isExecutableFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The file a shell would run for `name`: a name with a "/" as it is, else the first
// executable regular file of that name on PATH; EACCES when there are only files that may
// not be run, as a shell says.
std::error_code locate(const std::string& name, std::string& out) {
    if (name.find('/') != std::string::npos) {
        out = name;
        return {};
    }
    const char* path = std::getenv("PATH");
    const std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    bool refused = false;
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t colon = dirs.find(':', start);
        if (colon == std::string::npos)
            colon = dirs.size();
        const std::string dir = dirs.substr(start, colon - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (isExecutableFile(candidate)) {
            out = candidate;
            return {};
        }
        struct stat st;
        refused = refused || (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode));
        start = colon + 1;
    }
    return std::make_error_code(refused ? std::errc::permission_denied
                                        : std::errc::no_such_file_or_directory);
}

class PosixProgramStarter final : public ProgramStarter {
public:
    std::optional<std::string> find(const std::string& name) override {
        if (name.empty())
            return std::nullopt;
        if (name.find('/') != std::string::npos)
            return isExecutableFile(name) ? std::optional(name) : std::nullopt;
        const char* path = std::getenv("PATH");
        const std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
        // With `<=` an empty last element is still seen: "/bin:" has size 5, the second round
        // starts at 5 and yields "", which stands for the current directory.
        for (std::size_t start = 0; start <= dirs.size();) {
            std::size_t colon = dirs.find(':', start);
            if (colon == std::string::npos)
                colon = dirs.size();
            const std::string dir = dirs.substr(start, colon - start);
            const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
            if (isExecutableFile(candidate))
                return candidate;
            start = colon + 1;
        }
        return std::nullopt;
    }

    // Forked twice, so that the program is no child of ours to wait for; exec's failure
    // comes back through a pipe that a successful exec closes.
    std::error_code start(const std::vector<std::string>& argv) override {
        if (argv.empty() || argv[0].empty())
            return std::make_error_code(std::errc::no_such_file_or_directory);
        // Looked up here, not in the child: between fork and exec only the simplest calls
        // are safe in a program with threads.
        std::string file;
        if (const std::error_code e = locate(argv[0], file))
            return e;
        std::vector<char*> args{const_cast<char*>(file.c_str())};
        for (std::size_t i = 1; i < argv.size(); ++i)
            args.push_back(const_cast<char*>(argv[i].c_str()));
        args.push_back(nullptr);
        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0)
            return {errno, std::system_category()};
        const pid_t child = ::fork();
        if (child < 0) {
            const int e = errno;
            ::close(report[0]);
            ::close(report[1]);
            return {e, std::system_category()};
        }
        if (child == 0) {
            const pid_t program = ::fork();
            if (program == 0) {
                ::setsid();
                sigset_t none;
                sigemptyset(&none);
                ::sigprocmask(SIG_SETMASK, &none, nullptr);
                // We ignore SIGPIPE and SIGXFSZ for our own writes; exec would hand the
                // ignoring on, and the tool would not stop as programs do.
                for (int sig = 1; sig < NSIG; ++sig)
                    ::signal(sig, SIG_DFL);
                const int devnull = ::open("/dev/null", O_RDONLY);
                if (devnull >= 0 && devnull != 0) {
                    ::dup2(devnull, 0);
                    ::close(devnull);
                }
                ::execv(args[0], args.data());
            }
            if (program > 0)
                ::_exit(0);
            const int e = errno; // of the exec, or of the second fork
            [[maybe_unused]] const ssize_t n = ::write(report[1], &e, sizeof e);
            ::_exit(127);
        }
        ::close(report[1]);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        int e = 0;
        ssize_t n;
        while ((n = ::read(report[0], &e, sizeof e)) < 0 && errno == EINTR) {
        }
        ::close(report[0]);
        return n == ssize_t(sizeof e) ? std::error_code(e, std::system_category())
                                      : std::error_code();
    }
};

} // namespace

ProgramStarter& systemProgramStarter() {
    static PosixProgramStarter starter;
    return starter;
}

} // namespace quillfen
