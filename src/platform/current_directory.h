// The process's current directory: where relative directories on the command line start,
// and which volume the lists open on.
#pragma once

#include <string>
#include <system_error>

namespace quillfen {

// Its path (bytes), or the error that stops reading it (removed since, or an ancestor no
// longer searchable).
std::error_code currentDirectory(std::string& path);

// Its path, or "/" when it cannot be read.
std::string currentDirectoryOrRoot();

} // namespace quillfen
