// How the widgets show bytes: as UTF-8, and in the grids and their hints with the
// characters that would draw nothing (a line feed, a tab, DEL) made visible. Display
// only: the bytes stay what the file system gave, for every operation and for the CSV.
#pragma once

#include <QString>

#include <string_view>

namespace quillfen {

// Bytes read as UTF-8 for a widget, as they are: a message's or a name's plain text.
QString shown(std::string_view text);

// A path, or a mount point, as shown: in a right-to-left layout it is set apart as a
// left-to-right run (Unicode isolates), or the bidirectional algorithm would move its
// slashes ("/data/a/b" would read "data/a/b/"). Unchanged in a left-to-right layout.
QString shownPath(std::string_view path);

// As visibleUtf8 (compare/visible_text.h) makes it, for the widgets.
QString visibleText(std::string_view bytes);

} // namespace quillfen
