// Opening a file with the desktop's default application for its content type; a
// directory opens in the file manager.
#pragma once

#include <string>

namespace quillfen {

enum class OpenResult { Opened, NoAssociation, Failed };

class FileOpener {
public:
    virtual ~FileOpener() = default;
    virtual OpenResult open(const std::string& path) = 0;
};

FileOpener& systemFileOpener();

} // namespace quillfen
