// TfrmExclusions: the wildcard patterns whose files a comparison leaves out of both sides,
// typed or taken from their history.
#pragma once

#include "app/command_dialog.h"

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;

namespace quillfen {

class TfrmExclusions final : public CommandDialog {
    Q_OBJECT
public:
    explicit TfrmExclusions(QWidget* owner);

    // Shows the dialog modally on `current`; the new text on OK, nothing on Cancel.
    std::optional<std::string> execute(const std::string& current,
                                       const std::vector<std::string>& history);

    QLabel* Label1;
    QComboBox* cboExclusions;

    void cmdOKClick() override;
    void cmdCancelClick() override;
};

} // namespace quillfen
