/*
 * Converts byte views to QString by explicit length, so they need no terminating null.
 */
#include "app/display_text.h"

#include "compare/visible_text.h"

namespace quillfen {

QString shown(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString visibleText(std::string_view bytes) {
    return shown(visibleUtf8(bytes));
}

} // namespace quillfen
