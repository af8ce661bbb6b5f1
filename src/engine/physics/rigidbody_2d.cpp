/*
 * Keeps a Box2D body in line with a component's settings. The fields behind Reflect hold the
 * wanted state, so their setters work before a body exists; the first enable creates the body from
 * them, and later changes go to field and body alike. Disabling only switches the body off, while
 * destroying the component removes it and lets its active colliders carry on as static ones. Awake
 * has to run before OnEnable, because no body is created without the world it fetches.
 */
#include "engine/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_limits.h"
#include "engine/physics/physics_world.h"

namespace eng {

ENG_COMPONENT(Rigidbody2D);

namespace {
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
    }
}
} // namespace

// After a normal OnDestroy body_ is already null and this does nothing.
Rigidbody2D::~Rigidbody2D() {
    // Teardown without hooks: let go of the fixtures the colliders still point at.
    if (world_ && body_) world_->DestroyBody(body_);
}

void Rigidbody2D::Awake() {
    world_ = PhysicsWorld::Current();
    if (!world_) Log::Warning("Rigidbody2D on '" + sceneObject()->Path() + "': no physics system; the body is not simulated");
}

void Rigidbody2D::CreateBody() {
    // A second enable finds the body in place and keeps it, along with its motion.
    if (!world_ || body_) return;
    body_ = world_->CreateBody(sceneObject(), int(ToB2(bodyType_)), this, nullptr);
    body_->SetBullet(bullet_);
    body_->SetGravityScale(PhysicsLimits::Clamp(gravityScale_, -1e3f, 1e3f));
    body_->SetFixedRotation(freezeRotation_);
    Vec2 v = PhysicsLimits::Velocity(initialVelocity_);
    body_->SetLinearVelocity({v.x, v.y});
    // Colliders that came first made static bodies of their own; they join this body now.
    for (Collider2D* c : sceneObject()->GetComponents<Collider2D>())
        if (c->fixture_ && !c->rigidbody_) {
            c->Detach();
            c->Attach();
        }
}

// Both conditions must hold, so enabling the component while simulated is off leaves the body
// disabled.
void Rigidbody2D::ApplyEnabled() {
    if (body_) body_->SetEnabled(simulated_ && isActiveAndEnabled());
}

void Rigidbody2D::OnEnable() {
    CreateBody();
    ApplyEnabled();
}

void Rigidbody2D::OnDisable() {
    if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::DestroyBody() {
    if (!world_ || !body_) return;
    std::vector<Collider2D*> attached;
    for (Collider2D* c : sceneObject()->GetComponents<Collider2D>())
        if (c->rigidbody_ == this) {
            // Box2D frees a body's fixtures with the body, so the colliders let go of theirs
            // first.
            c->Detach();
            attached.push_back(c);
        }
    world_->DestroyBody(body_);
    body_ = nullptr;
    // Colliders that stay go on as static ones.
    for (Collider2D* c : attached)
        if (c->isActiveAndEnabled()) c->Attach();
}

void Rigidbody2D::OnDestroy() { DestroyBody(); }

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    if (body_) body_->SetType(ToB2(type));
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return initialVelocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    // The limited value is what gets stored, so velocity() reports it even before there is a body.
    v = PhysicsLimits::Velocity(v);
    initialVelocity_ = v;
    if (body_) {
        body_->SetLinearVelocity({v.x, v.y});
        if (v.SqrLength() > 0 && body_->IsEnabled()) body_->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRad2Deg : 0; }

// No field backs this value: without a body the call has no effect. The limit applies in degrees,
// before conversion; 180 reaches Box2D as about 3.14.
void Rigidbody2D::SetAngularVelocity(float dps) {
    if (body_) body_->SetAngularVelocity(PhysicsLimits::Clamp(dps, -1e6f, 1e6f) * kDeg2Rad);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated_ == simulated) return;
    simulated_ = simulated;
    if (!body_) return;
    // Box2D keeps the velocity of a disabled body; the body resumes with it.
    b2Vec2 v = body_->GetLinearVelocity();
    float w = body_->GetAngularVelocity();
    ApplyEnabled();
    body_->SetLinearVelocity(v);
    body_->SetAngularVelocity(w);
}

// Only records the request; a second call before it is used replaces the target.
void Rigidbody2D::MovePosition(Vec2 p) {
    hasMove_ = true;
    moveTarget_ = p;
}

Vec2 Rigidbody2D::position() const {
    if (!body_) return transform()->position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::SetBullet(bool bullet) {
    bullet_ = bullet;
    if (body_) body_->SetBullet(bullet);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    // The field keeps the value as given and only the body gets the limited one: 5000 is stored as
    // 5000 but simulated as 1000.
    if (body_) body_->SetGravityScale(PhysicsLimits::Clamp(scale, -1e3f, 1e3f));
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_) body_->SetFixedRotation(freeze);
}

float Rigidbody2D::mass() const { return body_ ? body_->GetMass() : 0; }

} // namespace eng
