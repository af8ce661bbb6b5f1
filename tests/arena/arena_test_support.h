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

} // namespace test
