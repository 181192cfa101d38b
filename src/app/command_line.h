// The command line without a window: compare two directories and write the CSV report.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillfen {

struct CommandLine {
    enum class Mode { Window, Csv, Help, Version } mode = Mode::Window;
    std::string csvFile; // "-" for standard output
    std::string fileSpec = "*.*";
    std::string filter = "All Files";
    std::vector<std::string> directories; // none or two
};

// Nothing, with `error` set, when the arguments make no sense.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);

// Exit status: 0 nothing differs, 1 some row differs, 2 trouble (message on stderr).
int runCsvCommand(const CommandLine& cl);

std::string helpText();
std::string versionText();

} // namespace quillfen
