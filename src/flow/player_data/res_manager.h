/*
 * Holds the sound clips, the shell and enemy templates and the parents for spawned objects, and
 * offers them through named operations, so callers need not know which clip or template is behind
 * each one. Reflect exposes every private field by name; the clips and templates have no setter,
 * so that is how they receive their values. The two parents can also be replaced at run time
 * through their setters, which affects later spawns only.
 */
#pragma once
// The game's catalogue of sounds and of the shell and enemy templates. Each play operation
// fixes its sound's kind and looping; callers pass the volume they want.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/scene_loader.h"
#include "framework/audio/audio_manager.h"
#include "framework/singleton/scene_singleton.h"

class ResManager : public Zeph::SceneSingleton<ResManager> {
public:
    using Clip = Zeph::Audio::Clip;
    using AudioComponent = Zeph::Audio::AudioComponent;

    // Both arguments go to the manager as given; with playOnAwake false the caller is expected to
    // start the returned player itself.
    AudioComponent* PlayBGM(float volume = 1, bool playOnAwake = true);
    // This and the effects below return the manager's player, or null when the clip is missing, so
    // check the result before using it. Omitting the volume plays at 1.
    AudioComponent* PlaySFXObstacleThornCollision(float volume = 1);
    AudioComponent* PlaySFXObstacleReboundCollision(float volume = 1);
    AudioComponent* PlaySFXObstacleCoinCollision(float volume = 1);
    AudioComponent* PlaySFXBossCollision(float volume = 1);
    AudioComponent* PlaySFXBossShow(float volume = 1);
    AudioComponent* PlaySFXEnemyDeath(float volume = 1);
    AudioComponent* PlaySFXCannonDeath(float volume = 1);
    AudioComponent* PlaySFXCannonShieldDestroy(float volume = 1);
    AudioComponent* PlaySFXShoot(float volume = 1);
    AudioComponent* PlaySFXShellDeath(float volume = 1);
    AudioComponent* PlaySFXCannonCollisionShell(float volume = 1);
    AudioComponent* PlaySFXShellCollisionShell(float volume = 1);
    AudioComponent* PlaySFXButtonClick(float volume = 1);
    AudioComponent* PlaySFXCoinGet(float volume = 1);
    AudioComponent* PlaySFXPowerUpAudio(float volume = 1);
    // The short tunes of a stage won and of a run lost.
    AudioComponent* PlaySFXStageClear(float volume = 1);
    AudioComponent* PlaySFXGameOver(float volume = 1);

    // A shell or an enemy from its template at pos, unrotated, under its registry's object
    // (the scene root while no registry object is set).
    eng::SceneObject* CreateShell(eng::Vec3 pos);
    // Unlike a shell, an enemy has its local z set to 0 after creation, so the depth in pos is not
    // kept. Both creation methods return null when their template is empty.
    eng::SceneObject* CreateEnemy(eng::Vec3 pos);
    // Objects already created stay under their old parent; only later CreateShell calls use the
    // new one.
    void SetShellParent(eng::SceneObject* parent) { _shellParent = parent; }
    void SetEnemyParent(eng::SceneObject* parent) { _enemyParent = parent; }
    // Null while no parent is set, so callers need to check it.
    eng::SceneObject* EnemyParent() const { return _enemyParent.get(); }

    // Clips by field, for the screens that create players themselves.
    const Clip& ButtonClickAudio() const { return _buttonClickAudio; }
    // Returned by reference to the member, so it must not be used after this component is
    // destroyed.
    const Clip& PowerUpAudio() const { return _powerUpAudio; }
    const Clip& ObstacleReboundCollisionAudio() const { return _obstacleReboundCollisionAudio; }

    // The quoted names are the keys under which the fields are exposed, so renaming one also means
    // changing whatever data refers to it. A new clip needs a line here as well as a member and a
    // play method; without the line it stays empty and its play method returns null.
    template <class R> static void Reflect(R& r) {
        r.Field("_shell", &ResManager::_shell);
        r.Field("_enemy", &ResManager::_enemy);
        r.Field("_shellParent", &ResManager::_shellParent);
        r.Field("_enemyParent", &ResManager::_enemyParent);
        r.Field("_bgmAudio", &ResManager::_bgmAudio);
        r.Field("_obstacleThornCollisionAudio", &ResManager::_obstacleThornCollisionAudio);
        r.Field("_obstacleReboundCollisionAudio", &ResManager::_obstacleReboundCollisionAudio);
        r.Field("_obstacleCoinCollisionAudio", &ResManager::_obstacleCoinCollisionAudio);
        r.Field("_bossCollisionAudio", &ResManager::_bossCollisionAudio);
        r.Field("_bossShowAudio", &ResManager::_bossShowAudio);
        r.Field("_enemyDeathAudio", &ResManager::_enemyDeathAudio);
        r.Field("_cannonDeathAudio", &ResManager::_cannonDeathAudio);
        r.Field("_cannonShieldDestroyAudio", &ResManager::_cannonShieldDestroyAudio);
        r.Field("_shootAudio", &ResManager::_shootAudio);
        r.Field("_shellDeathAudio", &ResManager::_shellDeathAudio);
        r.Field("_cannonCollisionShellAudio", &ResManager::_cannonCollisionShellAudio);
        r.Field("_shellCollisionShellAudio", &ResManager::_shellCollisionShellAudio);
        r.Field("_buttonClickAudio", &ResManager::_buttonClickAudio);
        r.Field("_coinGetAudio", &ResManager::_coinGetAudio);
        r.Field("_powerUpAudio", &ResManager::_powerUpAudio);
        r.Field("_stageClearAudio", &ResManager::_stageClearAudio);
        r.Field("_gameOverAudio", &ResManager::_gameOverAudio);
    }

private:
    // An empty template makes its creation method return null.
    eng::TemplateRef _shell;
    eng::TemplateRef _enemy;
    // Handles to objects that live in the scene; the creation methods read them at each spawn.
    eng::Handle<eng::SceneObject> _shellParent;
    eng::Handle<eng::SceneObject> _enemyParent;

    // One clip for each play method; a missing one silences just that sound, because the manager
    // then returns null.
    Clip _bgmAudio;
    Clip _obstacleThornCollisionAudio;
    Clip _obstacleReboundCollisionAudio;
    Clip _obstacleCoinCollisionAudio;
    Clip _bossCollisionAudio;
    Clip _bossShowAudio;
    Clip _enemyDeathAudio;
    Clip _cannonDeathAudio;
    Clip _cannonShieldDestroyAudio;
    Clip _shootAudio;
    Clip _shellDeathAudio;
    Clip _cannonCollisionShellAudio;
    Clip _shellCollisionShellAudio;
    Clip _buttonClickAudio;
    Clip _coinGetAudio;
    Clip _powerUpAudio;
    Clip _stageClearAudio;
    Clip _gameOverAudio;
};
