#pragma once
// The game's state in one line of "key=value" words, which a play record keeps every second
// and a replay compares: state, stage, score, the run's coins, the stored balance, the boss's
// health, and the live shells and enemies with their positions rounded to 0.01 world units.
#include <string>

std::string PlayDigest();
