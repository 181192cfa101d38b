// The command line without a window: compare two directories and write the CSV report or
// the printed listing as PDF, or synchronise them.
#pragma once

#include "compare/filter.h"
#include "compare/tolerance.h"

#include <optional>
#include <string>
#include <vector>

namespace quillfen {

struct CommandLine {
    enum class Mode { Window, Csv, Pdf, Sync, Help, Version } mode = Mode::Window;
    std::string csvFile; // "-" for standard output
    std::string pdfFile; // "-" for standard output
    bool mono = false;   // --mono: differences underlined, not coloured
    int syncItem = 0;    // --sync: TfrmSynch's item (missing and newer, missing, newer)
    bool dryRun = false; // --dry-run: the plan on standard output, nothing changed
    // --contents: pairs of equal size compared byte for byte before the report.
    bool contents = false;
    std::string fileSpec = "*.*";
    DisplayFilter filter = DisplayFilter::AllFiles;
    std::string exclusions; // --exclude: none when empty
    TimeTolerance tolerance = TimeTolerance::Exact;
    std::vector<std::string> directories; // none, LEFT alone, or LEFT and RIGHT
};

// Nothing, with `error` set, when the arguments make no sense.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);

// Exit status: 0 nothing differs, 1 some row differs, 2 trouble (message on stderr).
int runCsvCommand(const CommandLine& cl);
// --help and --version: the text on standard output, 2 when it cannot be written.
int runInfoCommand(const CommandLine& cl);
int runPdfCommand(const CommandLine& cl); // in pdf_command.cpp
// Exit status: 0 everything planned was done, 1 some file was refused, failed or left as a
// conflict, 2 trouble (sync_command.cpp).
int runSyncCommand(const CommandLine& cl);

struct Workspace;
// Compares LEFT and RIGHT as the window would; false when the comparison failed, its
// messages already on standard error.
bool compareForReport(const CommandLine& cl, Workspace& ws);
// A message of the command line on standard error, on one line.
void reportError(const std::string& text);

std::string helpText();
std::string versionText();

} // namespace quillfen
