// The frame the file commands' dialogs share: a fixed-size modal dialog in its owner's
// font, centred on the screen each time it shows, with OK and Cancel in a row of their own.
#pragma once

#include "platform/prompter.h"

#include <QDialog>

#include <memory>

class QHBoxLayout;
class QPushButton;

namespace quillfen {

class CommandDialog : public QDialog {
    Q_OBJECT
public:
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // What a click on cmdOK and on cmdCancel does.
    virtual void cmdOKClick() = 0;
    virtual void cmdCancelClick() = 0;

protected:
    CommandDialog(QWidget* owner, const char* objectName, const char* title);
    ~CommandDialog() override;

    // Which button answers Enter pressed elsewhere in the dialog.
    enum class EnterKey { OK, Neither };
    // Makes cmdOK and cmdCancel with these captions, each calling its handler: the row that
    // holds them, centred.
    QHBoxLayout* makeButtons(const char* okCaption, const char* cancelCaption, EnterKey enter);

    // The dialog's own messages go to `prompter`; nullptr: message boxes the dialog owns.
    void setPrompter(Prompter* prompter);
    Prompter& prompter() { return *prompter_; }

    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Prompter> ownPrompter_;
    Prompter* prompter_ = nullptr;
};

} // namespace quillfen
