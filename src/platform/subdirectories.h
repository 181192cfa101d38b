// The subdirectories of one directory, by their name bytes, for the directory lists.
#pragma once

#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace quillfen {

// A directory opened for listing: its names are read from what was opened, even when the
// path names another directory by the time they are read.
class OpenedSubdirectories {
public:
    virtual ~OpenedSubdirectories() = default;
    // The names of the directories (and links to directories) in it, unsorted. May run on
    // another thread than the opening.
    virtual std::error_code read(std::vector<std::string>& names) = 0;
};

class SubdirectoryReader {
public:
    virtual ~SubdirectoryReader() = default;
    // Opens `directory` for listing; quick, so that a directory that cannot be opened is
    // told at once. nullptr, with `err` set, when it cannot be opened.
    virtual std::unique_ptr<OpenedSubdirectories> open(const std::string& directory,
                                                       std::error_code& err) = 0;
    // Opens and reads in one.
    std::error_code list(const std::string& directory, std::vector<std::string>& names);
};

SubdirectoryReader& systemSubdirectoryReader();

} // namespace quillfen
