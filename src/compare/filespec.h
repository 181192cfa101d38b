// The file patterns: comma-separated wildcard items, matched with the Windows
// rules (ASCII case ignored, "*" any run, "?" one character, a final ".*" also matching a
// name without a dot).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

inline constexpr const char* kDefaultFileSpec = "*.*";

// The items in order; an empty item (two commas in a row, a leading comma, blanks only)
// is kept and matches nothing; a final comma adds no item.
std::vector<std::string> splitFileSpec(std::string_view text);

bool wildcardMatch(std::string_view pattern, std::string_view name);

// The names a comparison reads: those the file patterns match and the exclusions,
// a second list of items under the same rules, do not. No exclusions leave out nothing.
class FileSpecMatcher {
public:
    explicit FileSpecMatcher(std::string_view text, std::string_view exclusions = {});
    bool matches(std::string_view name) const { return specified(name) && !excluded(name); }
    // The file patterns alone, and the exclusions alone.
    bool specified(std::string_view name) const;
    bool excluded(std::string_view name) const;
    bool excludes() const { return !excluded_.empty(); }

private:
    std::vector<std::string> items_;
    std::vector<std::string> excluded_;
    bool everything_ = false;
};

} // namespace quillfen
