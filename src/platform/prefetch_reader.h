// The first comparison of `quillfen LEFT RIGHT` reads its directories while the window
// system starts: a directory reader that reads the given directories at once, in the
// background, and serves each listing once, to the first request for it. Later requests
// read the directory afresh.
#pragma once

#include "platform/directory_reader.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quillfen {

class PrefetchingReader final : public DirectoryReader {
public:
    PrefetchingReader(DirectoryReader& inner, const std::vector<std::string>& directories);
    ~PrefetchingReader() override;

    std::error_code list(const std::string& directory,
                         const std::function<bool(std::string_view)>& wanted,
                         const std::function<void(const DirectoryEntry&)>& found) override;
    std::error_code identify(const std::string& directory, FileIdentity& out) override;
    std::error_code listIdentified(const std::string& directory,
                                   const std::function<bool(std::string_view)>& wanted,
                                   const std::function<void(const DirectoryEntry&)>& found,
                                   std::optional<FileIdentity>& read) override;
    bool readNamed(const std::string& directory, const FileIdentity& listed,
                   const std::vector<std::string>& names,
                   const std::function<void(const DirectoryEntry&)>& found,
                   FileIdentity& now) override;

private:
    struct Pending;
    DirectoryReader& inner_;
    std::vector<std::unique_ptr<Pending>> pending_;
    // The two sides of a comparison are listed from two threads at once.
    std::mutex claiming_;
};

} // namespace quillfen
