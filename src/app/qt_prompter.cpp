/*
 * Puts messages, yes-or-no questions and the choice of a colour to the user in Qt dialogs. Each
 * call builds its dialog on the stack, runs it modally and returns only once it is closed, so
 * other events may be handled before the caller goes on.
 */
#include "app/qt_prompter.h"

#include "app/grid_painting.h"
#include "app/translations.h"

#include <QColorDialog>
#include <QMessageBox>

namespace quillfen {

namespace {

QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

// The captions the operations give their boxes; they never hold a name, so the caption
// itself is looked up. Texts are translated where they are put together.
[[maybe_unused]] constexpr const char* kCaptions[] = {
    QT_TRANSLATE_NOOP("Prompter", "Error"), QT_TRANSLATE_NOOP("Prompter", "Warning"),
    QT_TRANSLATE_NOOP("Prompter", "Confirm"), QT_TRANSLATE_NOOP("Prompter", "Undo")};

// The caption is the lookup key, so a new one needs an entry in kCaptions to be collected for
// translation.
QString shownCaption(const std::string& text) {
    return qtr("Prompter", text.c_str());
}

} // namespace

void QtPrompter::message(const std::string& caption, const std::string& text, MessageIcon icon) {
    QMessageBox box(iconOf(icon), shownCaption(caption), QString::fromStdString(text),
                    QMessageBox::Ok, owner_);
    // By default Qt guesses the format and could render a file name as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

Answer QtPrompter::ask(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Information, shownCaption(caption), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, owner_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // Enter gives Yes; Esc picks the No button, so a dismissed question counts as No.
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::optional<std::uint32_t> QtPrompter::chooseColor(std::uint32_t initial) {
    QColorDialog dialog(qtColor(initial), owner_);
    dialog.setObjectName("ColorDialog1");
    dialog.setOption(QColorDialog::ShowAlphaChannel, false);
    // An empty result means cancelled, which stays distinct from choosing the initial colour
    // again.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor c = dialog.selectedColor().toRgb();
    return fromRgb(c.red(), c.green(), c.blue());
}

} // namespace quillfen
