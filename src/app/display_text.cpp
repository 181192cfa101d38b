#include "app/display_text.h"

#include "compare/visible_text.h"

namespace quillfen {

QString visibleText(std::string_view bytes) {
    const std::string text = visibleUtf8(bytes);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace quillfen
