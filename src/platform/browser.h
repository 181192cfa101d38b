// Showing a local HTML file in the desktop's browser (the help file).
#pragma once

#include <string>

namespace quillfen {

// False, with the desktop's reason, when no browser could be started for it.
bool openInBrowser(const std::string& path, std::string& reason);

} // namespace quillfen
