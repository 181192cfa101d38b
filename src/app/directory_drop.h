// Drops from a file manager onto a side's grid or directory list: a directory dropped
// there, or a file meaning the directory that holds it, is opened on that side.
#pragma once

#include <QObject>

#include <functional>
#include <string>

class QAbstractItemView;

namespace quillfen {

// Makes `view` take drops of local files; `open` gets the directory the first dropped path
// means (bytes, as on disk). Drops of anything else are refused while they are dragged.
void acceptDirectoryDrops(QAbstractItemView* view, std::function<void(const std::string&)> open);

} // namespace quillfen
