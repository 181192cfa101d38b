#include "app/translations.h"

#include "platform/ui_text.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quillfen {

namespace {

// Qt reads the layout direction from this entry of the installed catalogues: "RTL" in a
// right-to-left language.
[[maybe_unused]] constexpr const char* kLayoutDirection =
    QT_TRANSLATE_NOOP("QGuiApplication", "QT_LAYOUT_DIRECTION");

std::string translated(const char* context, const char* source) {
    return QCoreApplication::translate(context, source).toStdString();
}

} // namespace

QString installTranslations(QCoreApplication& app, const QLocale& locale) {
    auto* own = new QTranslator(&app);
    // Built into the program (qt_add_translations), so that it cannot go missing.
    if (!own->load(locale, QStringLiteral("quillfen"), QStringLiteral("_"),
                   QStringLiteral(":/i18n"))) {
        delete own;
        return {};
    }
    // Qt's own first: the standard buttons, the file and colour dialogs, shortcut names.
    auto* qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
    else
        delete qt;
    app.installTranslator(own);
    setTextCatalogue(&translated);
    return own->language();
}

} // namespace quillfen
