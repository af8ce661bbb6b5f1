/*
 * Runs the cannon from set-up to death. Load registers it for updates and applies the current
 * levels; from then on UpdateMe turns the barrel and counts the reload. Fire takes the cannon off
 * the update list, so both stand still until the recoil animation ends and registers it again.
 * Contacts arrive through TakeDamage, which either rebuilds the shield or goes on to Die, and Die
 * reports upward through ArenaFlow. The flags _loaded, _registered and _listening keep these paths
 * from registering twice or reviving an unloaded cannon.
 */
#include "arena/base_cannon.h"

#include <algorithm>

#include "animation/simple_animator.h"
#include "arena/arena_flow.h"
#include "arena/camera_manager.h"
#include "arena/cannon_manager.h"
#include "arena/shell_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "flow/platform_bridge/external_manager.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_tool.h"
#include "flow/player_data/res_manager.h"
#include "framework/localization/localization_manager.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"
#include "framework/update/game_time_manager.h"
#include "framework/update/update_manager.h"
#include "framework/wiring/toasts.h"

namespace {

// Built in one place so that RemoveListener is given the same object and method as AddListener
// was.
Zeph::Common::Message::MessageEventHandler RecoverHandler(BaseCannon* cannon) {
    return Zeph::Common::Message::MessageEventHandler::Bind(cannon, &BaseCannon::RecoverShell);
}

} // namespace

void BaseCannon::Awake() {
    _cacheGO = sceneObject();
    _cacheTF = transform();
    OnAwake();
}

// The message listener added by the first set-up survives Unload and is removed only here.
void BaseCannon::OnDestroy() {
    UnRegister();
    if (_listening)
        Zeph::MessageCenter::Instance().RemoveListener(Zeph::MessageName::GetItem_ShellCover, RecoverHandler(this));
}

// The flag makes repeated calls harmless: Load, the end of a recoil and Unload can come in
// different orders.
void BaseCannon::Register() {
    if (_registered) return;
    _registered = true;
    Zeph::UpdateManager::RegisterUpdatable(this);
}

void BaseCannon::UnRegister() {
    if (!_registered) return;
    _registered = false;
    Zeph::UpdateManager::UnRegisterUpdatable(this);
}

// OnUpdate comes last, so a subclass sees the barrel and the reload already advanced for this
// frame.
void BaseCannon::UpdateMe() {
    float dt = TimeManager::DeltaTime();
    Rotate(dt);
    FireCountdown(dt);
    OnUpdate(dt);
}

void BaseCannon::Rotate(float deltaTime) {
    if (eng::Transform* barrel = _barrelTF.get())
        barrel->SetLocalRotation(barrel->localRotation() * eng::Quat::AngleZ(_rotateSpeed * deltaTime));
}

// _fireRate is the time between shots, so smaller is faster. At 0.5 with steps of 0.2 the sum goes
// 0.2, 0.4, 0.6 and the cannon is ready on the third step; the extra 0.1 is dropped.
void BaseCannon::FireCountdown(float deltaTime) {
    if (_fireState) return;
    _fireTime += deltaTime;
    if (_fireTime >= _fireRate) {
        _fireState = true;
        _fireTime = 0;
    }
}

// Load, Reset and Revive all come through here. This base version ignores the revive flag; an
// override can tell the cases apart.
void BaseCannon::SetupProperties(bool /*revive*/) {
    CannonInf inf = CannonManager::GetCannonInf(cannonType());
    _level = inf.Level;
    _shellCount = _inTeaching ? 1 : GameTool::AddClamped(inf.ShellCount, DataSystem::ShellCount());
    WriteShellCount();
    // Level 1 keeps the default. With a default of 0.5 and 0.05 per level, level 3 gives 0.5 -
    // 0.05 * 2 = 0.4.
    _fireRate = _defaultFireRate - _ratePerLevel * float(inf.FireRateLevel - 1);
    ChangeBody(inf);
    _fireTime = 0;
    _fireState = true;
    _hp = _curHp = inf.ShieldLevel;
    // Set-up runs many times in a cannon's life, but the listener is added once.
    if (!_listening) {
        _listening = true;
        Zeph::MessageCenter::Instance().AddListener(Zeph::MessageName::GetItem_ShellCover, RecoverHandler(this));
    }
}

