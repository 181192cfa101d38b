/*
 * Asks for a file's new name in a modal dialog, while the RenameForm passed to execute holds the
 * data and decides what OK does. execute fills the widgets from that form; OK copies the typed
 * text back as UTF-8 and closes the dialog only if the form accepts it. The dialog object can be
 * run again, each time with the form it is given.
 */
#include "app/rename_form.h"

#include "app/display_text.h"
#include "app/translations.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

namespace {

constexpr int kFormWidth = 420;

// A long path has no blanks to wrap at: let it wrap after each separator.
QString wrappablePath(const std::string& path) {
    // The zero-width space after each slash is an invisible place to break the line. The result is
    // for display only, since it is no longer the path's own text.
    QString text = shown(path);
    text.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    return text;
}

QLabel* plainLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TfrmRename::TfrmRename(QWidget* owner, Prompter* prompter, FileRenamer& renamer)
    : CommandDialog(owner, "frmRename", QT_TRANSLATE_NOOP("Dialogs", "Rename File")),
      renamer_(renamer) {
    setPrompter(prompter);

    Label1 = plainLabel("Label1", qtr("Dialogs", "Current name:"), this);
    lblOldName = plainLabel("lblOldName", QString(), this);
    lblOldName->setWordWrap(true);
    // Room for two lines is kept even when the path needs just one.
    lblOldName->setMinimumHeight(lblOldName->fontMetrics().lineSpacing() * 2);
    lblOldName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2 =
        plainLabel("Label2", qtr("Dialogs", "New name (cannot include directory path):"), this);
    txtNewName = new QLineEdit(this);
    txtNewName->setObjectName("txtNewName");
    txtNewName->setAccessibleName(qtr("Dialogs", "New name"));
    QHBoxLayout* buttons = makeButtons(QT_TRANSLATE_NOOP("Dialogs", "OK"),
                                       QT_TRANSLATE_NOOP("Dialogs", "Cancel"), EnterKey::OK);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(14, 12, 14, 12);
    box->setSpacing(4);
    box->addWidget(Label1);
    box->addWidget(lblOldName);
    box->addSpacing(8);
    box->addWidget(Label2);
    box->addWidget(txtNewName);
    box->addSpacing(12);
    box->addLayout(buttons);
    setFixedWidth(kFormWidth);
}

TfrmRename::~TfrmRename() = default;

// The caller keeps ownership of form, which must outlive exec; form_ points to it only during this
// call. The name is read after FormActivate, which may still change the form, and adjustSize comes
// last because the height depends on the wrapped path.
void TfrmRename::execute(RenameForm& form) {
    form_ = &form;
    FormActivate();
    txtNewName->setText(shown(form.txtNewName));
    txtNewName->setFocus();
    adjustSize();
    exec();
    form_ = nullptr;
}

void TfrmRename::FormActivate() {
    form_->FormActivate();
    lblOldName->setText(wrappablePath(form_->oldName));
}

void TfrmRename::cmdOKClick() {
    const QByteArray typed = txtNewName->text().toUtf8();
    // The form needs the typed name before its cmdOKClick runs, as that call is not given the
    // text.
    form_->txtNewName.assign(typed.constData(), std::size_t(typed.size()));
    if (!form_->cmdOKClick(renamer_, prompter()))
        return; // stays open with the text
    txtNewName->clear();
    accept();
}

void TfrmRename::cmdCancelClick() {
    form_->cmdCancelClick();
    txtNewName->clear();
    // Our own reject would copy the field, just cleared, over the form's txtNewName, so the base
    // class is called directly.
    QDialog::reject();
}

void TfrmRename::keyPressEvent(QKeyEvent* event) {
    // Esc is the Cancel button's key; only the frame's close box keeps the text.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmRename::reject() {
    // Closing by the frame hands the unfinished name back to the form. Outside execute there is no
    // form to write to.
    if (form_ != nullptr) {
        const QByteArray typed = txtNewName->text().toUtf8();
        form_->txtNewName.assign(typed.constData(), std::size_t(typed.size()));
    }
    QDialog::reject();
}

} // namespace quillfen
