// Where the program keeps what it remembers between runs (Synchronize's state of each pair
// of directories): small files in the user's state directory, $XDG_STATE_HOME/quillfen
// (~/.local/state/quillfen when it is not set).
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace quillfen {

class StateStore {
public:
    virtual ~StateStore() = default;
    // The whole file; std::errc::no_such_file_or_directory when there is none.
    virtual std::error_code read(const std::string& name, std::string& bytes) = 0;
    // Written like a report: a temporary file beside it, flushed, renamed over it; the
    // directory is made first where it is missing.
    virtual std::error_code write(const std::string& name, std::string_view bytes) = 0;
    // Gone already is no error.
    virtual std::error_code remove(const std::string& name) = 0;
    // The file's path, as messages name it.
    virtual std::string pathOf(const std::string& name) const = 0;
};

// The user's state directory, looked up anew at each call.
StateStore& userStateStore();

} // namespace quillfen
