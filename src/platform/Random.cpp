/*
 * Draws random numbers from one seeded engine behind a mutex, so threads can share it, though the
 * numbers each gets then depend on the order of calls.
 */
#include "platform/Random.h"

namespace chess::platform {

Random::Random(uint64_t seed) : seed_(seed), engine_(seed) {}

void Random::Seed(uint64_t seed) {
    std::lock_guard lock(mutex_);
    seed_ = seed;
    engine_.seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns its lower bound without advancing the engine. Otherwise Range(0, 6)
    // gives 0 to 5.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::lock_guard lock(mutex_);
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::lock_guard lock(mutex_);
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine_);
}

float Random::Value() {
    std::lock_guard lock(mutex_);
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_);
}

}  // namespace chess::platform
