#pragma once
// The cannon: turns its barrel, reloads, fires shells from its stock, carries a shield of a
// few hit points and dies when the last one goes. The power-up levels are applied at every
// set-up (Load, Reset, Revive); Upgrade changes only the look until then.
#include <string>

#include "engine/anim/animation_player.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/player_data/cannon_inf.h"
#include "flow/player_data/cannon_type.h"
#include "framework/message/message.h"
#include "framework/update/updatable.h"

class BaseCannon : public eng::Component, public Zeph::IUpdatable {
public:
    void UpdateMe() override;
    virtual CannonType cannonType() const = 0;

    virtual void SetupProperties(bool revive);
    // End of the "show" clip / start of the "hide" clip.
    virtual void Showed() {}
    virtual void Hide() {}
    virtual void Load(bool inTeaching = false);
    virtual void Unload();
    virtual void Reset();
    virtual void Revive();
    virtual void RecoverShell(Zeph::Message& msg);
    // Shells a shell-recover item gives back: max(1, (level + 2) / 2).
    virtual int RecoverCaculate();
    virtual void OnUpdate(float dt) {}
    virtual void OnFire() {}

    int ShellCount() const { return _shellCount; }
    // Shows the new stock with a pulse.
    void SetShellCount(int value);
    void Upgrade();
    void ChangeBody(const CannonInf& inf);
    void CreateShield(int level);
    void RemoveShield();
    void RefreshShield(int shieldCount);
    // 60, 73 and 85 for 0, 1 and 2 rings; any other count keeps the radius.
    void SetColliderSize(int level);
    void Rotate(float deltaTime);
    void FireCountdown(float deltaTime);
    void TakeDamage(int damage);
    void Die();
    void Fire();
    void FireAnim();

    // Read by tests and the screens.
    bool FireState() const { return _fireState; }
    int Hp() const { return _hp; }
    int CurHp() const { return _curHp; }
    int Level() const { return _level; }
    float FireRate() const { return _fireRate; }
    bool IsLoaded() const { return _loaded; }
    eng::Transform* BarrelTF() const { return _barrelTF.get(); }
    eng::CircleCollider2D* Collider() const { return _collider.get(); }
    eng::Transform* ShieldParent() const { return _shieldParent.get(); }

    template <class R> static void Reflect(R& r) {
        r.Field("_rotateSpeed", &BaseCannon::_rotateSpeed);
        r.Field("_barrelTF", &BaseCannon::_barrelTF);
        r.Field("_muzzleBody", &BaseCannon::_muzzleBody);
        r.Field("_shieldParent", &BaseCannon::_shieldParent);
        r.Field("_collider", &BaseCannon::_collider);
        r.Field("_shellCountText", &BaseCannon::_shellCountText);
        r.Field("_shellCountTextAnim", &BaseCannon::_shellCountTextAnim);
        r.Field("_barrel", &BaseCannon::_barrel);
        r.Field("_muzzle", &BaseCannon::_muzzle);
        r.Field("_defaultFireRate", &BaseCannon::_defaultFireRate);
        r.Field("_ratePerLevel", &BaseCannon::_ratePerLevel);
        r.Method("Fire", &BaseCannon::Fire);
    }

    void Awake() final;
    void Start() final { OnStart(); }
    void OnDestroy() override;

protected:
    virtual void OnAwake() {}
    virtual void OnStart() {}
    void Register();
    void UnRegister();

    float _rotateSpeed = 15;
    eng::Handle<eng::Transform> _barrelTF;
    eng::Handle<eng::Transform> _muzzleBody;
    eng::Handle<eng::Transform> _shieldParent;
    eng::Handle<eng::CircleCollider2D> _collider;
    eng::Handle<eng::Text> _shellCountText;
    eng::Handle<eng::AnimationPlayer> _shellCountTextAnim;
    eng::Handle<eng::Image> _barrel, _muzzle;
    float _defaultFireRate = 0.5f;
    float _ratePerLevel = 0;
    eng::Handle<eng::SceneObject> _cacheGO;
    eng::Handle<eng::Transform> _cacheTF;
    int _hp = 0;
    int _curHp = 0;
    int _level = 0;
    float _fireRate = 0.5f;
    float _fireTime = 0;
    bool _fireState = false;
    int _shellCount = 0;
    bool _inTeaching = false;
    eng::Handle<eng::SceneObject> tempObj;

private:
    void WriteShellCount();
    // Between Load and Unload; the end of a recoil only re-registers a loaded cannon.
    bool _loaded = false;
    bool _registered = false;
    bool _listening = false;
};
