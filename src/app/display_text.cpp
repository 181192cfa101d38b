#include "app/display_text.h"

namespace quillfen {

namespace {

constexpr char16_t kControlPictures = 0x2400;
constexpr char16_t kDeletePicture = 0x2421;

bool hasNoPicture(char16_t c) {
    return (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString visibleText(std::string_view bytes) {
    QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    for (QChar& ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x20)
            ch = QChar(char16_t(kControlPictures + c));
        else if (c == 0x7F)
            ch = QChar(kDeletePicture);
        else if (hasNoPicture(c))
            ch = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace quillfen
