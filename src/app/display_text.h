// How the grids and their hints show listed bytes: as UTF-8, with the characters that
// would draw nothing (a line feed, a tab, DEL) made visible. Display only: the bytes in
// the listing stay what the file system gave, for every operation and for the CSV.
#pragma once

#include <QString>

#include <string_view>

namespace quillfen {

// As visibleUtf8 (compare/visible_text.h) makes it, for the widgets.
QString visibleText(std::string_view bytes);

} // namespace quillfen
