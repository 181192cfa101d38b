#include "app/focus_wheel.h"

#include <QComboBox>
#include <QEvent>

namespace quillfen {

namespace {

// Passes an unfocused box's wheel on to its parents, which scroll nothing here.
class WheelNeedsFocus final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || static_cast<QWidget*>(watched)->hasFocus())
            return false;
        event->ignore();
        return true;
    }
};

} // namespace

void wheelOnlyWithFocus(QComboBox* box) {
    box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(new WheelNeedsFocus(box));
}

} // namespace quillfen
