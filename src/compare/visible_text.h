// How listed bytes are shown as text, in the grids, their hints and the printed listing:
// UTF-8 whatever the bytes, with the characters that would draw nothing, break the line
// or reorder what follows made visible. The listing's bytes stay what the file system
// gave.
#pragma once

#include <string>
#include <string_view>

namespace quillfen {

// Each ill-formed UTF-8 sequence becomes U+FFFD. C0 controls become their Unicode
// control pictures (U+2400 + code, so a line feed shows as U+240A) and DEL U+2421. The
// other controls, which have no pictures, become U+FFFD: the C1 controls, the line and
// paragraph separators and the bidirectional embeddings, overrides and isolates (which
// would make "a<RLO>txt.exe" read "aexe.txt").
std::string visibleUtf8(std::string_view bytes);

// One code point (at most U+10FFFF) appended in UTF-8.
void appendUtf8(std::string& out, char32_t c);

} // namespace quillfen
