#pragma once

#include <cstdint>
#include <mutex>
#include <random>

namespace chess::platform {

// Uniform random numbers. One generator for the app, seedable so that a run can be repeated
// (--seed N); safe to call from any thread.
class Random {
public:
    explicit Random(uint64_t seed = std::random_device{}());

    void Seed(uint64_t seed);
    uint64_t GetSeed() const { return seed_; }
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A number in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // A number in [0, 1).
    float Value();

private:
    std::mutex mutex_;
    uint64_t seed_;
    std::mt19937_64 engine_;
};

}  // namespace chess::platform
