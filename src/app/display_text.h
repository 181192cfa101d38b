// How the grids and their hints show listed bytes: as UTF-8, with the characters that
// would draw nothing (a line feed, a tab, DEL) made visible. Display only: the bytes in
// the listing stay what the file system gave, for every operation and for the CSV.
#pragma once

#include <QString>

#include <string_view>

namespace quillfen {

// C0 controls become their Unicode control pictures (U+2400 + code, so a line feed shows
// as U+240A), DEL becomes U+2421, and the C1 controls, which have no pictures, show as
// U+FFFD like bytes that are not UTF-8.
QString visibleText(std::string_view bytes);

} // namespace quillfen
