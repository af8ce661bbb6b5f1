#pragma once
// The one global random generator of the game. Seeded once (--seed N, else the clock), so a
// headless run with the same seed, script and frame time replays exactly.
#include <cstdint>

namespace eng {

namespace Random {
void Seed(uint64_t seed);
void SeedFromClock();
uint64_t CurrentSeed();

// Integer in [min, max); returns min when max <= min.
int Range(int min, int max);
// Float in [min, max], both bounds included, bounds in either order.
float Range(float min, float max);
// Float in [0, 1].
float Value();
// Raw 64-bit draw.
uint64_t Next();
} // namespace Random

} // namespace eng
