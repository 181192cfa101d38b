/*
 * A modal question with three radio buttons, whose answer is a pair: whether OK was pressed and
 * which item is checked. execute() clears the previous answer through FormActivate(), runs the
 * dialog, and reads both values once exec() returns. The same dialog can be run again, so the
 * checked button carries over between calls while okPressed does not.
 */
#include "app/synch_form.h"

#include "app/translations.h"
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillfen {

namespace {

constexpr const char* kItemTexts[] = {QT_TRANSLATE_NOOP("Dialogs", "Missing and newer files"),
                                      QT_TRANSLATE_NOOP("Dialogs", "Missing files only"),
                                      QT_TRANSLATE_NOOP("Dialogs", "Newer files only ")};

} // namespace

TfrmSynch::TfrmSynch(QWidget* owner)
    : CommandDialog(owner, "frmSynch", QT_TRANSLATE_NOOP("Dialogs", "Synchronize Directories")) {
    Label1 = new QLabel(qtr("Dialogs", "This operation will copy files in both directions."), this);
    Label1->setObjectName("Label1");
    grpFiles = new QGroupBox(qtr("Dialogs", " Files to Copy "), this);
    grpFiles->setObjectName("grpFiles");
    items_ = new QButtonGroup(this);
    auto* itemBox = new QVBoxLayout(grpFiles);
    itemBox->setContentsMargins(12, 8, 12, 8);
    for (int i = 0; i < int(grpFilesItems.size()); ++i) {
        auto* item = new QRadioButton(qtr("Dialogs", kItemTexts[i]), grpFiles);
        item->setObjectName(QString("grpFilesItem%1").arg(i));
        // The button's id is its index in grpFilesItems, so that itemIndex() can read the choice
        // straight from checkedId().
        items_->addButton(item, i);
        itemBox->addWidget(item);
        grpFilesItems[std::size_t(i)] = item;
    }
    grpFilesItems[0]->setChecked(true);

    QHBoxLayout* buttons = makeButtons(QT_TRANSLATE_NOOP("Dialogs", "OK"),
                                       QT_TRANSLATE_NOOP("Dialogs", "Cancel"), EnterKey::Neither);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(16, 14, 16, 12);
    box->setSpacing(10);
    box->addWidget(Label1);
    box->addWidget(grpFiles);
    box->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo({300, 0}));
}

int TfrmSynch::itemIndex() const {
    // checkedId() is -1 when no button is checked; the result is then 0, so it can always index
    // grpFilesItems.
    return std::max(0, items_->checkedId());
}

SynchChoice TfrmSynch::execute() {
    FormActivate();
    exec();
    return {okPressed, itemIndex()};
}

void TfrmSynch::FormActivate() {
    // Without this, a Cancel after an earlier OK would still report OK.
    okPressed = false;
    grpFilesItems[std::size_t(itemIndex())]->setFocus();
}

void TfrmSynch::cmdOKClick() {
    okPressed = true;
    accept();
}

void TfrmSynch::cmdCancelClick() {
    reject();
}

} // namespace quillfen
