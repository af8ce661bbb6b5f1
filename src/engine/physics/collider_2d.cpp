/*
 * Keeps one Box2D fixture in step with an enabled component. Enabling builds the fixture on the
 * rigidbody's body, or on a static body made for this collider; disabling or destruction removes
 * it. A null fixture means the collider is out of the simulation, so the setters then only store
 * their value and the next attach reads it. Subclasses supply the shape through BuildShape, and
 * its sizes pass the physics limits before Box2D sees them.
 */
#include "engine/physics/collider_2d.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_limits.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace eng {

namespace {
// The sign is dropped, so a mirrored object with scale -2 counts as 2 and sizes stay positive.
Vec2 ObjectScale(const Collider2D* c) {
    Vec3 s = c->transform()->lossyScale();
    return {std::fabs(s.x), std::fabs(s.y)};
}

// Box2D shapes from our description; sizes keep a small minimum so they stay valid.
void SetCircle(const Collider2D::Shape& s, b2CircleShape& circle) {
    Vec2 c = PhysicsLimits::Point(s.center);
    circle.m_p.Set(c.x, c.y);
    circle.m_radius = PhysicsLimits::Extent(s.radius, 1e-4f);
}
void SetBox(const Collider2D::Shape& s, b2PolygonShape& poly) {
    Vec2 c = PhysicsLimits::Point(s.center);
    poly.SetAsBox(PhysicsLimits::Extent(s.halfExtents.x, 0.01f), PhysicsLimits::Extent(s.halfExtents.y, 0.01f),
                  {c.x, c.y}, 0);
}
void Fill(const Collider2D::Shape& s, b2CircleShape& circle, b2PolygonShape& poly) {
    if (s.circle) SetCircle(s, circle);
    else SetBox(s, poly);
}
float Friction(const PhysicsMaterial2D& m) { return PhysicsLimits::Clamp(m.friction, 0, PhysicsLimits::kMaxFriction); }
float Bounciness(const PhysicsMaterial2D& m) {
    return PhysicsLimits::Clamp(m.bounciness, 0, PhysicsLimits::kMaxBounciness);
}
} // namespace

Collider2D::~Collider2D() {
    if (!world_ || !fixture_) return;
    b2Body* body = fixture_->GetBody();
    // The fixture goes before the body, because destroying a body frees the fixtures still on it.
    body->DestroyFixture(fixture_);
    fixture_ = nullptr;
    if (ownBody_) world_->DestroyBody(ownBody_);
    ownBody_ = nullptr;
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return fixture_ ? rigidbody_ : nullptr; }

void Collider2D::OnEnable() { Attach(); }
void Collider2D::OnDisable() { Detach(); }

void Collider2D::Attach() {
    if (fixture_) return;
    world_ = PhysicsWorld::Current();
    if (!world_) {
        Log::Warning("Collider on '" + sceneObject()->Path() + "': no physics system; it takes no part in collisions");
        return;
    }
    Rigidbody2D* rb = sceneObject()->GetComponent<Rigidbody2D>();
    b2Body* body = nullptr;
    // A rigidbody counts only once it has a body; until then the collider is built as a static
    // one.
    if (rb && rb->body_) {
        body = rb->body_;
        rigidbody_ = rb;
    } else {
        ownBody_ = world_->CreateBody(sceneObject(), int(b2_staticBody), nullptr, this);
        body = ownBody_;
        rigidbody_ = nullptr;
    }
    builtScale_ = ObjectScale(this);
    b2CircleShape circle;
    b2PolygonShape poly;
    // Box2D clones the shape when it creates the fixture, so these locals need not outlive the
    // call.
    Shape s = BuildShape(builtScale_);
    Fill(s, circle, poly);
    b2FixtureDef def;
    def.shape = s.circle ? static_cast<b2Shape*>(&circle) : static_cast<b2Shape*>(&poly);
    def.density = 1;
    def.friction = Friction(material_);
    def.restitution = Bounciness(material_);
    def.restitutionThreshold = 0;
    def.filter.categoryBits = category_;
    def.filter.maskBits = mask_;
    // The way back from a fixture to its collider: contacts, ray casts and scale changes in the
    // physics world all read this pointer.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixture_ = body->CreateFixture(&def);
}

void Collider2D::Detach() {
    if (!world_ || !fixture_) return;
    fixture_->GetBody()->DestroyFixture(fixture_);
    fixture_ = nullptr;
    if (ownBody_) world_->DestroyBody(ownBody_);
    ownBody_ = nullptr;
    rigidbody_ = nullptr;
}

void Collider2D::Reshape() {
    if (!fixture_) return;
    builtScale_ = ObjectScale(this);
    Shape s = BuildShape(builtScale_);
    b2Shape* shape = fixture_->GetShape();
    // Changed in place: the contacts that are touching stay touching (no second begin).
    if (s.circle && shape->GetType() == b2Shape::e_circle) SetCircle(s, *static_cast<b2CircleShape*>(shape));
    else if (!s.circle && shape->GetType() == b2Shape::e_polygon) SetBox(s, *static_cast<b2PolygonShape*>(shape));
    b2Body* body = fixture_->GetBody();
    // Mass comes from density times area, so a new size or offset changes the mass, centre and
    // inertia of the body.
    body->ResetMassData();
    // Moving the body to where it is refreshes the fixture's bounds in the broad phase.
    body->SetTransform(body->GetPosition(), body->GetAngle());
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    Reshape();
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& m) {
    material_ = m;
    // Contacts that already exist keep the friction and restitution they were made with; new
    // contacts use these.
    if (fixture_) {
        fixture_->SetFriction(Friction(m));
        fixture_->SetRestitution(Bounciness(m));
    }
}

void Collider2D::SetFilter(uint16_t category, uint16_t mask) {
    category_ = category;
    mask_ = mask;
    if (fixture_) {
        b2Filter f;
        f.categoryBits = category;
        f.maskBits = mask;
        // Going through Box2D's setter makes it filter the existing contacts again.
        fixture_->SetFilterData(f);
    }
}

bool Collider2D::OverlapPoint(Vec2 p) const { return fixture_ && fixture_->TestPoint({p.x, p.y}); }

} // namespace eng
