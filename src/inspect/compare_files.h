// Compare Files: the two files of the active list's current row in the user's diff tool,
// the one the settings name or the first of the usual ones on PATH.
#pragma once

#include "compare/workspace.h"
#include "platform/program_starter.h"
#include "platform/prompter.h"
#include "prefs/options.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

// Looked for in this order when the settings name none.
inline constexpr const char* kKnownDiffTools[] = {"meld", "kdiff3", "kompare", "diffuse"};

// Shown when the settings name no tool and none of the usual ones is on PATH.
std::string noDiffToolText(const std::string& settingsFile);

// The words of a command text as a shell splits them, without a shell: blanks separate
// them; '...' keeps its text as it is; "..." too, but for \", \\, \$ and \`; a backslash
// outside quotes keeps the next character. Nothing, with `error` set, for an unmatched quote
// or a backslash at the end.
std::optional<std::vector<std::string>> splitCommandWords(std::string_view text,
                                                          std::string& error);

// The words with each %1 replaced by `left`, each %2 by `right` and %% by %; the two paths
// follow the words when neither is named.
std::vector<std::string> substitutePaths(const std::vector<std::string>& words,
                                         const std::string& left, const std::string& right);

// A row of the active list with files on both sides is current.
bool compareFilesEnabled(const Workspace& ws);

// Starts the diff tool on the current row's two files; every failure is a message.
void compareCurrentFiles(const Workspace& ws, const DiffToolSetting& diffTool,
                         ProgramStarter& starter, Prompter& prompter);

} // namespace quillfen
