/*
 * Puts a text first in a history, cuts the overflow, then removes older copies.
 */
#include "compare/history.h"

namespace quillfen {

void addToHistory(std::vector<std::string>& history, const std::string& text) {
    history.insert(history.begin(), text);
    if (history.size() > kHistoryLimit)
        history.resize(kHistoryLimit);
    // Backwards, so an erase shifts only entries already checked.
    for (std::size_t i = history.size() - 1; i >= 1; --i) {
        if (history[i] == history[0])
            history.erase(history.begin() + std::ptrdiff_t(i));
    }
}

} // namespace quillfen
