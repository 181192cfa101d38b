// Quillfen: the window, or the command line when asked for a report.
#include "app/command_line.h"
#include "app/startup.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace quillfen;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto cl = parseCommandLine(args, error);
    if (!cl) {
        std::cerr << "quillfen: " << error << " (see quillfen --help)\n";
        return 2;
    }
    switch (cl->mode) {
    case CommandLine::Mode::Help:
        std::cout << helpText();
        return 0;
    case CommandLine::Mode::Version:
        std::cout << versionText();
        return 0;
    case CommandLine::Mode::Csv:
        return runCsvCommand(*cl);
    case CommandLine::Mode::Window:
        break;
    }
    // Qt takes its own options (-platform, -display) out of argv; ours are parsed above.
    int qtArgc = 1;
    return runWindow(qtArgc, argv, cl->directories);
}
