// The user's number, date and time formats, read once from the system locale, with what
// else the formatting needs of the system: the time zone and the CPUs it may work on.
#pragma once

#include "platform/time_zone.h"

#include <string>

namespace quillfen {

// What the locale gives, as Qt reports it (UTF-8 texts).
struct LocaleFormats {
    std::string groupSeparator;    // the thousands separator
    std::string shortDateFormat;   // Qt pattern, for example "M/d/yy"
    std::string shortTimeFormat;   // Qt pattern, for example "h:mm AP"
    bool measuresInInches = false; // US paper (Letter) rather than A4
    TimeZone timeZone{};           // the zone in force (TZ) when the formats were read
    unsigned usableCpus = 1;       // the CPUs this process may run on
};

class LocaleSource {
public:
    virtual ~LocaleSource() = default;
    virtual LocaleFormats formats() = 0;
};

// QLocale::system(): follows LC_ALL, LC_NUMERIC and LC_TIME, needs no generated locale;
// the time zone of TZ (systemTimeZone) and the process's CPU affinity.
LocaleSource& systemLocaleSource();

} // namespace quillfen
