// Work done in a forked child, so that what it changes (limits, mounts, its user) never
// reaches the test process itself.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

namespace quillfen::test {

// Runs `body` in a forked child and returns what it returned: empty for success, else
// what went wrong. A text starting with "SKIP:" means the fault could not be set up.
std::string inChild(const std::function<std::string()>& body);

// The unprivileged user ("nobody") that stands for another user of the machine.
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;

// In the child: become that user, without supplementary groups, so that permission bits
// stop the process (they do not stop root). Not root: the process already is a user
// whom the bits stop; nothing is changed. Empty when done, else why not.
std::string becomeOtherUser();

} // namespace quillfen::test
