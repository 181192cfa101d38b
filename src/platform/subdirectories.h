// The subdirectories of one directory, by their name bytes, for the directory lists.
#pragma once

#include <string>
#include <system_error>
#include <vector>

namespace quillfen {

class SubdirectoryReader {
public:
    virtual ~SubdirectoryReader() = default;
    // The names of the directories (and links to directories) in `directory`, unsorted.
    virtual std::error_code list(const std::string& directory, std::vector<std::string>& names) = 0;
};

SubdirectoryReader& systemSubdirectoryReader();

} // namespace quillfen
