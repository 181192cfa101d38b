#include "app/rename_form.h"

#include "app/dialog_placement.h"
#include "app/qt_prompter.h"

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

QString shown(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A long path has no blanks to wrap at: let it wrap after each separator.
QString wrappablePath(const std::string& path) {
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

QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFixedSize(75, 25);
    return b;
}

} // namespace

TfrmRename::TfrmRename(QWidget* owner, Prompter* prompter) : QDialog(owner), prompter_(prompter) {
    setObjectName("frmRename");
    setWindowTitle("Rename File");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    takeOwnersFont(this, owner);
    if (prompter_ == nullptr) {
        ownPrompter_ = std::make_unique<QtPrompter>(this);
        prompter_ = ownPrompter_.get();
    }

    Label1 = plainLabel("Label1", "Current name:", this);
    lblOldName = plainLabel("lblOldName", QString(), this);
    lblOldName->setWordWrap(true);
    lblOldName->setMinimumHeight(lblOldName->fontMetrics().lineSpacing() * 2);
    lblOldName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2 = plainLabel("Label2", "New name (cannot include directory path):", this);
    txtNewName = new QLineEdit(this);
    txtNewName->setObjectName("txtNewName");
    cmdOK = button("cmdOK", "OK", this);
    cmdOK->setDefault(true);
    cmdCancel = button("cmdCancel", "Cancel", this);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancelClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addSpacing(8);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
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
    form_->txtNewName.assign(typed.constData(), std::size_t(typed.size()));
    if (!form_->cmdOKClick(systemFileRenamer(), *prompter_))
        return; // stays open with the text
    txtNewName->clear();
    accept();
}

void TfrmRename::cmdCancelClick() {
    form_->cmdCancelClick();
    txtNewName->clear();
    QDialog::reject();
}

void TfrmRename::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnScreen(this);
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
    if (form_ != nullptr) {
        const QByteArray typed = txtNewName->text().toUtf8();
        form_->txtNewName.assign(typed.constData(), std::size_t(typed.size()));
    }
    QDialog::reject();
}

} // namespace quillfen
