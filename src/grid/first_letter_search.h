// Typing a character in a grid moves its current row to the next file whose name begins
// with it.
#pragma once

#include "compare/rows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
int firstLetterSearch(const Comparison& c, Side side, int currentRow, std::string_view ch);

// The keys held down in a grid, each with what its press typed. Whether a key searches is
// decided when it goes down, not when it comes up: the modifiers may be let go first in
// any order. Ctrl+A with Ctrl let go before the A, or a menu's access key, reach the grid
// as a release without a press of its own and search nothing; Shift+minus searches for
// "_" even when Shift comes up before the minus.
class PressedKeys {
public:
    // `key` tells one physical key from another for as long as it is held.
    void pressed(std::uint64_t key, std::string_view typedText, bool ctrl, bool alt, bool meta,
                 bool autoRepeat);
    // The character its release searches for: the one its press typed in this grid, once,
    // when the key is let go for good.
    std::optional<std::string> released(std::uint64_t key, bool autoRepeat);
    // The grid lost or gained the focus: a release still to come belongs to a press made
    // elsewhere.
    void clear() { down_.clear(); }

private:
    struct Down {
        std::uint64_t key;
        std::optional<std::string> ch;
    };
    std::vector<Down> down_; // a few keys at most
};

} // namespace quillfen
