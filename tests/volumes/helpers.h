// Starting the volume tests' other processes (see helpers.cpp), and the names and contents
// the race test and its saver agree on.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace quillfen::volumes {

// This executable, started as the helper `mode` with these variables added to the
// environment; its output goes to `log`.
pid_t startHelper(const std::string& mode, const std::vector<std::string>& variables,
                  const std::string& log);
// Its exit status, or 128 + the signal that ended it.
int waitHelper(pid_t pid);

// The operation the crash-consistency test traces, run in this (traced) process.
int crashOperationMain(const std::string& operation);

std::string targetName(int i); // "f01234"
std::string savedContent(int i);

} // namespace quillfen::volumes
