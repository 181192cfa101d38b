#include "app/display_text.h"

namespace quillfen {

namespace {

constexpr char16_t kControlPictures = 0x2400;
constexpr char16_t kDeletePicture = 0x2421;

} // namespace

QString visibleText(std::string_view bytes) {
    QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    for (QChar& ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x20)
            ch = QChar(char16_t(kControlPictures + c));
        else if (c == 0x7F)
            ch = QChar(kDeletePicture);
        else if (c >= 0x80 && c < 0xA0)
            ch = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace quillfen
