// dlgSave: the save-file dialog of the main window, behind a seam so tests can answer it.
// It offers the name chosen last time.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace quillfen {

class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    // The chosen path as bytes, or nothing when cancelled.
    virtual std::optional<std::string> execute(QWidget* parent) = 0;
};

// The platform's dialog: no filter, no default extension, no question before replacing.
class QtSaveDialog final : public SaveDialog {
public:
    std::optional<std::string> execute(QWidget* parent) override;

private:
    std::string lastName_;
};

} // namespace quillfen
