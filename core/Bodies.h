#pragma once
// The body numbers, written once. 0 is the Solar System overview (the explorer); 1 to 12 are
// the Sun, Mercury, Venus, Earth, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto, the Moon and the
// Comet. Every per-body table and the sheet of body pictures are indexed by body number - 1.
// What a number outside 1 to 12 does is each reader's own rule; the range is tested only here.

#include <cstddef>
#include <string_view>

/// The body numbers and the sheet of their pictures.
struct Bodies {
    /// The Solar System overview: the explorer instead of a visit.
    static constexpr int kOverview = 0;
    static constexpr int kSun = 1;
    static constexpr int kMercury = 2;
    static constexpr int kSaturn = 7;
    /// Number of bodies, and so the highest body number.
    static constexpr int kCount = 12;
    /// The sheet of body pictures: sprite index = body number - 1.
    static constexpr std::string_view kSheet = "Planets/planets2048";

    /// Whether number is a body (1 to 12), with a place in every per-body table.
    static constexpr bool IsBody(int number) { return number >= 1 && number <= kCount; }
    /// The table index of a body number.
    /// @warning only for a number that IsBody accepts.
    static constexpr std::size_t Index(int number) { return static_cast<std::size_t>(number - 1); }
};
