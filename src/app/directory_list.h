// Dir1 and Dir2: the open directory's ancestors from "/" down to it, then its
// subdirectories (hidden ones last), one indented line each. Moving the highlight opens
// nothing; Enter or a double click asks for the highlighted line to be opened.
#pragma once

#include "platform/subdirectories.h"

#include <QListWidget>

#include <string>

namespace quillfen {

class DirectoryList final : public QListWidget {
    Q_OBJECT
public:
    DirectoryList(int tag, SubdirectoryReader& reader, QWidget* parent);

    int tag() const { return tag_; }
    // Lists `directory` (absolute, as normalizeDirectory gives it) and highlights it.
    // Throws UserError, changing nothing, when it cannot be listed.
    void openDirectory(const std::string& directory);
    const std::string& directory() const { return open_; }
    std::string highlighted() const;
    // Line texts, for the window's tests and the first-letter search to come.
    static std::string pathOf(const QListWidgetItem* item);

signals:
    void openRequested(const std::string& path);
    void highlightChanged(const std::string& path);
    void backspacePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int tag_;
    SubdirectoryReader& reader_;
    std::string open_ = "/";
};

} // namespace quillfen
