#pragma once
// A shell: flies at a constant speed, bounces off everything, hurts enemies and the boss
// it touches, and stays in play until a thorn breaks it or the arena is cleared.
#include "engine/anim/particle_emitter.h"
#include "engine/core/collision.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/update/updatable.h"

class Shell : public eng::Component, public Zeph::IUpdatable {
public:
    // Right after creation: look, damage (level / 3 + 1) and velocity.
    void Setup(int level, eng::Vec2 dir);
    // With anim: the break effect and sound first.
    void Broke(bool anim = true);
    // Leaves play without effect.
    void Broken();
    void SetCollision(bool active) { _collision = active; }
    bool Collision() const { return _collision; }

    eng::Vec2 MoveDir() const { return _dir; }
    float Damage() const { return _damage; }
    float Speed() const { return _speed; }
    eng::Color MainColor() const { return _color; }
    eng::SceneObject* CacheGO() const { return _cacheGO.get(); }
    eng::Transform* CacheTF() const { return _cacheTF.get(); }
    eng::Image* CR() const { return _body.get(); }
    eng::ParticleEmitter* PS();
    eng::Rigidbody2D* Rb() const { return _rb.get(); }

    void UpdateMe() override;

    template <class R> static void Reflect(R& r) {
        r.Field("_speed", &Shell::_speed);
        r.Field("_bodyRT", &Shell::_bodyRT);
        r.Field("_body", &Shell::_body);
        r.Field("_trail", &Shell::_trail);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

private:
    float _speed = 50;
    eng::Handle<eng::RectTransform> _bodyRT;
    eng::Handle<eng::Image> _body;
    eng::Handle<eng::ParticleEmitter> _trail;
    bool _collision = true;
    eng::Handle<eng::SceneObject> _cacheGO;
    eng::Handle<eng::Transform> _cacheTF;
    eng::Handle<eng::ParticleEmitter> _ps;
    eng::Handle<eng::Rigidbody2D> _rb;
    eng::Vec2 _dir{0, 0};
    float _damage = 0;
    eng::Color _color = eng::Color::White();
    bool _registered = false;
    bool _broken = false;
};
