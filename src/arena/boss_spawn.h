#pragma once
// Where the boss may put a new enemy: never within 1 world unit of a live one. Candidates
// are drawn until one is clear; a crowded or misconfigured arena could leave none, so the
// search gives up after kMaxTries and takes the clearest candidate it saw, with a warning.
#include <functional>
#include <span>
#include <string_view>

#include "engine/core/math.h"

namespace BossSpawn {

inline constexpr float kClearance = 1.0f;
inline constexpr int kMaxTries = 10000;

// No enemy lies within kClearance of pos (at exactly kClearance counts as too close).
bool OutDistnace(eng::Vec2 pos, std::span<const eng::Vec2> enemies);

// The first clear draw, else (after maxTries) the draw farthest from its nearest enemy.
// `where` names the spawn in the warning.
eng::Vec2 FindSpawnPoint(const std::function<eng::Vec2()>& draw, std::span<const eng::Vec2> enemies,
                         std::string_view where, int maxTries = kMaxTries);

} // namespace BossSpawn
