#pragma once

#include <cstdint>

namespace eng {

// A seeded random source whose sequence depends only on the seed (xoshiro256** seeded
// through splitmix64, with our own range reductions), so a seed replays a match exactly
// on every machine and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { reseed(seed); }

    void reseed(std::uint64_t seed);

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    std::int32_t range(std::int32_t minInclusive, std::int32_t maxExclusive);
    // A float in [min, max], both ends included; the bounds may come in either order.
    float range(float min, float max);
    // A float in [0, 1], both ends included.
    float value();

    std::uint64_t next();

    // The instance the current context's game draws from; tests and runners reseed it.
    static Random& shared();

private:
    std::uint64_t state_[4];
};

}  // namespace eng
