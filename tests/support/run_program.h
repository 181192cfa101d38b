// Running a program as a user runs it from a shell: arguments, a pinned environment, a
// working directory; its exit status and what it wrote.
#pragma once

#include <string>
#include <vector>

namespace quillfen::test {

struct ProgramRun {
    int status = -1; // the exit status, or 128 + the signal that ended it
    std::string out, err;
};

// `env` is the whole environment but for the sanitizers' options, which pass through.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env, const std::string& cwd = "/");

} // namespace quillfen::test
