#pragma once
// A body in the 2D simulation. Its position is its object's world position (Z ignored):
// moving the object moves the body before the next step, and each step writes the body's
// position back. Colliders on the same object belong to it; colliders without a body on
// their object are static.
#include "engine/core/component.h"
#include "engine/core/enum_traits.h"
#include "engine/core/math.h"

class b2Body;

namespace eng {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const; // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    // Off: the body leaves the simulation where it is (no contacts, no ray hits) and keeps
    // its velocity; on: it goes on from there at that velocity.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    // Moves the body to this world position during the next step, sweeping through what
    // lies between (kinematic bodies push what they meet).
    void MovePosition(Vec2 position);
    // The body's position (the object's world position after the last step).
    Vec2 position() const;

    // Continuous collision against everything, and never carried through a static collider.
    bool bullet() const { return bullet_; }
    void SetBullet(bool bullet);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    float mass() const;

    template <class R> static void Reflect(R& r) {
        r.Field("bodyType", &Rigidbody2D::bodyType_);
        r.Field("velocity", &Rigidbody2D::initialVelocity_);
        r.Field("simulated", &Rigidbody2D::simulated_);
        r.Field("bullet", &Rigidbody2D::bullet_);
        r.Field("gravityScale", &Rigidbody2D::gravityScale_);
        r.Field("freezeRotation", &Rigidbody2D::freezeRotation_);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    void CreateBody();
    void DestroyBody();
    void ApplyEnabled();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    Vec2 initialVelocity_;
    bool simulated_ = true;
    bool bullet_ = false;
    float gravityScale_ = 1.0f;
    bool freezeRotation_ = true;

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    bool hasMove_ = false;
    Vec2 moveTarget_;
};

} // namespace eng

ENG_REFLECT_ENUM(eng::RigidbodyType2D, {"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2});
