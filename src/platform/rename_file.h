// Renaming one file without ever replacing an existing file of the new name.
#pragma once

#include <string>
#include <system_error>

namespace quillfen {

class FileRenamer {
public:
    virtual ~FileRenamer() = default;
    // Fails with EEXIST when `to` exists; a link is renamed itself, not its target.
    virtual std::error_code rename(const std::string& from, const std::string& to) = 0;
};

FileRenamer& systemFileRenamer();

} // namespace quillfen
