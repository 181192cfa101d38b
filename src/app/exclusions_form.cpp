/*
 * Builds a small modal dialog around one editable history box, fills that box afresh on each
 * execute, and returns the edited pattern text, or nothing when the dialog is not accepted.
 */
#include "app/exclusions_form.h"

#include "app/display_text.h"
#include "app/history_box.h"
#include "app/translations.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quillfen {

TfrmExclusions::TfrmExclusions(QWidget* owner)
    : CommandDialog(owner, "frmExclusions", QT_TRANSLATE_NOOP("Dialogs", "Exclusions")) {
    setPrompter(nullptr);
    Label1 = new QLabel(
        qtr("Dialogs", "Leave out files matching (wildcards, separated by commas):"), this);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);
    cboExclusions = makeHistoryBox(this, "cboExclusions", qtr("Dialogs", "Exclusions"));
    cboExclusions->setMinimumWidth(360);
    cboExclusions->lineEdit()->setPlaceholderText(qtr("Dialogs", "for example *.o, *.tmp"));
    Label1->setBuddy(cboExclusions);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(14, 12, 14, 12);
    box->setSpacing(4);
    box->addWidget(Label1);
    box->addWidget(cboExclusions);
    box->addSpacing(12);
    box->addLayout(makeButtons(QT_TRANSLATE_NOOP("Dialogs", "OK"),
                               QT_TRANSLATE_NOOP("Dialogs", "Cancel"), EnterKey::OK));
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    box->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<std::string> TfrmExclusions::execute(const std::string& current,
                                                   const std::vector<std::string>& history) {
    // The form can be shown repeatedly, so the entries of the last run go first; otherwise the
    // history would be listed twice.
    cboExclusions->clear();
    for (const std::string& text : history)
        cboExclusions->addItem(shown(text));
    // Must follow the loop: the first item added to an empty box becomes current and puts its own
    // text in the edit line.
    cboExclusions->setEditText(shown(current));
    cboExclusions->lineEdit()->selectAll();
    cboExclusions->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // Accepting a blank line returns an empty string, which differs from the nullopt of a cancel;
    // "  *.o " comes back as "*.o".
    return cboExclusions->currentText().trimmed().toStdString();
}

void TfrmExclusions::cmdOKClick() {
    accept();
}

void TfrmExclusions::cmdCancelClick() {
    reject();
}

} // namespace quillfen
