/*
 * Picks a place for a new enemy by testing drawn points against the live ones. Both public
 * functions compare squared distances from the same nearest-enemy helper, which avoids square
 * roots.
 */
#include "arena/boss_spawn.h"

#include <limits>
#include <string>

#include "engine/core/log.h"

namespace BossSpawn {

namespace {
float NearestEnemySq(eng::Vec2 pos, std::span<const eng::Vec2> enemies) {
    // With no enemies the distance stays infinite, so any position counts as clear and the first
    // draw is taken.
    float best = std::numeric_limits<float>::infinity();
    for (eng::Vec2 e : enemies) {
        const float dx = pos.x - e.x, dy = pos.y - e.y;
        best = std::min(best, dx * dx + dy * dy);
    }
    return best;
}
} // namespace

bool OutDistnace(eng::Vec2 pos, std::span<const eng::Vec2> enemies) {
    return NearestEnemySq(pos, enemies) > kClearance * kClearance;
}

eng::Vec2 FindSpawnPoint(const std::function<eng::Vec2()>& draw, std::span<const eng::Vec2> enemies,
                         std::string_view where, int maxTries) {
    eng::Vec2 best;
    // Below any squared distance, so the first rejected draw becomes the fallback.
    float bestSq = -1;
    // At least one draw is made, even when maxTries is zero or negative.
    for (int i = 0; i < std::max(1, maxTries); ++i) {
        const eng::Vec2 p = draw();
        const float sq = NearestEnemySq(p, enemies);
        if (sq > kClearance * kClearance) return p;
        if (sq > bestSq) { best = p; bestSq = sq; }
    }
    eng::Log::Warning("Boss: no " + std::string(where) + " spawn point clear of the " +
                      std::to_string(enemies.size()) + " live enemies after " + std::to_string(maxTries) +
                      " tries; placing the enemy at the clearest one found");
    return best;
}

} // namespace BossSpawn