void BaseCannon::Load(bool inTeaching) {
    // Must be set before SetupProperties, which reads it to choose the single tutorial shell.
    _inTeaching = inTeaching;
    _loaded = true;
    Register();
    SetupProperties(false);
}

void BaseCannon::Unload() {
    _loaded = false;
    UnRegister();
}

void BaseCannon::Reset() { SetupProperties(false); }

void BaseCannon::Revive() { SetupProperties(true); }

void BaseCannon::RecoverShell(Zeph::Message&) { SetShellCount(GameTool::AddClamped(_shellCount, RecoverCaculate())); }

// Integer division: level 1 gives 3 / 2 = 1, level 2 gives 2, level 3 still 2, level 4 gives 3.
int BaseCannon::RecoverCaculate() { return std::max(1, (DataSystem::ItemShellRecoverLevel() + 2) / 2); }

// Stores the value unclamped, so callers bound it. Stopping first restarts a pulse that is still
// playing.
void BaseCannon::SetShellCount(int value) {
    _shellCount = value;
    WriteShellCount();
    if (eng::AnimationPlayer* pulse = _shellCountTextAnim.get()) {
        pulse->Stop();
        pulse->Play();
    }
}

void BaseCannon::WriteShellCount() {
    if (eng::Text* text = _shellCountText.get()) text->SetText(std::to_string(_shellCount));
}

// Shield rings and collider radius follow the new level at once through ChangeBody, while hit
// points, stock and reload time stay as they are.
void BaseCannon::Upgrade() {
    ChangeBody(CannonManager::GetCannonInf(cannonType()));
    Zeph::MessageCenter::Instance().SendMessage(Zeph::MessageName::CannonUpgrade, std::any{});
}

void BaseCannon::ChangeBody(const CannonInf& inf) {
    if (CannonManager* manager = CannonManager::Instance()) {
        auto apply = [&](eng::Image* image, CannonBodyType body) {
            // The native size is taken after the sprite is set, because it depends on the sprite.
            if (!image) return;
            image->SetSprite(manager->GetCannonBodyTexture(cannonType(), body, inf.Level));
            image->SetNativeSize();
        };
        apply(_barrel.get(), CannonBodyType::Barrel);
        apply(_muzzle.get(), CannonBodyType::Muzzle);
    }
    // Runs even without a manager; then the old rings go, none are made and only the radius is
    // set.
    RefreshShield(inf.ShieldLevel);
}

void BaseCannon::RefreshShield(int shieldCount) {
    RemoveShield();
    CreateShield(shieldCount);
    SetColliderSize(shieldCount);
}

void BaseCannon::RemoveShield() {
    eng::Transform* parent = _shieldParent.get();
    if (!parent) return;
    // A copy of the list, so destroying rings cannot disturb the loop.
    std::vector<eng::SceneObject*> rings = parent->sceneObject()->children();
    for (eng::SceneObject* ring : rings) ring->world()->Destroy(ring);
}

void BaseCannon::CreateShield(int level) {
    eng::Transform* parent = _shieldParent.get();
    CannonManager* manager = CannonManager::Instance();
    if (!parent || !manager) return;
    eng::Quat rotation = _barrelTF ? _barrelTF->localRotation() : eng::Quat{};
    eng::World* world = parent->sceneObject()->world();
    // One ring per level, each with its own sprite: level 2 makes rings 1 and 2, level 0 makes
    // none.
    for (int i = 1; i <= level; ++i) {
        eng::SceneObject* ring = world->CreateObject("Shield", parent->sceneObject(), std::make_unique<eng::RectTransform>());
        ring->transform()->SetLocalPosition({0, 0, 0});
        ring->transform()->SetLocalScale({1, 1, 1});
        ring->transform()->SetLocalRotation(rotation);
        eng::Image* image = ring->AddComponent<eng::Image>();
        image->SetRaycastTarget(false);
        image->SetSprite(manager->GetCannonBodyTexture(cannonType(), CannonBodyType::Shield, i));
        image->SetNativeSize();
    }
}

