/*
 * Turns each named play request into an AudioManager call with the matching clip, and creates
 * shells and enemies from their templates. Volume passes through unchanged, and the manager's
 * player is returned, or null when the clip is missing. The creation methods place the new object
 * under the parent held at that moment, so the parents need to be set before the first spawn.
 */
#include "flow/player_data/res_manager.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

using Zeph::Audio::AudioManager;
using Zeph::Audio::AudioPlayerType;

ENG_COMPONENT(ResManager);

ResManager::AudioComponent* ResManager::PlayBGM(float volume, bool playOnAwake) {
    return AudioManager::CreateBGM(_bgmAudio, volume, playOnAwake);
}

ResManager::AudioComponent* ResManager::PlaySFXObstacleThornCollision(float v) { return AudioManager::CreateSFX(_obstacleThornCollisionAudio, v); }
ResManager::AudioComponent* ResManager::PlaySFXObstacleReboundCollision(float v) {
    // The final false turns looping off, so the player recycles itself when the clip ends; a
    // caller should not hold on to the pointer, since the pooled player may be handed out for
    // another sound. The float volume also selects the Create overload that takes one, and
    // playback on creation keeps its default of true.
    return AudioManager::Create(_obstacleReboundCollisionAudio, AudioPlayerType::SFX, v, false);
}
ResManager::AudioComponent* ResManager::PlaySFXObstacleCoinCollision(float v) { return AudioManager::CreateSFX(_obstacleCoinCollisionAudio, v); }
ResManager::AudioComponent* ResManager::PlaySFXBossCollision(float v) { return AudioManager::CreateSFX(_bossCollisionAudio, v); }
ResManager::AudioComponent* ResManager::PlaySFXBossShow(float v) { return AudioManager::CreateSFX(_bossShowAudio, v); }
ResManager::AudioComponent* ResManager::PlaySFXEnemyDeath(float v) { return AudioManager::CreateSFX(_enemyDeathAudio, v); }
ResManager::AudioComponent* ResManager::PlaySFXCannonDeath(float v) { return AudioManager::CreateSFX(_cannonDeathAudio, v); }
ResManager::AudioComponent* ResManager::PlaySFXCannonShieldDestroy(float v) { return AudioManager::CreateSFX(_cannonShieldDestroyAudio, v); }
ResManager::AudioComponent* ResManager::PlaySFXShoot(float v) { return AudioManager::CreateSFX(_shootAudio, v); }
ResManager::AudioComponent* ResManager::PlaySFXShellDeath(float v) { return AudioManager::CreateSFX(_shellDeathAudio, v); }
ResManager::AudioComponent* ResManager::PlaySFXCannonCollisionShell(float v) { return AudioManager::CreateSFX(_cannonCollisionShellAudio, v); }
ResManager::AudioComponent* ResManager::PlaySFXShellCollisionShell(float v) { return AudioManager::CreateSFX(_shellCollisionShellAudio, v); }
ResManager::AudioComponent* ResManager::PlaySFXButtonClick(float v) { return AudioManager::CreateSFX(_buttonClickAudio, v); }
ResManager::AudioComponent* ResManager::PlaySFXCoinGet(float v) { return AudioManager::CreateSFX(_coinGetAudio, v); }
ResManager::AudioComponent* ResManager::PlaySFXStageClear(float v) {
    return AudioManager::Create(_stageClearAudio, AudioPlayerType::SFX, v, false);
}
ResManager::AudioComponent* ResManager::PlaySFXGameOver(float v) {
    return AudioManager::Create(_gameOverAudio, AudioPlayerType::SFX, v, false);
}
ResManager::AudioComponent* ResManager::PlaySFXPowerUpAudio(float v) {
    return AudioManager::Create(_powerUpAudio, AudioPlayerType::SFX, v, false);
}

eng::SceneObject* ResManager::CreateShell(eng::Vec3 pos) {
    // Without a template there is nothing to create, so callers must be ready for null.
    if (_shell.empty()) return nullptr;
    return _shell.Instantiate(_shellParent.get(), pos, eng::Quat{});
}

eng::SceneObject* ResManager::CreateEnemy(eng::Vec3 pos) {
    if (_enemy.empty()) return nullptr;
    eng::SceneObject* enemy = _enemy.Instantiate(_enemyParent.get(), pos, eng::Quat{});
    // Instantiation is checked as well, so a null result is returned without touching its
    // transform.
    if (enemy) {
        eng::Vec3 local = enemy->transform()->localPosition();
        // Puts the enemy on its parent's own plane whatever depth pos carried: a local z of -5
        // becomes 0 while x and y stay. CreateShell makes no such correction.
        local.z = 0;
        enemy->transform()->SetLocalPosition(local);
    }
    return enemy;
}
