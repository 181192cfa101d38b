#include "platform/rename_file.h"

#include "platform/posix_rename.h"

namespace quillfen {

namespace {

class PosixFileRenamer final : public FileRenamer {
public:
    std::error_code rename(const std::string& from, const std::string& to) override {
        const int err = posix::renameNoReplace(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str());
        return err == 0 ? std::error_code() : std::error_code(err, std::generic_category());
    }
};

} // namespace

FileRenamer& systemFileRenamer() {
    static PosixFileRenamer renamer;
    return renamer;
}

} // namespace quillfen
