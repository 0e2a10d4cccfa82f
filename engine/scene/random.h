#pragma once
// The one random generator of the game; seedable so tests and scripts repeat exactly.

#include <cstdint>

namespace engine {

/// Reseeds the generator.
void SeedRandom(std::uint64_t seed);
/// A uniformly random integer from lower up to, but not including, upperExclusive.
/// Returns lower when the range is empty.
int RandomRange(int lower, int upperExclusive);
/// A uniformly random float between lower and upper (either order).
float RandomRange(float lower, float upper);

} // namespace engine
