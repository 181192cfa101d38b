// Quillfen: the window, or the command line when asked for a report.
#include "app/command_line.h"
#include "app/startup.h"
#include "app/toolkit_options.h"

#include <csignal>
#include <iostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
    using namespace quillfen;
    // A write past the file size limit, or into a closed pipe (--csv - | head), must fail
    // with EFBIG or EPIPE and be reported, not end the program with a half-written file.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
#if defined(__GLIBC__)
    // Every large block (a listing, the rows, the prefetched entries) a mapping of its own,
    // returned to the system when freed. glibc would otherwise raise this threshold at the
    // first such free and keep the later blocks in its heaps, where comparison after
    // comparison leaves them scattered and the peak climbs.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    std::string error;
    const auto split = splitToolkitOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    const auto cl = split ? parseCommandLine(split->program, error) : std::nullopt;
    if (!cl) {
        std::cerr << "quillfen: " << error << " (see quillfen --help)\n";
        return 2;
    }
    switch (cl->mode) {
    case CommandLine::Mode::Help:
    case CommandLine::Mode::Version:
        return runInfoCommand(*cl);
    case CommandLine::Mode::Csv:
        return runCsvCommand(*cl);
    case CommandLine::Mode::Pdf:
        return runPdfCommand(*cl);
    case CommandLine::Mode::Sync:
        return runSyncCommand(*cl);
    case CommandLine::Mode::Window:
        break;
    }
    // Qt sees its own options only: ours are read above, and a directory named like one of
    // Qt's after "--" must stay a directory.
    std::vector<char*> qtArgv{argv[0]};
    for (const std::string& a : split->toolkit)
        qtArgv.push_back(const_cast<char*>(a.c_str()));
    qtArgv.push_back(nullptr);
    int qtArgc = int(qtArgv.size()) - 1;
    return runWindow(qtArgc, qtArgv.data(), cl->directories);
}
