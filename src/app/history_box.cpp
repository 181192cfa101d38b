#include "app/history_box.h"

#include "compare/history.h"

#include <QComboBox>
#include <QLineEdit>

namespace quillfen {

QComboBox* makeHistoryBox(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // An editable box completes inline from its list by default, and its case-blind match
    // would put "*.TXT" back as "*.txt" when editing ends; without a completer it matches
    // exactly.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(int(kHistoryLimit));
    box->setAccessibleName(accessibleName);
    box->lineEdit()->setAccessibleName(accessibleName);
    return box;
}

} // namespace quillfen
