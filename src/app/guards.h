// Restoring the cursor and the window's drawing on every path out of a command.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace quillfen {

class WaitCursor {
public:
    explicit WaitCursor(bool on = true) : on_(on) {
        // Qt stacks override cursors, so nested guards each undo their own push; on_ keeps the
        // destructor from popping one this guard never pushed.
        if (on_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (on_)
            QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool on_;
};

class DrawingSuspended {
public:
    // The state is read before updates go off, so a nested guard on the same widget restores false
    // and leaves drawing suspended for the outer one.
    explicit DrawingSuspended(QWidget* w) : widget_(w), was_(w->updatesEnabled()) {
        widget_->setUpdatesEnabled(false);
    }
    ~DrawingSuspended() { widget_->setUpdatesEnabled(was_); }
    DrawingSuspended(const DrawingSuspended&) = delete;
    DrawingSuspended& operator=(const DrawingSuspended&) = delete;

private:
    QWidget* widget_;
    bool was_;
};

} // namespace quillfen
