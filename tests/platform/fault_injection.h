// Faults that stop writes even for root: a size limit or a small private tmpfs, each in
// a forked child so that the test process itself is never limited.
#pragma once

#include "support/child_process.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quillfen::test {

// In the child: writes past `bytes` fail with EFBIG (SIGXFSZ ignored).
bool limitFileSize(std::uint64_t bytes);

// In the child: a private mount namespace with a tmpfs of this size mounted on `dir`.
std::string mountSmallTmpfs(const std::string& dir, const std::string& options);

// In the child: `dir` bind-mounted on `onto` in a private mount namespace.
std::string bindMount(const std::string& dir, const std::string& onto);

std::string readAll(const std::string& path);
// The names in a directory, sorted, without "." and "..".
std::vector<std::string> namesIn(const std::string& dir);

} // namespace quillfen::test
