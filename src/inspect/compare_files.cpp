/*
 * Turns the current row into an argument list for a diff tool and starts it. The command text is
 * split into words first and the paths are put into the finished words afterwards, so a blank or a
 * quote in a path cannot break an argument apart. A command without words falls back to the first
 * known tool that the starter finds. A bad quote, a missing tool and a failed start each end in a
 * message, and nothing is started after the first two.
 */
#include "inspect/compare_files.h"

#include "compare/paths.h"
#include "platform/ui_text.h"

namespace quillfen {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

std::string noDiffToolText(const std::string& settingsFile) {
    // The pattern's own %1 %2 are the DiffTool's, written after the settings file's name.
    return fillText(uiText("Inspect", "No program to compare files with was found.\nInstall one of "
                                      "meld, kdiff3, kompare or diffuse, or name yours in the "
                                      "settings file (%1) as a line such as: DiffTool=meld %2 %3"),
                    {settingsFile.empty() ? std::string("Velmora.ini") : settingsFile, "%1", "%2"});
}

std::optional<std::vector<std::string>> splitCommandWords(std::string_view text,
                                                          std::string& error) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        // Blanks at the end of the text stop here instead of adding an empty word.
        if (i == text.size())
            break;
        // Quoted and bare stretches that touch form one word: a'b c'd gives the single word "ab
        // cd", and '' alone gives an empty word.
        std::string word;
        while (i < text.size() && !isBlank(text[i])) {
            const char c = text[i++];
            if (c == '\'') {
                const std::size_t close = text.find('\'', i);
                if (close == std::string_view::npos) {
                    error = "unmatched ' in the command";
                    return std::nullopt;
                }
                word += text.substr(i, close - i);
                i = close + 1;
            } else if (c == '"') {
                for (;;) {
                    if (i == text.size()) {
                        error = "unmatched \" in the command";
                        return std::nullopt;
                    }
                    const char q = text[i++];
                    if (q == '"')
                        break;
                    // As in a shell: within double quotes a backslash quotes only these.
                    if (q == '\\' && i < text.size() &&
                        (text[i] == '"' || text[i] == '\\' || text[i] == '$' || text[i] == '`')) {
                        word += text[i++];
                        continue;
                    }
                    // A backslash before any other character stays in the word, so "a\d" in double
                    // quotes keeps both the backslash and the d.
                    word += q;
                }
            } else if (c == '\\') {
                if (i == text.size()) {
                    error = "a \\ ends the command";
                    return std::nullopt;
                }
                word += text[i++];
            } else {
                word += c;
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<std::string> substitutePaths(const std::vector<std::string>& words,
                                         const std::string& left, const std::string& right) {
    std::vector<std::string> out;
    // Set by %1 or %2 but not by %%, so a command whose only placeholder is %% still gets both
    // paths at its end.
    bool named = false;
    for (const std::string& w : words) {
        std::string arg;
        // One pass over the word: a path's own "%2" is never read as a placeholder.
        for (std::size_t i = 0; i < w.size(); ++i) {
            // A % at the end of a word or before any other character is ordinary text: 50%x stays
            // 50%x.
            if (w[i] == '%' && i + 1 < w.size() &&
                (w[i + 1] == '1' || w[i + 1] == '2' || w[i + 1] == '%')) {
                const char which = w[++i];
                if (which == '%') {
                    arg += '%';
                } else {
                    arg += which == '1' ? left : right;
                    named = true;
                }
            } else {
                arg += w[i];
            }
        }
        out.push_back(std::move(arg));
    }
    // With the paths /a/x and /b/x, the word meld alone becomes meld /a/x /b/x, while meld %2
    // becomes meld /b/x with nothing added.
    if (!named) {
        out.push_back(left);
        out.push_back(right);
    }
    return out;
}

bool compareFilesEnabled(const Workspace& ws) {
    const int row = ws.side(ws.activeSide).currentRow;
    // A negative row is the header. It is ruled out before the casts to an unsigned index.
    if (row < 0 || std::size_t(row) >= ws.comparison.rows.size())
        return false;
    return ws.comparison.hasFile(Side::Left, std::size_t(row)) &&
           ws.comparison.hasFile(Side::Right, std::size_t(row));
}

void compareCurrentFiles(const Workspace& ws, const DiffToolSetting& diffTool,
                         ProgramStarter& starter, Prompter& prompter) {
    // Passing this check also means that the row index below is in range and that both sides have
    // a name to join.
    if (!compareFilesEnabled(ws))
        return;
    const std::size_t row = std::size_t(ws.side(ws.activeSide).currentRow);
    // The listed directories are absolute, so a name that begins with "-" is never read
    // as an option of the tool.
    const std::string left =
        joinPath(ws.side(Side::Left).listedDirectory, ws.comparison.nameAt(Side::Left, row));
    const std::string right =
        joinPath(ws.side(Side::Right).listedDirectory, ws.comparison.nameAt(Side::Right, row));

    std::string error;
    std::optional<std::vector<std::string>> words = splitCommandWords(diffTool.command, error);
    if (!words) {
        prompter.message(
            "Error",
            fillText(
                uiText("Inspect", "Unable to start the DiffTool of the settings file %1\n%2: %3"),
                {diffTool.settingsFile, error, diffTool.command}),
            MessageIcon::Stop);
        return;
    }
    // An empty or all-blank command splits into no words without an error, and that is what
    // selects the known tools.
    if (words->empty()) {
        for (const char* known : kKnownDiffTools)
            if (starter.find(known)) {
                // The bare name holds no placeholder, so substitutePaths adds both paths after it.
                words = std::vector<std::string>{known};
                break;
            }
        if (words->empty()) {
            prompter.message("Warning", noDiffToolText(diffTool.settingsFile),
                             MessageIcon::Warning);
            return;
        }
    }
    // There is at least one word from here on, which words->front() in the message relies on.
    const std::vector<std::string> argv = substitutePaths(*words, left, right);
    if (const std::error_code err = starter.start(argv))
        prompter.message(
            "Error",
            fillText(uiText("Inspect", "Unable to start %1\n%2"), {words->front(), err.message()}),
            MessageIcon::Stop);
}

} // namespace quillfen
