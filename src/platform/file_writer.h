// Writing a whole file so that a failure leaves any existing file of that name intact:
// a temporary file beside it, renamed into place once complete.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace quillfen {

std::error_code writeFileReplacing(const std::string& path, std::string_view bytes);

// Standard output, every write checked.
std::error_code writeStandardOutput(std::string_view bytes);

} // namespace quillfen
