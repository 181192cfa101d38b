// Whether the lists are drawn in a dark scheme: the desktop's palette decides the default
// difference colours.
#pragma once

#include "prefs/settings.h"

class QPalette;

namespace quillfen {

// Dark when the lists' text is lighter than their ground.
Theme paletteTheme(const QPalette& palette);

} // namespace quillfen
