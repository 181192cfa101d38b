/*
 * Fills the locale formats from the system's locale as Qt reports it, along with the time zone and
 * the usable CPUs, afresh on each call.
 */
#include "platform/locale_source.h"

#include "platform/posix_cpus.h"

#include <QLocale>

namespace quillfen {

namespace {

class QtLocaleSource final : public LocaleSource {
public:
    LocaleFormats formats() override {
        const QLocale locale = QLocale::system();
        LocaleFormats f;
        f.groupSeparator = locale.groupSeparator().toStdString();
        f.shortDateFormat = locale.dateFormat(QLocale::ShortFormat).toStdString();
        f.shortTimeFormat = locale.timeFormat(QLocale::ShortFormat).toStdString();
        // Qt reports the UK's imperial system as a separate value, so only the US one sets this.
        f.measuresInInches = locale.measurementSystem() == QLocale::ImperialUSSystem;
        f.timeZone = systemTimeZone();
        f.usableCpus = posix::usableCpus();
        return f;
    }
};

} // namespace

LocaleSource& systemLocaleSource() {
    static QtLocaleSource source;
    return source;
}

} // namespace quillfen
