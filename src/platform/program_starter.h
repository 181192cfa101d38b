// Starting one of the user's programs: found on PATH, started without a shell with its
// arguments exactly as given, left running on its own.
#pragma once

#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace quillfen {

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;

    // The executable a command name stands for: a name with a "/" as it is, any other the
    // first match on PATH; nothing when there is none.
    virtual std::optional<std::string> find(const std::string& name) = 0;

    // Starts `argv[0]` (a name without "/" found on PATH, as a shell finds it) with `argv`,
    // with every signal at its default disposition, and does not wait for it to end; the
    // reason when it cannot be started (EACCES for a file that is not executable).
    virtual std::error_code start(const std::vector<std::string>& argv) = 0;
};

ProgramStarter& systemProgramStarter();

} // namespace quillfen
