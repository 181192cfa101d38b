// Typing a character in a grid moves its current row to the next file whose name begins
// with it.
#pragma once

#include "compare/rows.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillfen {

// The character a released key searches for: the one printable character it typed (its
// UTF-8 bytes, ASCII letters raised), or nothing for a key that typed none, a control
// character, a key held with Ctrl, Alt or Meta (a shortcut), or Space, which flips the
// current row's mark instead.
std::optional<std::string> searchCharacter(std::string_view typedText, bool ctrl, bool alt,
                                           bool meta);

// The row that becomes current in the grid of `side`: the first file row from the start
// row on whose match key begins with `ch`. It starts after the current row, or at the
// top when the current row holds no file or `ch` ranks before its initial; it stops at
// the last row without wrapping. No match keeps `currentRow`.
int firstLetterSearch(const Comparison& c, int side, int currentRow, std::string_view ch);

} // namespace quillfen
