/*
 * Turns byte strings into QString for the widgets; every function ends in shown, which passes the
 * view's length explicitly because a string_view need not be null-terminated.
 */
#include "app/display_text.h"

#include "compare/visible_text.h"

#include <QGuiApplication>

namespace quillfen {

QString shown(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString shownPath(std::string_view path) {
    if (QGuiApplication::layoutDirection() != Qt::RightToLeft)
        return shown(path);
    return QChar(0x2066) + shown(path) + QChar(0x2069); // LEFT-TO-RIGHT ISOLATE ... POP
}

QString visibleText(std::string_view bytes) {
    return shown(visibleUtf8(bytes));
}

} // namespace quillfen
