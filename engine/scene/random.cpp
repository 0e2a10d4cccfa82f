/*
 * Draws from one shared generator with a fixed initial seed, so the same calls repeat the same
 * numbers even without SeedRandom.
 */
#include "engine/scene/random.h"

#include <random>

namespace engine {
namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 generator{0x4c6974746c654f72ULL};
    return generator;
}

} // namespace

void SeedRandom(std::uint64_t seed) {
    Generator().seed(seed);
}

int RandomRange(int lower, int upperExclusive) {
    if (upperExclusive <= lower) {
        return lower;
    }
    // This distribution includes both ends, hence the minus one: RandomRange(0, 3) gives 0, 1 or
    // 2.
    return std::uniform_int_distribution<int>(lower, upperExclusive - 1)(Generator());
}

float RandomRange(float lower, float upper) {
    if (upper < lower) {
        std::swap(lower, upper);
    }
    if (upper == lower) {
        return lower;
    }
    return std::uniform_real_distribution<float>(lower, upper)(Generator());
}

} // namespace engine
