// How the grids and their hints show listed bytes: as UTF-8, with the characters that
// would draw nothing (a line feed, a tab, DEL) made visible. Display only: the bytes in
// the listing stay what the file system gave, for every operation and for the CSV.
#pragma once

#include <QString>

#include <string_view>

namespace quillfen {

// C0 controls become their Unicode control pictures (U+2400 + code, so a line feed shows
// as U+240A) and DEL becomes U+2421. The other controls, which have no pictures, show as
// U+FFFD like bytes that are not UTF-8: the C1 controls, the line and paragraph
// separators (which break the line as a line feed does) and the bidirectional
// embeddings, overrides and isolates (which reorder what follows, so that "a<RLO>txt.exe"
// would read "aexe.txt").
QString visibleText(std::string_view bytes);

} // namespace quillfen
