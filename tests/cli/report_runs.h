// The real program run for a report as a user in New York runs it, and the rows of its CSV.
#pragma once

#include "support/run_program.h"

#include <string>
#include <vector>

namespace quillfen::test {

inline ProgramRun quillfen(const std::vector<std::string>& args) {
    return runProgram(
        QUILLFEN_BINARY, args,
        {"LANG=en_US.UTF-8", "LC_ALL=en_US.UTF-8", "TZ=America/New_York", "PATH=/usr/bin:/bin"});
}

// The report's rows, without the heading, the date and the totals.
inline std::vector<std::string> rowLines(const std::string& csv) {
    std::vector<std::string> lines;
    std::size_t start = csv.find("\r\n\r\n") + 4;
    const std::size_t end = csv.find("\r\n\r\n", start);
    while (start < end) {
        const std::size_t eol = csv.find("\r\n", start);
        lines.push_back(csv.substr(start, eol - start));
        start = eol + 2;
    }
    return lines;
}

} // namespace quillfen::test
