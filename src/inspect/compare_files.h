// Compare Files: the two files of the active list's current row in the user's diff tool,
// the one the settings name or the first of the usual ones on PATH.
#pragma once

#include "compare/workspace.h"
#include "platform/program_starter.h"
#include "platform/prompter.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

// Looked for in this order when the settings name none.
inline constexpr const char* kKnownDiffTools[] = {"meld", "kdiff3", "kompare", "diffuse"};

inline constexpr const char* kNoDiffToolText =
    "No program to compare files with was found.\n"
    "Install one of meld, kdiff3, kompare or diffuse, or name yours in the settings file "
    "(~/.config/Velmora.ini) as a line such as: DiffTool=meld %1 %2";

// The words of a command text: blanks separate them; '...' keeps its text as it is and
// "..." too, but for \" and \\.
std::vector<std::string> splitCommandWords(std::string_view text);

// The words with each %1 replaced by `left`, each %2 by `right` and %% by %; the two paths
// follow the words when neither is named.
std::vector<std::string> substitutePaths(const std::vector<std::string>& words,
                                         const std::string& left, const std::string& right);

// A row of the active list with files on both sides is current.
bool compareFilesEnabled(const Workspace& ws);

// Starts the diff tool on the current row's two files; every failure is a message.
void compareCurrentFiles(const Workspace& ws, const std::string& diffTool, ProgramStarter& starter,
                         Prompter& prompter);

} // namespace quillfen
