/*
 * Gives derived dialogs their window setup, button row, message outlet and placement. A derived
 * constructor calls setPrompter() before anything uses prompter(), and makeButtons() to create the
 * two buttons, whose clicks go to the derived class's virtual handlers.
 */
#include "app/command_dialog.h"

#include "app/dialog_placement.h"
#include "app/qt_prompter.h"
#include "app/translations.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace quillfen {

namespace {

// The caption is translated here, so callers pass the untranslated source text.
QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(qtr("Dialogs", caption), parent);
    b->setObjectName(name);
    b->setFixedSize(75, 25);
    return b;
}

} // namespace

CommandDialog::CommandDialog(QWidget* owner, const char* objectName, const char* title)
    : QDialog(owner) {
    setObjectName(objectName);
    setWindowTitle(qtr("Dialogs", title));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    takeOwnersFont(this, owner);
}

CommandDialog::~CommandDialog() = default;

// An auto-default button can answer Enter pressed in another widget, so Cancel gives that up in
// both cases and OK does too for Neither. The returned row has no parent yet; the caller must add
// it to a layout.
QHBoxLayout* CommandDialog::makeButtons(const char* okCaption, const char* cancelCaption,
                                        EnterKey enter) {
    cmdOK = button("cmdOK", okCaption, this);
    cmdCancel = button("cmdCancel", cancelCaption, this);
    cmdCancel->setAutoDefault(false);
    if (enter == EnterKey::OK) {
        cmdOK->setDefault(true);
    } else {
        cmdOK->setAutoDefault(false);
        cmdOK->setDefault(false);
        cmdCancel->setDefault(false);
    }
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancelClick(); });
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cmdOK);
    row->addSpacing(8);
    row->addWidget(cmdCancel);
    row->addStretch(1);
    return row;
}

// A prompter passed in is not owned and must outlive its use here; one made here is deleted with
// the dialog.
void CommandDialog::setPrompter(Prompter* prompter) {
    prompter_ = prompter;
    if (prompter_ == nullptr) {
        ownPrompter_ = std::make_unique<QtPrompter>(this);
        prompter_ = ownPrompter_.get();
    }
}

// QDialog's handler may position the dialog itself, so centring comes after it.
void CommandDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnScreen(this);
}

} // namespace quillfen
