#include "app/synch_form.h"

#include "app/dialog_placement.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillfen {

namespace {

constexpr const char* kItemTexts[] = {"Missing and newer files", "Missing files only",
                                      "Newer files only "};

QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFixedSize(75, 25);
    // Neither button answers Enter by itself.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

TfrmSynch::TfrmSynch(QWidget* owner) : QDialog(owner) {
    setObjectName("frmSynch");
    setWindowTitle("Synchronize Directories");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    takeOwnersFont(this, owner);

    Label1 = new QLabel("This operation will copy files in both directions.", this);
    Label1->setObjectName("Label1");
    grpFiles = new QGroupBox(" Files to Copy ", this);
    grpFiles->setObjectName("grpFiles");
    items_ = new QButtonGroup(this);
    auto* itemBox = new QVBoxLayout(grpFiles);
    itemBox->setContentsMargins(12, 8, 12, 8);
    for (int i = 0; i < int(grpFilesItems.size()); ++i) {
        auto* item = new QRadioButton(kItemTexts[i], grpFiles);
        item->setObjectName(QString("grpFilesItem%1").arg(i));
        items_->addButton(item, i);
        itemBox->addWidget(item);
        grpFilesItems[std::size_t(i)] = item;
    }
    grpFilesItems[0]->setChecked(true);

    cmdOK = button("cmdOK", "OK", this);
    cmdCancel = button("cmdCancel", "Cancel", this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancelClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addSpacing(8);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(16, 14, 16, 12);
    box->setSpacing(10);
    box->addWidget(Label1);
    box->addWidget(grpFiles);
    box->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo({300, 0}));
}

int TfrmSynch::itemIndex() const {
    return std::max(0, items_->checkedId());
}

SynchChoice TfrmSynch::execute() {
    FormActivate();
    exec();
    return {okPressed, itemIndex()};
}

void TfrmSynch::FormActivate() {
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

void TfrmSynch::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnScreen(this);
}

} // namespace quillfen
