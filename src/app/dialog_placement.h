// Where the file commands' dialogs appear: centred on the screen, in the main window's font.
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quillfen {

inline void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect s = screen->geometry();
    const QSize frame = window->frameGeometry().size();
    window->move(s.left() + (s.width() - frame.width()) / 2,
                 s.top() + (s.height() - frame.height()) / 2);
}

// A dialog is a window of its own and does not take its owner's font by itself.
inline void takeOwnersFont(QWidget* dialog, const QWidget* owner) {
    if (owner != nullptr)
        dialog->setFont(owner->font());
}

} // namespace quillfen
