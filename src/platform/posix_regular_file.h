// Opening a file that must be a regular file, and reading a small one whole. Non-blocking,
// so that a FIFO put in the file's place cannot hang the open.
#pragma once

#include "platform/posix_descriptor.h"

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <system_error>

namespace quillfen::posix {

// `fd` open for reading and `st` its facts; is_a_directory or invalid_argument for what is
// not a regular file.
std::error_code openRegularFile(const std::string& path, Fd& fd, struct stat& st);

// The whole file into `bytes`; file_too_large past `limit` bytes.
std::error_code readSmallRegularFile(const std::string& path, std::size_t limit,
                                     std::string& bytes);

} // namespace quillfen::posix
