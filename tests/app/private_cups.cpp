/*
 * Runs a CUPS scheduler whose configuration, spool, logs and socket all lie below a temporary
 * directory, with one colour and one monochrome queue that print into files. The constructor
 * writes the configuration, starts the process, waits for its socket and only then adds the
 * queues; where a step fails, it leaves the reason in failure_ and returns. CUPS_SERVER is set for
 * this process, so libcups calls made in it reach this scheduler, and the command line tools get
 * the same address. pid_ goes back to -1 once the process is gone, which stop() relies on.
 */
#include "private_cups.h"

#include "support/run_program.h"
#include "support/work_and_backup.h"

#include <cups/cups.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace quillfen::test {

namespace {

// A PostScript-level description of a printer that takes PDF, as driverless printers do:
// CUPS's own pdftopdf hands it the job, nothing converts its colours.
std::string ppd(bool color) {
    // The colour flag changes the names, ColorDevice and DefaultColorSpace: true gives True and
    // RGB, false gives False and Gray. The rest is shared, so the queues differ in nothing else
    // that matters to a print.
    const std::string model = color ? "Quillfen Test Colour" : "Quillfen Test Mono";
    // The "-" in cupsFilter2 names no filter program, so the PDF goes to the device as it is.
    // Letter is 612 by 792 points, with 18 points kept free on each side.
    return "*PPD-Adobe: \"4.3\"\n"
           "*FormatVersion: \"4.3\"\n"
           "*FileVersion: \"1.0\"\n"
           "*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n"
           "*PCFileName: \"" +
           std::string(color ? "QFCOLOR" : "QFMONO") +
           ".PPD\"\n"
           "*Manufacturer: \"Quillfen\"\n"
           "*Product: \"(" +
           model +
           ")\"\n"
           "*ModelName: \"" +
           model +
           "\"\n"
           "*ShortNickName: \"" +
           model +
           "\"\n"
           "*NickName: \"" +
           model +
           "\"\n"
           "*PSVersion: \"(3010.000) 0\"\n"
           "*LanguageLevel: \"3\"\n"
           "*ColorDevice: " +
           (color ? "True" : "False") +
           "\n"
           "*DefaultColorSpace: " +
           (color ? "RGB" : "Gray") +
           "\n"
           "*FileSystem: False\n"
           "*Throughput: \"1\"\n"
           "*LandscapeOrientation: Plus90\n"
           "*TTRasterizer: Type42\n"
           "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n"
           "*OpenUI *PageSize/Page Size: PickOne\n"
           "*OrderDependency: 10 AnySetup *PageSize\n"
           "*DefaultPageSize: Letter\n"
           "*PageSize Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
           "*CloseUI: *PageSize\n"
           "*OpenUI *PageRegion: PickOne\n"
           "*OrderDependency: 10 AnySetup *PageRegion\n"
           "*DefaultPageRegion: Letter\n"
           "*PageRegion Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
           "*CloseUI: *PageRegion\n"
           "*DefaultImageableArea: Letter\n"
           "*ImageableArea Letter/US Letter: \"18 18 594 774\"\n"
           "*DefaultPaperDimension: Letter\n"
           "*PaperDimension Letter/US Letter: \"612 792\"\n";
}

// The stream closes at the end of the statement, so the file is complete before the scheduler
// reads it.
void write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Connects instead of looking for the socket file, which can exist before anybody listens on it.
bool accepts(const std::string& socketPath) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // At most one byte less than the array is copied into the zeroed address, so the path stays
    // terminated.
    socketPath.copy(addr.sun_path, sizeof addr.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

} // namespace

PrivateCups::PrivateCups() {
    const char* cupsd = "/usr/sbin/cupsd";
    if (::access(cupsd, X_OK) != 0 || ::access("/usr/sbin/lpadmin", X_OK) != 0) {
        failure_ = "no CUPS scheduler here (install cups-daemon and cups-client)";
        return;
    }
    const std::string& d = dir_.path();
    // The scheduler's filters run as another user when it runs as root: they must reach
    // the spool below this directory.
    ::chmod(d.c_str(), 0755);
    // Parents come before children: spool has to exist before spool/tmp.
    for (const char* sub : {"conf", "spool", "spool/tmp", "log", "cache", "state", "out"})
        dir_.dir(sub);
    socket_ = d + "/cups.sock";
    // The socket is the only address listened on, so no port is taken and a scheduler of the
    // system is not disturbed. No operation asks for a password, so lpadmin runs unattended.
    write(d + "/conf/cupsd.conf", "Listen " + socket_ +
                                      "\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                      "DefaultAuthType None\n"
                                      "<Location />\n  Order allow,deny\n  Allow all\n"
                                      "</Location>\n<Policy default>\n  <Limit All>\n"
                                      "    Order deny,allow\n  </Limit>\n</Policy>\n");
    // FileDevice must be on, or CUPS refuses the file: addresses that the queues below print to.
    std::string files = "FileDevice Yes\nServerRoot " + d + "/conf\nRequestRoot " + d +
                        "/spool\nTempDir " + d + "/spool/tmp\nCacheDir " + d + "/cache\nStateDir " +
                        d + "/state\nAccessLog " + d + "/log/access_log\nErrorLog " + d +
                        "/log/error_log\nPageLog " + d +
                        "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n";
    if (::geteuid() != 0) {
        // Without root the scheduler cannot change users: it runs everything as this one.
        if (const passwd* pw = ::getpwuid(::geteuid()))
            files += std::string("User ") + pw->pw_name + "\n";
        if (const group* gr = ::getgrgid(::getegid()))
            files += std::string("Group ") + gr->gr_name + "\nSystemGroup " + gr->gr_name + "\n";
    }
    write(d + "/conf/cups-files.conf", files);
    write(d + "/color.ppd", ppd(true));
    write(d + "/mono.ppd", ppd(false));

    const std::string conf = d + "/conf/cupsd.conf", filesConf = d + "/conf/cups-files.conf";
    // With -f the scheduler stays in the foreground, so pid_ is the scheduler itself and not a
    // parent that exits. The entries point into conf and filesConf, which have to live until the
    // spawn.
    std::vector<char*> argv{const_cast<char*>(cupsd),
                            const_cast<char*>("-f"),
                            const_cast<char*>("-c"),
                            const_cast<char*>(conf.c_str()),
                            const_cast<char*>("-s"),
                            const_cast<char*>(filesConf.c_str()),
                            nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The output is kept in a file so that failure_ can quote it when the scheduler exits early.
    const std::string log = d + "/log/stderr";
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT, 0600);
    // posix_spawn returns the error number itself, so anything but 0 is a failure.
    const int spawned = posix_spawn(&pid_, cupsd, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid_ = -1;
        failure_ = "the CUPS scheduler could not be started";
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!accepts(socket_)) {
        int status = 0;
        // WNOHANG gives 0 while the process runs. Once it gives the pid, the process is reaped and
        // its number may be used again, so pid_ is cleared and stop() leaves it alone.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            failure_ = "the CUPS scheduler stopped at once: " + readFile(log) +
                       readFile(d + "/log/error_log");
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            failure_ = "the CUPS scheduler did not open its socket";
            // Here the process still runs and has to be ended.
            stop();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    // After -p, the -E option enables the queue and lets it accept jobs; without it nothing would
    // be printed.
    for (const auto& [queue, file] :
         {std::pair{kColorQueue, "color"}, std::pair{kMonoQueue, "mono"}})
        if (!admin({"/usr/sbin/lpadmin", "-p", queue, "-E", "-v", "file://" + output(queue), "-P",
                    d + "/" + file + ".ppd"})) {
            failure_ = std::string("lpadmin could not add the queue ") + queue;
            stop();
            return;
        }
}

PrivateCups::~PrivateCups() {
    stop();
}

std::string PrivateCups::output(const std::string& queue) const {
    // The same path the constructor gives to lpadmin. Jobs of one queue share it, so a test
    // deletes it before printing.
    return dir_.path() + "/out/" + queue + ".pdf";
}

std::vector<std::string> PrivateCups::jobTitles() const {
    std::vector<std::string> titles;
    cups_job_t* jobs = nullptr;
    // Asks for the jobs of all users and queues, finished ones included, since callers look after
    // waitIdle(). A count of 0 or less gives an empty list.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < n; ++i)
        titles.emplace_back(jobs[i].title != nullptr ? jobs[i].title : "");
    // The titles were copied into strings above, so the array can go.
    cupsFreeJobs(n, jobs);
    return titles;
}

bool PrivateCups::admin(const std::vector<std::string>& args) const {
    // args holds the program first and its arguments after it, so it must not be empty.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    return runProgram(args[0], rest, {"CUPS_SERVER=" + socket_, "PATH=/usr/bin:/bin"}).status == 0;
}

bool PrivateCups::waitIdle(int seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        const ProgramRun r =
            runProgram("/usr/bin/lpstat", {"-o"}, {"CUPS_SERVER=" + socket_, "PATH=/usr/bin:/bin"});
        // The exit status counts as well as the empty output, so an lpstat that failed without
        // printing is not taken for an idle queue.
        if (r.status == 0 && r.out.empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void PrivateCups::stop() {
    // Makes a second call harmless, such as the destructor's after a stop() in a test. It also
    // keeps -1 away from kill(), which would signal every process this user may signal.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    // Waits until the process has ended, so nothing writes below the directory any more when it is
    // removed.
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

} // namespace quillfen::test
