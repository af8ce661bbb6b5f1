/*
 * Drives one shell from launch to removal. Setup gives it heading, damage and look, Start
 * subscribes it to updates, and UpdateMe then holds its speed constant while the physics turns it.
 * Contacts are sorted by the other object's tag. _broken and _registered are shared by the break
 * path and OnDestroy, so that the shell leaves the manager and the update list once, whichever
 * comes first.
 */
#include "arena/shell.h"

#include <cmath>

#include "animation/simple_animator.h"
#include "arena/boss.h"
#include "arena/effect_manager.h"
#include "arena/emitter_effects.h"
#include "arena/enemy.h"
#include "arena/shell_manager.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "flow/platform_bridge/external_manager.h"
#include "flow/player_data/res_manager.h"
#include "framework/helpers/two_d_helper.h"
#include "framework/update/update_manager.h"

ENG_COMPONENT(Shell);

void Shell::Awake() {
    _cacheGO = sceneObject();
    _cacheTF = transform();
    _rb = sceneObject()->GetComponent<eng::Rigidbody2D>();
    // Registered on waking and not in Start, so the manager's count includes the shell before its
    // first frame.
    if (ShellManager* shells = ShellManager::Instance()) shells->RegisterShell(this);
}

// dir is expected to have length 1, because the launch velocity is dir * _speed without
// normalizing.
void Shell::Setup(int level, eng::Vec2 dir) {
    ShellStatus status = ShellManager::Instance() ? ShellManager::Instance()->GetStatus(level) : ShellStatus{};
    _dir = dir;
    // Divided as floats, so each level counts: level 1 gives about 1.33, level 2 about 1.67 and
    // level 3 gives 2.
    _damage = float(level) / 3.0f + 1.0f;
    if (eng::Rigidbody2D* rb = _rb.get()) rb->SetVelocity(dir * _speed);
    // An empty texture name, as in a default status, leaves the template's sprite in place.
    if (eng::Image* body = _body.get(); body && !status.Texture().empty()) body->SetSprite(status.Texture());
    _color = status.MainColor();
    if (eng::ParticleEmitter* trail = _trail.get()) {
        // A shell set up again (taken back from a pool) starts its streak where it is now.
        trail->Clear();
        trail->SetStartColor(eng::ColorRange{_color, _color});
    }
}

eng::ParticleEmitter* Shell::PS() {
    if (!_ps) _ps = sceneObject()->GetComponentInChildren<eng::ParticleEmitter>(true);
    return _ps.get();
}

void Shell::Start() {
    Zeph::UpdateManager::RegisterUpdatable(this);
    _registered = true;
    if (SimpleAnimator* animator = SimpleAnimator::Instance()) {
        eng::ParticleEmitter* ps = PS();
        eng::Transform* psTF = ps ? ps->transform() : nullptr;
        // Shrunk only when there is an animator to show the shell again; without one it keeps its
        // normal size.
        transform()->SetLocalScale({0, 0, 0});
        if (psTF) psTF->SetLocalScale({0, 0, 0});
        animator->PlayShellShow(transform(), psTF);
    }
}

void Shell::UpdateMe() {
    eng::Rigidbody2D* rb = _rb.get();
    if (!rb) return;
    eng::Vec2 v = rb->velocity();
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    // A body stopped dead (squeezed to a halt) keeps its last heading instead of NaN.
    if (length > 1e-6f) _dir = {v.x / length, v.y / length};
    // Takes the heading from the physics and the length from _speed. A velocity of (3, 4) has
    // length 5, so the heading is (0.6, 0.8) and at speed 50 the shell leaves with (30, 40).
    rb->SetVelocity(_dir * _speed);
}

void Shell::OnCollisionEnter2D(const eng::Collision2D& collision) {
    if (!_collision || !collision.other) return;
    using Zeph::TwoDHelper;
    eng::Vec3 p{collision.point.x, collision.point.y, 0};
    eng::Quat rot = TwoDHelper::GetRotation(TwoDHelper::GetAngle(collision.normal));
    eng::SceneObject& other = *collision.other;
    if (other.CompareTag("Enemy")) {
        Enemy* enemy = other.GetComponent<Enemy>();
        if (!enemy) return;
        enemy->TakeDamage(_damage);
        // Asked after the damage, so an enemy killed by this hit gets no light impact from here.
        if (enemy->Alive())
            if (EffectImpact* impact = EffectManager::CreateEffectLightImpact(p, rot)) impact->ChangeColor(enemy->MainColor());
    } else if (other.CompareTag("Boss")) {
        // The normal is turned round before the side is worked out: (0, -1) goes in as (0, 1). The
        // boss is looked up through the parents, so the tagged collider may sit on a child object.
        Zeph::TwoDDirection side = TwoDHelper::Get2DDirection(eng::Vec2{-collision.normal.x, -collision.normal.y});
        if (Boss* boss = other.GetComponentInParent<Boss>()) boss->TakeDamage(_damage, side);
        EffectManager::CreateEffectBossImpact(p, rot);
    } else if (other.CompareTag("Shell")) {
        EffectManager::CreateEffectLightImpact(_color, p, eng::Quat{});
        if (ResManager* res = ResManager::Instance()) res->PlaySFXShellCollisionShell(0.3f);
    } else if (other.CompareTag("Cannon")) {
        EffectManager::CreateEffectLightImpact(_color, p, eng::Quat{});
        if (ResManager* res = ResManager::Instance()) res->PlaySFXCannonCollisionShell(0.3f);
    } else {
        // Other contacts end here without haptics; an obstacle gives its own feedback in its
        // OnShellCollision.
        return;
    }
    ExternalManager::HapticFeedback();
}

void Shell::Broke(bool anim) {
    // Checked here as well as in Broken, or a second break would repeat the effect and sound.
    if (_broken) return;
    if (anim) {
        EffectManager::CreateEffectShellBroke(transform()->position(), eng::Quat{}, _color);
        if (ResManager* res = ResManager::Instance()) res->PlaySFXShellDeath(0.3f);
    }
    Broken();
}

void Shell::Broken() {
    if (_broken) return;
    // Set before unregistering: removing the last shell can end the run, and a call that comes
    // back here from that must find the shell already broken.
    _broken = true;
    if (ShellManager* shells = ShellManager::InstanceIfCreated()) shells->UnRegisterShell(this);
    if (_registered) Zeph::UpdateManager::UnRegisterUpdatable(this);
    _registered = false;
    sceneObject()->world()->Destroy(sceneObject());
}

void Shell::OnDestroy() {
    // Destroyed some other way (with its parent or the scene): leave the registry too.
    if (_registered) Zeph::UpdateManager::UnRegisterUpdatable(this);
    _registered = false;
    // After a normal break the manager has already dropped this shell, so nothing is left to do.
    if (!_broken)
        if (ShellManager* shells = ShellManager::InstanceIfCreated()) {
            _broken = true;
            shells->UnRegisterShell(this);
        }
}
