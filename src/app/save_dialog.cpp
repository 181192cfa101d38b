/*
 * Runs the save dialog and keeps the accepted path as bytes; the next call preselects it, and a
 * cancelled call leaves it unchanged.
 */
#include "app/save_dialog.h"

#include <QFile>
#include <QFileDialog>

namespace quillfen {

std::optional<std::string> QtSaveDialog::execute(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Before the first accepted choice the name is empty and nothing is preselected.
    if (!lastName_.empty())
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(lastName_)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    lastName_ = QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
    return lastName_;
}

} // namespace quillfen
