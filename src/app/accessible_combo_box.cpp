/*
 * Gives combo boxes an accessible interface of their own in place of Qt's. Once the factory is
 * installed, Qt calls it with a class name and an object whenever it needs an interface, and gets
 * back an adapter that reads its answers from the live widget. The adapter keeps no copy of the
 * text or the state, so it has nothing to update when the box changes.
 */
#include "app/accessible_combo_box.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace quillfen {

namespace {

class AccessibleComboBox final : public QAccessibleWidget {
public:
    explicit AccessibleComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            // Unnamed, it is told by what it shows, as Qt tells it.
            return box()->accessibleName().isEmpty() ? shown() : box()->accessibleName();
        case QAccessible::Value:
            return shown();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // The list it drops down, and the line it is typed in when it is editable.
    int childCount() const override { return box()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    // Comparing pointers works because Qt caches one interface per object, so child(i) returns the
    // same pointer on each call. A null or foreign child gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (child != nullptr && this->child(i) == child)
                return i;
        return -1;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        s.editable = box()->isEditable();
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    // Both actions open the list and neither closes it; other action names are ignored.
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction())
            box()->showPopup();
    }

private:
    // The cast holds because the constructor accepts only a QComboBox.
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
    // In an editable box the typed text counts, which need not match an entry of the list.
    QString shown() const {
        return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
    }
};

// Returning nullptr makes Qt go on to its other factories. For a subclass Qt also tries the names
// of its base classes, so a class derived from QComboBox gets here under that name too.
QAccessibleInterface* comboBoxFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QComboBox"))
        return nullptr;
    auto* box = qobject_cast<QComboBox*>(object);
    return box != nullptr ? new AccessibleComboBox(box) : nullptr;
}

} // namespace

void installAccessibleComboBoxes() {
    // The static's initialiser runs once, so a repeated call does not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(comboBoxFactory);
        return true;
    }();
    (void)installed;
}

} // namespace quillfen
