#pragma once
// Lifts the shutdown of the arena's scene singletons, so a test that loads the arena again
// (Main or the arena template) finds them afresh.
#include "arena/boss.h"
#include "arena/camera_manager.h"
#include "arena/cannon_manager.h"
#include "arena/effect_manager.h"
#include "arena/enemy_manager.h"
#include "arena/game_mask.h"
#include "arena/obstacle_manager.h"
#include "arena/shell_manager.h"
#include "engine/core/scene_loader.h"

namespace test {

inline void ResetArenaSingletons() {
    ShellManager::ResetForTesting();
    EffectManager::ResetForTesting();
    CannonManager::ResetForTesting();
    ObstacleManager::ResetForTesting();
    CameraManager::ResetForTesting();
    GameMask::ResetForTesting();
    Boss::ResetForTesting();
    EnemyManager::ResetForTesting();
}

// The scene "Main" as an arena driven by hand: its start-up, which stops the clock and sets a
// run up once the boss is shown, is left out.
inline bool ReadMainArena(eng::Json& scene, std::string& file) {
    if (!eng::SceneLoader::ReadSceneFile("Main", scene, file)) return false;
    auto& objects = scene["objects"];
    for (auto it = objects.begin(); it != objects.end();)
        it = it->value("name", "") == "GameLogic" ? objects.erase(it) : it + 1;
    return true;
}

} // namespace test
