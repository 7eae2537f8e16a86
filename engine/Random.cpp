#include "engine/Random.h"

#include <random>

#include "engine/Context.h"

namespace eng {

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::reseed(std::uint64_t seed) {
    for (auto& word : state_) word = splitmix64(seed);
}

std::uint64_t Random::next() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

std::int32_t Random::range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely: draws in the incomplete last block of
    // span values are thrown away.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do {
        draw = next();
    } while (draw >= limit);
    return static_cast<std::int32_t>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::value() {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 reaches both 0 and 1.
    constexpr std::uint64_t kMax = (1u << 24) - 1;
    return static_cast<float>(next() >> 40) / static_cast<float>(kMax);
}

float Random::range(float min, float max) {
    float result = min + (max - min) * value();
    // Rounding may step just past the far bound.
    if (min <= max) return result < min ? min : (result > max ? max : result);
    return result > min ? min : (result < max ? max : result);
}

namespace {

// A different sequence every launch unless a test or the runner reseeds it.
struct SharedRandom {
    Random random{(static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
                  std::random_device{}()};
};

}  // namespace

Random& Random::shared() {
    return Context::current().get<SharedRandom>().random;
}

}  // namespace eng
