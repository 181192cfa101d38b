// Where the settings tests keep the user's and the machine-wide configuration.
#pragma once

#include <string>

namespace quillfen::test {

std::string configHome();      // XDG_CONFIG_HOME, made by the first write
std::string systemConfigDir(); // the machine-wide settings directory

} // namespace quillfen::test
