// A CUPS scheduler of the test's own: its configuration, spool and socket in a temporary
// directory, two queues that print to files there, one whose PPD says it prints colour
// and one that says it does not. CUPS_SERVER points at it for the life of the object.
#pragma once

#include "support/temp_dir.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace quillfen::test {

class PrivateCups {
public:
    static constexpr const char* kColorQueue = "quillfen-color";
    static constexpr const char* kMonoQueue = "quillfen-mono";

    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Empty when the scheduler runs with both queues; else why it does not.
    const std::string& failure() const { return failure_; }
    // The file a queue prints to.
    std::string output(const std::string& queue) const;
    // The titles of the jobs the scheduler has kept, as its job files hold them.
    std::vector<std::string> jobTitles() const;
    // Waits until the scheduler has finished every job; false after `seconds`.
    bool waitIdle(int seconds) const;
    // Runs one of CUPS's administration commands against this scheduler.
    bool admin(const std::vector<std::string>& args) const;
    // Ends the scheduler; the socket goes with it.
    void stop();

private:
    TempDir dir_;
    std::string socket_;
    pid_t pid_ = -1;
    std::string failure_;
};

} // namespace quillfen::test
