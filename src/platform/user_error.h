// An error whose text is meant for the user; the windows show it in the "Error" box.
#pragma once

#include <stdexcept>
#include <string>

namespace quillfen {

class UserError : public std::runtime_error {
public:
    explicit UserError(const std::string& text) : std::runtime_error(text) {}
};

} // namespace quillfen