void BaseCannon::SetColliderSize(int level) {
    eng::CircleCollider2D* collider = _collider.get();
    if (!collider) return;
    switch (level) {
    case 0: collider->SetRadius(60); break;
    case 1: collider->SetRadius(73); break;
    case 2: collider->SetRadius(85); break;
    default: break;
    }
}

// Each hit costs one point, whatever `damage` says. The fatal one returns early, without the shake
// or the shield sound.
void BaseCannon::TakeDamage(int /*damage*/) {
    // Contacts in the same step as the fatal one must not end the run a second time.
    if (_curHp <= 0) return;
    _curHp -= 1;
    if (_curHp <= 0) {
        Die();
        return;
    }
    if (CameraManager* camera = CameraManager::Instance()) camera->Shake(0.15f, 1, 500);
    if (ResManager* res = ResManager::Instance()) res->PlaySFXCannonShieldDestroy(0.5f);
    RefreshShield(_curHp - 1);
}

// In the tutorial the cannon only reports; it is neither hidden nor the run ended.
void BaseCannon::Die() {
    if (_inTeaching) {
        ArenaFlow::TeachCannonDie();
        return;
    }
    if (ResManager* res = ResManager::Instance()) res->PlaySFXCannonDeath(0.6f);
    if (CannonManager* manager = CannonManager::Instance()) manager->HideCannon();
    ArenaFlow::GameEnd(GameEndState::Collsiion);
}

void BaseCannon::Fire() {
    // These early returns leave _fireState set, so a refused shot costs no reload.
    if (!_fireState) return;
    if (ShellManager* shells = ShellManager::Instance(); shells && shells->ReachedLimit()) return;
    if (_shellCount <= 0) {
        // The handle turns false once the toast is gone, so repeated taps do not stack messages.
        if (!tempObj) tempObj = Zeph::Toasts::Show(Zeph::LocalizationManager::GetLocalizationText("no_bullet"), true);
        if (ResManager* res = ResManager::Instance()) res->PlaySFXButtonClick(1);
        return;
    }
    if (ResManager* res = ResManager::Instance()) res->PlaySFXShoot(0.15f);
    ExternalManager::HapticFeedback();
    // Must come before FireAnim, which registers again at once when it has nothing to animate; the
    // other way round the cannon would stay frozen.
    UnRegister();
    FireAnim();
    OnFire();
    // Taken after OnFire, which therefore still sees the stock before this shot.
    SetShellCount(_shellCount - 1);
    _fireState = false;
}

// Two legs, 0.08 back and 0.05 forward, so updates pause for about 0.13 of animation time per
// shot.
void BaseCannon::FireAnim() {
    SimpleAnimator* animator = SimpleAnimator::Instance();
    eng::Transform* muzzle = _muzzleBody.get();
    if (!animator || !muzzle) {
        if (_loaded) Register();
        return;
    }
    // Handles rather than pointers, since either object may be destroyed during the recoil.
    eng::Handle<BaseCannon> self(this);
    eng::Handle<eng::Transform> body(muzzle);
    animator->PlayDisplacementAnim(muzzle, {0, -20, 0}, 0.08f, 0, TimeType::Animation, [self, body] {
        SimpleAnimator* animator = SimpleAnimator::Instance();
        if (!animator || !body) return;
        animator->PlayDisplacementAnim(body.get(), {0, 0, 0}, 0.05f, 0, TimeType::Animation, [self] {
            if (BaseCannon* cannon = self.get(); cannon && cannon->_loaded) cannon->Register();
        });
    });
}
