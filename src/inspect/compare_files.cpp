#include "inspect/compare_files.h"

#include "compare/paths.h"

namespace quillfen {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

std::vector<std::string> splitCommandWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        if (i == text.size())
            break;
        std::string word;
        while (i < text.size() && !isBlank(text[i])) {
            const char c = text[i++];
            if (c == '\'') {
                while (i < text.size() && text[i] != '\'')
                    word += text[i++];
                ++i;
            } else if (c == '"') {
                while (i < text.size() && text[i] != '"') {
                    if (text[i] == '\\' && i + 1 < text.size() &&
                        (text[i + 1] == '"' || text[i + 1] == '\\'))
                        ++i;
                    word += text[i++];
                }
                ++i;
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
    bool named = false;
    for (const std::string& w : words) {
        std::string arg;
        // One pass over the word: a path's own "%2" is never read as a placeholder.
        for (std::size_t i = 0; i < w.size(); ++i) {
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
    if (!named) {
        out.push_back(left);
        out.push_back(right);
    }
    return out;
}

bool compareFilesEnabled(const Workspace& ws) {
    const int row = ws.side(ws.activeSide).currentRow;
    if (row < 0 || std::size_t(row) >= ws.comparison.rows.size())
        return false;
    return ws.comparison.hasFile(Side::Left, std::size_t(row)) &&
           ws.comparison.hasFile(Side::Right, std::size_t(row));
}

void compareCurrentFiles(const Workspace& ws, const std::string& diffTool, ProgramStarter& starter,
                         Prompter& prompter) {
    if (!compareFilesEnabled(ws))
        return;
    const std::size_t row = std::size_t(ws.side(ws.activeSide).currentRow);
    // The listed directories are absolute, so a name that begins with "-" is never read
    // as an option of the tool.
    const std::string left =
        joinPath(ws.side(Side::Left).listedDirectory, ws.comparison.nameAt(Side::Left, row));
    const std::string right =
        joinPath(ws.side(Side::Right).listedDirectory, ws.comparison.nameAt(Side::Right, row));

    std::vector<std::string> words = splitCommandWords(diffTool);
    if (words.empty()) {
        for (const char* known : kKnownDiffTools)
            if (starter.find(known)) {
                words = {known};
                break;
            }
        if (words.empty()) {
            prompter.message("Warning", kNoDiffToolText, MessageIcon::Warning);
            return;
        }
    }
    std::vector<std::string> argv = substitutePaths(words, left, right);
    const std::optional<std::string> program = starter.find(argv[0]);
    std::error_code err = std::make_error_code(std::errc::no_such_file_or_directory);
    if (program) {
        argv[0] = *program;
        err = starter.start(argv);
    }
    if (err)
        prompter.message("Error", "Unable to start " + words[0] + "\n" + err.message(),
                         MessageIcon::Stop);
}

} // namespace quillfen
