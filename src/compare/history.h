// The drop-down histories: at most ten texts, newest first, no duplicates of the newest.
#pragma once

#include <string>
#include <vector>

namespace quillfen {

inline constexpr std::size_t kHistoryLimit = 10;

// The limit is applied before duplicates go, so re-adding a text of a full list
// leaves nine entries.
void addToHistory(std::vector<std::string>& history, const std::string& text);

} // namespace quillfen
