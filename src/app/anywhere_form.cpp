/*
 * Lets the user pick a target directory with a list and a volume drop-down that are kept in step:
 * opening a directory selects its volume, and choosing a volume opens its mount point. execute()
 * runs the modal loop and returns the OK flag, the highlighted path and, after OK, the identity
 * read at that click. Both widgets live as long as the dialog, so a later execute() continues from
 * where the list was left.
 */
#include "app/anywhere_form.h"

#include "app/directory_list.h"
#include "app/display_text.h"
#include "app/translations.h"
#include "app/volume_selector.h"
#include "compare/paths.h"
#include "compare/rows.h"
#include "platform/directory_reader.h"
#include "platform/ui_text.h"
#include "platform/user_error.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillfen {

TfrmAnywhere::TfrmAnywhere(QWidget* owner, SubdirectoryReader& subdirectories,
                           VolumeSource& volumes, const std::string& startDirectory,
                           Prompter* prompter, DirectoryReader& reader)
    : CommandDialog(owner, "frmAnywhere", QT_TRANSLATE_NOOP("Dialogs", "Copy Anywhere")),
      volumes_(volumes), reader_(reader) {
    // Must precede everything that can report an error: prompter() dereferences a pointer that is
    // null until this call.
    setPrompter(prompter);

    lblHeading = new QLabel(qtr("Dialogs", "Copy to:"), this);
    lblHeading->setObjectName("lblHeading");
    lblHeading->setTextFormat(Qt::PlainText);
    Dir1 = new DirectoryList(Side::Left, subdirectories, this);
    Dir1->setFixedSize(260, 220);
    Drive1 = new VolumeSelector(Side::Left, this);
    Drive1->setFixedWidth(260);
    Dir1->setAccessibleName(qtr("Dialogs", "Directories"));
    Drive1->setAccessibleName(qtr("Dialogs", "Volume"));
    // Enter belongs to the list, where it opens a directory.
    QHBoxLayout* buttons = makeButtons(QT_TRANSLATE_NOOP("Dialogs", "&OK"),
                                       QT_TRANSLATE_NOOP("Dialogs", "&Cancel"), EnterKey::Neither);

    connect(Dir1, &DirectoryList::openRequested, this,
            [this](const std::string& path) { openDirectory(path); });
    // Backspace goes up from the highlighted entry, which need not be the directory the list has
    // open.
    connect(Dir1, &DirectoryList::backspacePressed, this,
            [this] { openDirectory(upOneLevel(Dir1->highlighted())); });
    // activated comes only from a choice by the user, so the selectMountPoint() calls in this
    // class do not run Drive1Change() again.
    connect(Drive1, &QComboBox::activated, this, [this] { Drive1Change(); });
    connect(Dir1, &DirectoryList::readFailed, this, [this](const std::string& text) {
        this->prompter().message("Error", text, MessageIcon::Stop);
    });

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(14, 10, 14, 12);
    box->setSpacing(6);
    box->addWidget(lblHeading);
    box->addWidget(Dir1);
    box->addWidget(Drive1);
    box->addSpacing(6);
    box->addLayout(buttons);
    setFixedSize(sizeHint());

    // The entries have to exist before the start directory's volume can be selected among them.
    Drive1->setVolumes(volumes_.mountPoints());
    Drive1->selectMountPoint(volumes_.volumeOf(startDirectory));
    try {
        Dir1->openDirectory(startDirectory);
    } catch (const UserError&) {
        // Nothing to show yet; the user picks a volume.
    }
}

TfrmAnywhere::~TfrmAnywhere() = default;

// FormActivate() clears okPressed before the loop, so Cancel and the window's close button both
// return false. An identity kept from an earlier OK is then withheld, as chosenIdentity_ itself is
// reset only by the next OK.
AnywhereChoice TfrmAnywhere::execute(const std::string& caption, const std::string& heading) {
    setWindowTitle(shown(caption));
    lblHeading->setText(shown(heading));
    FormActivate();
    listAgain();
    Dir1->setFocus();
    exec();
    return {okPressed, Dir1->highlighted(), okPressed ? chosenIdentity_ : std::nullopt};
}

void TfrmAnywhere::FormActivate() {
    okPressed = false;
}

// The drop-down already shows the new choice here, so the volume to fall back on is worked out
// from the list's directory. If the check reports an error or the directory cannot be opened, one
// message is shown and the drop-down returns to that volume.
void TfrmAnywhere::Drive1Change() {
    const std::string noted = volumes_.volumeOf(Dir1->directory());
    const std::string chosen = Drive1->currentMountPoint();
    bool ok = !volumes_.check(chosen);
    if (ok) {
        try {
            Dir1->openDirectory(chosen);
        } catch (const UserError&) {
            ok = false;
        }
    }
    if (!ok) {
        prompter().message("Error",
                           fillText(uiText("TfrmMain", "Error reading drive %1"), {chosen}),
                           MessageIcon::Stop);
        Drive1->selectMountPoint(noted);
    }
}

void TfrmAnywhere::cmdOKClick() {
    okPressed = true;
    // The directory the user chose is this one: a directory put in its place later is not.
    FileIdentity id;
    // Cleared first, so a failed identify() leaves no identity instead of the one from an earlier
    // OK; the dialog is accepted either way.
    chosenIdentity_.reset();
    if (!reader_.identify(Dir1->highlighted(), id))
        chosenIdentity_ = id;
    accept();
}

void TfrmAnywhere::cmdCancelClick() {
    reject();
}

// The drop-down follows only once the list has opened the directory; a UserError skips that step
// and is shown instead.
void TfrmAnywhere::openDirectory(const std::string& directory) {
    try {
        Dir1->openDirectory(directory);
        Drive1->selectMountPoint(volumes_.volumeOf(directory));
    } catch (const UserError& e) {
        prompter().message("Error", e.what(), MessageIcon::Stop);
    }
}

void TfrmAnywhere::listAgain() {
    try {
        Dir1->listAgain();
    } catch (const UserError&) {
        // gone since: the old lines stay, and a copy there reports its failure
    }
}

} // namespace quillfen
