/*
 * Splits pattern lists into items and tests file names against them. FileSpecMatcher splits both
 * lists once, when built, and then asks wildcardMatch for each name until one item matches.
 * plainMatch does the character work, and wildcardMatch adds the rule for names without a dot.
 */
#include "compare/filespec.h"

#include <algorithm>

namespace quillfen {

namespace {

// Takes an unsigned char because UTF-8 bytes from 0x80 up could be negative as plain char and
// would be trimmed as control characters.
bool isTrimmed(unsigned char c) {
    return c <= ' ' || c == 0x7F;
}

unsigned char fold(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

// Iterative match with one back-tracking point per "*": linear in practice, never
// exponential.
bool plainMatch(std::string_view p, std::string_view n) {
    std::size_t pi = 0, ni = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == '*') {
            starP = pi++;
            starN = ni;
        } else if (pi < p.size() && (p[pi] == '?' || fold(static_cast<unsigned char>(p[pi])) ==
                                                         fold(static_cast<unsigned char>(n[ni])))) {
            ++pi;
            ++ni;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the last "*" takes one more character and matching resumes behind it.
            // "*ab" on "aab" fails at the second "a", restarts with the star holding one "a", and
            // then matches.
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up; what is left of the pattern may only be stars, which match nothing at
    // all.
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

} // namespace

std::vector<std::string> splitFileSpec(std::string_view text) {
    std::vector<std::string> items;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t comma = text.find(',', pos);
        std::string_view item = text.substr(
            pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        while (!item.empty() && isTrimmed(static_cast<unsigned char>(item.front())))
            item.remove_prefix(1);
        while (!item.empty() && isTrimmed(static_cast<unsigned char>(item.back())))
            item.remove_suffix(1);
        items.emplace_back(item);
        if (comma == std::string_view::npos)
            break;
        // After a final comma pos equals the size and the loop ends, so "a," gives one item but
        // "a,,b" gives three.
        pos = comma + 1;
    }
    return items;
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    if (pattern.empty() || name.empty())
        return false;
    // "README" fails "*.*" here for want of a dot, then matches below as "*".
    if (plainMatch(pattern, name))
        return true;
    // A dotless name has an empty extension that a final ".*" matches.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos)
        return plainMatch(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

namespace {

bool anyMatches(const std::vector<std::string>& items, std::string_view name) {
    return std::any_of(items.begin(), items.end(),
                       [&](const std::string& item) { return wildcardMatch(item, name); });
}

} // namespace

FileSpecMatcher::FileSpecMatcher(std::string_view text, std::string_view exclusions)
    : items_(splitFileSpec(text)), excluded_(splitFileSpec(exclusions)) {
    // Spares the per-item test for the common patterns that match every non-empty name.
    everything_ = std::any_of(items_.begin(), items_.end(),
                              [](const std::string& i) { return i == "*" || i == "*.*"; });
    // An empty item matches nothing: dropped, it costs no test per name.
    std::erase(excluded_, std::string());
}

bool FileSpecMatcher::specified(std::string_view name) const {
    if (everything_)
        return !name.empty();
    return anyMatches(items_, name);
}

bool FileSpecMatcher::excluded(std::string_view name) const {
    return !excluded_.empty() && anyMatches(excluded_, name);
}

} // namespace quillfen
