// A desktop of the test's own: HOME and the XDG directories point into a fresh temporary
// directory before any GLib call, so the trash and the default applications are the test's.
#pragma once

#include <string>

namespace quillfen::test {

const std::string& desktopRoot();
std::string dataHome();   // XDG_DATA_HOME
std::string configHome(); // XDG_CONFIG_HOME

} // namespace quillfen::test
