/*
 * Keeps named pieces of state as files in one directory, worked out afresh from the environment on
 * each use. A read goes through the size-limited reader of regular files; a write makes the
 * directory first and then hands the bytes to writeFileReplacing. Without a usable home, reads and
 * writes fail as if the file were missing, while a removal succeeds because there is nothing to
 * remove.
 */
#include "platform/state_store.h"

#include "platform/file_writer.h"
#include "platform/posix_descriptor.h"
#include "platform/posix_error.h"
#include "platform/posix_regular_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {

namespace {

using posix::lastError;

// A state file this large is none of ours: it is not read into memory.
constexpr std::size_t kLargestState = std::size_t(1) << 30;

// Empty when there is none: without a home, nothing is remembered rather than kept at "/".
std::string stateDirectory() {
    // A relative value counts as unset, as it would tie the state to the working directory:
    // "state" here with HOME "/home/u" gives "/home/u/.local/state/quillfen".
    if (const char* d = std::getenv("XDG_STATE_HOME"); d != nullptr && d[0] == '/')
        return std::string(d) + "/quillfen";
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return std::string(home) + "/.local/state/quillfen";
    return {};
}

// Each missing directory of the path, private to the user as the XDG base directory rules
// ask.
std::error_code makeDirectories(const std::string& path) {
    // Cuts at each later slash and at the end, so "/a/b" makes "/a" and then "/a/b"; starting at 1
    // skips the empty part before the leading slash.
    for (std::size_t p = 1; p <= path.size(); ++p) {
        if (p != path.size() && path[p] != '/')
            continue;
        const std::string part = path.substr(0, p);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return lastError();
    }
    // mkdir also says EEXIST for a plain file of that name, so the result is checked here; a link
    // to a directory passes.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return lastError();
    return S_ISDIR(st.st_mode) ? std::error_code()
                               : std::make_error_code(std::errc::not_a_directory);
}

class PosixStateStore final : public StateStore {
public:
    std::error_code read(const std::string& name, std::string& bytes) override {
        bytes.clear();
        if (stateDirectory().empty())
            return std::make_error_code(std::errc::no_such_file_or_directory);
        return posix::readSmallRegularFile(pathOf(name), kLargestState, bytes);
    }

    std::error_code write(const std::string& name, std::string_view bytes) override {
        if (stateDirectory().empty())
            return std::make_error_code(std::errc::no_such_file_or_directory);
        if (const std::error_code e = makeDirectories(stateDirectory()))
            return e;
        return writeFileReplacing(pathOf(name), bytes);
    }

    std::error_code remove(const std::string& name) override {
        if (stateDirectory().empty())
            return {};
        // A file already gone counts as removed, so removing twice succeeds.
        if (::unlink(pathOf(name).c_str()) != 0 && errno != ENOENT)
            return lastError();
        return {};
    }

    // Without a directory this is a text for people, not a usable path, which is why the methods
    // above check stateDirectory first.
    std::string pathOf(const std::string& name) const override {
        const std::string dir = stateDirectory();
        return dir.empty() ? "$XDG_STATE_HOME/quillfen/" + name +
                                 " (neither XDG_STATE_HOME nor HOME is set)"
                           : dir + "/" + name;
    }
};

} // namespace

StateStore& userStateStore() {
    static PosixStateStore store;
    return store;
}

} // namespace quillfen
