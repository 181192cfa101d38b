// The user's language: Quillfen's catalogue and Qt's own for the language the desktop asks
// for, and the catalogue handed to the logic's texts.
#pragma once

#include <QCoreApplication>
#include <QString>

class QLocale;

namespace quillfen {

// A text of the windows in the user's language (lupdate reads it as translate()).
inline QString qtr(const char* context, const char* source) {
    return QCoreApplication::translate(context, source);
}

// Installs the translators for the first of the locale's UI languages that Quillfen knows
// (English needs none: the texts are written in it) and Qt's own for the same language, and
// lets the logic's texts follow them. Returns the language found, or an empty text.
QString installTranslations(QCoreApplication& app, const QLocale& locale);

} // namespace quillfen
