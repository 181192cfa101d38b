// The two sides of a comparison, and a pair of values kept one per side.
#pragma once

#include <array>
#include <cstddef>

namespace quillfen {

enum class Side { Left, Right };

inline constexpr std::array<Side, 2> kBothSides{Side::Left, Side::Right};

inline constexpr Side other(Side s) {
    return s == Side::Left ? Side::Right : Side::Left;
}

// The side's number as the grids, the controls' names and the stored values spell it: 1 or 2.
inline constexpr int sideNumber(Side s) {
    return s == Side::Left ? 1 : 2;
}

// The side's place in a list given left first (the command line's two directories).
inline constexpr std::size_t sideIndex(Side s) {
    return s == Side::Left ? 0 : 1;
}

template <typename T> struct PerSide {
    std::array<T, 2> values{};

    T& operator[](Side s) { return values[sideIndex(s)]; }
    const T& operator[](Side s) const { return values[sideIndex(s)]; }
    T& left() { return values[0]; }
    const T& left() const { return values[0]; }
    T& right() { return values[1]; }
    const T& right() const { return values[1]; }
    auto begin() { return values.begin(); }
    auto end() { return values.end(); }
    auto begin() const { return values.begin(); }
    auto end() const { return values.end(); }
    bool operator==(const PerSide&) const = default;
};

} // namespace quillfen
