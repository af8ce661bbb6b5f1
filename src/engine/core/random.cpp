/*
 * Runs one shared generator: Seed fills its state, and the other draws all go through Next. Each
 * call to Value or the float Range uses one draw, but the integer Range uses none when max <= min,
 * so a replay depends on the number and order of calls.
 */
#include "engine/core/random.h"

#include <chrono>

namespace eng::Random {

namespace {
// xoshiro256** seeded through splitmix64: fast, good quality, fully reproducible.
struct Gen {
    // Gives a fixed sequence until Seed is called. The state must not be all zero, since Next
    // would then return only zeros.
    uint64_t s[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 1};
    uint64_t seed = 0;
};
Gen& G() {
    static Gen g;
    return g;
}
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must lie between 1 and 63; shifting by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

void Seed(uint64_t seed) {
    auto& g = G();
    g.seed = seed;
    uint64_t x = seed;
    // SplitMix advances x on each call, so even seed 0 gives four different words.
    for (auto& v : g.s) v = SplitMix(x);
}

void SeedFromClock() {
    Seed(uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

uint64_t CurrentSeed() { return G().seed; }

uint64_t Next() {
    auto& s = G().s;
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Range(int min, int max) {
    if (max <= min) return min;
    // Widened first because max - min can overflow int: the full range spans 4294967295.
    uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    // For Range(3, 7) the span is 4 and the remainder 0 to 3, giving 3 to 6.
    return int(int64_t(min) + int64_t(Next() % span));
}

float Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return float(Next() >> 40) / float((1u << 24) - 1);
}

float Range(float min, float max) {
    float v = min + (max - min) * Value();
    // Guard against rounding past either bound.
    float lo = min < max ? min : max, hi = min < max ? max : min;
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace eng::Random
