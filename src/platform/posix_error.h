// The error of the last failed system call, as the POSIX services and readers return it.
#pragma once

#include <cerrno>
#include <system_error>

namespace quillfen::posix {

inline std::error_code lastError() {
    return {errno, std::generic_category()};
}

} // namespace quillfen::posix
