// TfrmAnywhere: the directory Copy Anywhere and Move Anywhere send the marked files to,
// picked in a directory list and volume selector of its own. It is never reset: the list
// stays where the user left it, and its highlighted entry is the directory chosen.
#pragma once

#include "app/command_dialog.h"
#include "fileops/dialogs.h"
#include "platform/directory_reader.h"
#include "platform/prompter.h"
#include "platform/subdirectories.h"
#include "platform/volumes.h"

#include <optional>
#include <string>

class QLabel;

namespace quillfen {

class DirectoryList;
class VolumeSelector;

class TfrmAnywhere final : public CommandDialog {
    Q_OBJECT
public:
    // The list starts at `startDirectory`; `prompter` shows the dialog's own messages
    // (nullptr: message boxes it owns).
    TfrmAnywhere(QWidget* owner, SubdirectoryReader& subdirectories, VolumeSource& volumes,
                 const std::string& startDirectory, Prompter* prompter = nullptr,
                 DirectoryReader& reader = systemDirectoryReader());
    ~TfrmAnywhere() override;

    // Shows the dialog modally with this caption and heading.
    AnywhereChoice execute(const std::string& caption, const std::string& heading);

    bool okPressed = false;

    QLabel* lblHeading;
    DirectoryList* Dir1;
    VolumeSelector* Drive1;

    void FormActivate();
    void Drive1Change();
    void cmdOKClick() override;
    void cmdCancelClick() override;

private:
    void openDirectory(const std::string& directory);
    void listAgain(); // the subdirectories as they are now, the highlight kept

    VolumeSource& volumes_;
    DirectoryReader& reader_; // tells the chosen directory's identity
    std::optional<FileIdentity> chosenIdentity_;
};

} // namespace quillfen
