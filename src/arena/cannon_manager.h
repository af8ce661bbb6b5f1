#pragma once
// The cannons placed in the arena, the current one, the power-up cost table, the sprite
// tables by level and the cannon's "show"/"hide" clips.
#include <functional>
#include <string>
#include <vector>

#include "arena/cannon_power_up_type.h"
#include "arena/cannon_records.h"
#include "engine/anim/animation_player.h"
#include "engine/core/handle.h"
#include "flow/player_data/cannon_inf.h"
#include "flow/player_data/cannon_type.h"
#include "framework/singleton/scene_singleton.h"

class BaseCannon;

class CannonManager : public Zeph::SceneSingleton<CannonManager> {
public:
    void ChangeCannon(CannonType type);
    BaseCannon* GetCannon(CannonType type);
    void ShowCannon();
    void HideCannon();
    void CannonDie() { HideCannon(); }
    void LoadCannon(bool inTeaching);
    void UnloadCannon();
    void ResetCannon();
    void ReviveCannon();

    static CannonInf GetCannonInf(CannonType type);
    // -1 for a kind outside the enumeration.
    static int32_t GetCannonLevel(CannonType type, CannonPowerUpType kind);
    CannonPowerUpInf GetCannonPowerUpInf(CannonType type) const;
    int32_t GetCannonLimit(CannonType type, CannonPowerUpType kind) const;
    int32_t GetUnlcokCost(CannonType type) const;
    // The first purchase costs the default cost, each further one the cost per level more.
    int32_t GetPowerUpCost(CannonType type, CannonPowerUpType kind) const;
    bool IsMaxLevel(CannonType type, CannonPowerUpType kind) const;
    static bool IsUnlock(CannonType type);
    // The sprite of the last table row for the kind whose level the given level has reached;
    // empty below the first row.
    std::string GetCannonBodyTexture(CannonType type, CannonBodyType bodyType, int32_t level) const;

    void CannonPowerUp(CannonType cannonType, CannonPowerUpType kind);
    void SingleCannonPowerUp(CannonPowerUpType kind);
    static void UnlockCannon(CannonType type);
    static void UnlockSingleCannon();
    static void UnlockThreeCannon() {}

    // Clip events.
    void OnCannonShowAnimFnishedHandler();
    void OnCannonHideAnimStartHandler();
    void OnCannonHideAnimFinishedHandler();

    BaseCannon* CurCannon() const;
    CannonType CurCannonType() const { return _curCannonType; }
    // Runs once, at the end of the next "show" clip.
    std::vector<std::function<void()>> showFinsihed;

    template <class R> static void Reflect(R& r) {
        r.Field("_powerUpInfs", &CannonManager::_powerUpInfs);
        r.Field("_cannons", &CannonManager::_cannons);
        r.Field("_barrelTextures", &CannonManager::_barrelTextures);
        r.Field("_muzzleTextures", &CannonManager::_muzzleTextures);
        r.Field("_shieldTextures", &CannonManager::_shieldTextures);
        r.Field("_animComp", &CannonManager::_animComp);
        r.Method("OnCannonShowAnimFnishedHandler", &CannonManager::OnCannonShowAnimFnishedHandler);
        r.Method("OnCannonHideAnimStartHandler", &CannonManager::OnCannonHideAnimStartHandler);
        r.Method("OnCannonHideAnimFinishedHandler", &CannonManager::OnCannonHideAnimFinishedHandler);
    }

protected:
    void OnInit() override { LoadData(); }

private:
    void LoadData();
    const CannonPowerUpInf* FindPowerUpInf(CannonType type) const;

    std::vector<CannonPowerUpInf> _powerUpInfs;
    std::vector<eng::Handle<BaseCannon>> _cannons;
    std::vector<CannonTexture> _barrelTextures, _muzzleTextures, _shieldTextures;
    eng::Handle<eng::AnimationPlayer> _animComp;
    eng::Handle<BaseCannon> _curCannon;
    CannonType _curCannonType = CannonType::Single;
};
