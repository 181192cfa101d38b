// The user's number, date and time formats, read once from the system locale.
#pragma once

#include <string>

namespace quillfen {

// What the locale gives, as Qt reports it (UTF-8 texts).
struct LocaleFormats {
    std::string groupSeparator;    // the thousands separator
    std::string shortDateFormat;   // Qt pattern, for example "M/d/yy"
    std::string shortTimeFormat;   // Qt pattern, for example "h:mm AP"
    bool measuresInInches = false; // US paper (Letter) rather than A4
};

class LocaleSource {
public:
    virtual ~LocaleSource() = default;
    virtual LocaleFormats formats() = 0;
};

// QLocale::system(): follows LC_ALL, LC_NUMERIC and LC_TIME, needs no generated locale.
LocaleSource& systemLocaleSource();

} // namespace quillfen
