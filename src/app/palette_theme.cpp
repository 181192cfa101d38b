/*
 * Compares the palette's text and base lightness strictly, so a tie counts as Light.
 */
#include "app/palette_theme.h"

#include <QPalette>

namespace quillfen {

Theme paletteTheme(const QPalette& palette) {
    return palette.color(QPalette::Text).lightness() > palette.color(QPalette::Base).lightness()
               ? Theme::Dark
               : Theme::Light;
}

} // namespace quillfen
