/*
 * Runs the Box2D simulation and keeps it matched with the scene's transforms. Each body has a link
 * that remembers the transform state last seen, so only objects changed from outside are copied
 * in. A step copies transforms in, applies requested moves, simulates, corrects pressed bullets,
 * writes positions back, then delivers contacts and calls the step hooks. Contacts are buffered
 * while Box2D runs, so handlers see final positions and may change the world. Ray casts copy
 * transforms in first, so they also see moves made between steps.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/collision.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_limits.h"
#include "engine/physics/rigidbody_2d.h"

namespace eng {

namespace {
PhysicsWorld* g_current = nullptr;

// A ray "without limit" still needs an end point; this is far beyond any arena while
// keeping the hit point precise in float.
constexpr float kUnlimitedRay = 1000.0f;

// Reads the pointer that Collider2D::Attach stored in the fixture.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
// Where an object stands as Box2D may take it.
b2Vec2 BodyPoint(Vec2 v) { return ToB2(PhysicsLimits::Point(v)); }
float BodyAngle(float radians) { return std::isfinite(radians) ? radians : 0.0f; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// Sum of the versions of the transforms from the object up to its root: any change along
// the chain raises it (versions only grow).
uint64_t ChainVersion(const SceneObject* o) {
    uint64_t v = 0;
    for (; o; o = o->parent()) v += o->transform()->version();
    return v;
}

Vec2 Scale2(const Transform* t) {
    Vec3 s = t->lossyScale();
    return {std::fabs(s.x), std::fabs(s.y)};
}
} // namespace

SceneObject* RaycastHit2D::sceneObject() const { return collider ? collider->sceneObject() : nullptr; }

// Collects the contacts that begin during a step; they are delivered after it.
class PhysicsWorld::ContactBuffer : public b2ContactListener {
public:
    // Writes into the world's own contact list, which must outlive this listener. Box2D is locked
    // during its step and lets no body or fixture be created or destroyed, so nothing but
    // recording happens here.
    explicit ContactBuffer(std::vector<Contact>& out) : out_(out) {}
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) return;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        Contact c;
        c.a = ColliderOf(fa);
        c.b = ColliderOf(fb);
        // World manifold points are meaningful only up to the manifold's point count; without any,
        // the point stays at its default.
        c.point = contact->GetManifold()->pointCount > 0 ? FromB2(wm.points[0]) : Vec2{};
        c.normal = FromB2(wm.normal);
        out_.push_back(c);
    }

private:
    std::vector<Contact>& out_;
};

PhysicsWorld* PhysicsWorld::Current() { return g_current; }
void PhysicsWorld::SetCurrent(PhysicsWorld* world) { g_current = world; }

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    listener_ = std::make_unique<ContactBuffer>(contacts_);
    world_->SetContactListener(listener_.get());
    // The first world made becomes current by itself; a later one has to be set.
    if (!g_current) g_current = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the simulation let go of it.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (Collider2D* c = ColliderOf(f)) {
                c->fixture_ = nullptr;
                c->ownBody_ = nullptr;
                c->rigidbody_ = nullptr;
                c->world_ = nullptr;
            }
    }
    // A rigidbody may have no fixtures, so the walk above can't reach it; the links can. Clearing
    // these pointers keeps later component destructors from using freed bodies.
    for (Link& l : links_)
        if (l.rigidbody) {
            l.rigidbody->body_ = nullptr;
            l.rigidbody->world_ = nullptr;
        }
    world_->SetContactListener(nullptr);
    if (g_current == this) g_current = nullptr;
}

Vec2 PhysicsWorld::gravity() const { return FromB2(world_->GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 g) { world_->SetGravity(ToB2(g)); }

b2Body* PhysicsWorld::CreateBody(SceneObject* object, int type, Rigidbody2D* rb, Collider2D* collider) {
    Transform* t = object->transform();
    b2BodyDef def;
    def.type = b2BodyType(type);
    Vec2 p = t->position().xy();
    def.position = BodyPoint(p);
    def.angle = BodyAngle(t->zRadians());
    b2Body* body = world_->CreateBody(&def);
    Link l;
    l.body = body;
    l.rigidbody = rb;
    l.collider = collider;
    l.chainVersion = ChainVersion(object);
    l.parent = object->parent();
    l.scale = Scale2(t);
    // Keeps the unclamped position, since the sync compares it with the transform's own value. A
    // clamped one would differ on every look for an object beyond the limit.
    l.lastPosition = p;
    // The body stores the index of its link, which gives lookup without a search. DestroyBody must
    // keep the index right when links move.
    body->GetUserData().pointer = links_.size();
    links_.push_back(l);
    return body;
}

PhysicsWorld::Link* PhysicsWorld::LinkOf(b2Body* body) {
    size_t i = body->GetUserData().pointer;
    // The body is compared as well as the index, so a stale index gives null and not another
    // body's link.
    return i < links_.size() && links_[i].body == body ? &links_[i] : nullptr;
}

void PhysicsWorld::DestroyBody(b2Body* body) {
    if (!body) return;
    size_t i = body->GetUserData().pointer;
    if (i < links_.size() && links_[i].body == body) {
        // The last link fills the gap, so removal needs no shifting: with five links, removing
        // index 1 moves link 4 there and renumbers its body. Link order therefore changes, and
        // pointers to links don't survive this call.
        if (i + 1 != links_.size()) {
            links_[i] = links_.back();
            links_[i].body->GetUserData().pointer = i;
        }
        links_.pop_back();
    }
    // Box2D frees the remaining fixtures with the body, so their colliders must let go first.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (Collider2D* c = ColliderOf(f)) c->fixture_ = nullptr;
    world_->DestroyBody(body);
}

void PhysicsWorld::SyncFromObjects() {
    // Ray casts sync too, many a frame: when no transform changed since the last sync there
    // is nothing to look at (new bodies start where their objects are).
    if (Transform::changeCount() == syncedAt_) return;
    syncedAt_ = Transform::changeCount();
    for (Link& l : links_) {
        SceneObject* o = l.rigidbody ? l.rigidbody->sceneObject() : l.collider->sceneObject();
        uint64_t v = ChainVersion(o);
        // The parent is compared too, because moving to another parent could leave the sum of
        // versions unchanged.
        if (v == l.chainVersion && o->parent() == l.parent) continue;
        l.chainVersion = v;
        l.parent = o->parent();
        Transform* t = o->transform();
        Vec2 p = t->position().xy();
        float angle = BodyAngle(t->zRadians());
        if (p != l.lastPosition || std::fabs(angle - l.body->GetAngle()) > 1e-6f) {
            l.body->SetTransform(BodyPoint(p), angle);
            l.lastPosition = p;
            // A sleeping body isn't simulated, so one moved from outside is woken to react to its
            // new surroundings.
            if (l.body->GetType() != b2_staticBody) l.body->SetAwake(true);
        }
        Vec2 s = Scale2(t);
        if (s != l.scale) {
            l.scale = s;
            // Each collider on the body rebuilds its shape from the new scale; the contacts stay
            // as they are.
            for (b2Fixture* f = l.body->GetFixtureList(); f; f = f->GetNext())
                if (Collider2D* c = ColliderOf(f)) c->Reshape();
        }
    }
}

void PhysicsWorld::WriteBack() {
    for (Link& l : links_) {
        b2Body* b = l.body;
        // Static, disabled and sleeping bodies were not moved by the step, so their transforms are
        // left alone.
        if (!l.rigidbody || b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) continue;
        if (!PhysicsLimits::Finite(FromB2(b->GetPosition())) || !PhysicsLimits::Finite(FromB2(b->GetLinearVelocity())) ||
            !std::isfinite(b->GetAngle())) {
            // Only extreme data gets here; a body that left the numbers would stop every
            // later step and ray cast, so it is put back where it was, at rest.
            Log::Warning("Physics: the body of '" + l.rigidbody->sceneObject()->Path() +
                         "' left the finite numbers; stopped it where it was");
            b->SetTransform(BodyPoint(l.before), 0);
            b->SetLinearVelocity({0, 0});
            b->SetAngularVelocity(0);
        }
        Vec2 p = FromB2(b->GetPosition());
        SceneObject* o = l.rigidbody->sceneObject();
        Transform* t = o->transform();
        bool moved = p != l.lastPosition;
        if (moved) {
            // A root's local position is its world position, so it is written directly; a child
            // goes through the world setter. Both keep Z, which the simulation doesn't know.
            if (o->parent()) {
                t->SetPosition(Vec3{p.x, p.y, t->position().z});
            } else {
                Vec3 lp = t->localPosition();
                t->SetLocalPosition({p.x, p.y, lp.z});
            }
            l.lastPosition = p;
        }
        bool turned = !b->IsFixedRotation() && b->GetAngularVelocity() != 0;
        if (turned) {
            float deg = b->GetAngle() * kRad2Deg;
            if (o->parent()) {
                t->SetRotation(Quat::AngleZ(deg));
            } else {
                t->SetLocalRotation(Quat::AngleZ(deg));
            }
        }
        // Takes in the version change made by this write. Without it the next sync would treat the
        // simulation's own movement as a change from outside.
        if (moved || turned) l.chainVersion = ChainVersion(o);
    }
}

namespace {
// The first static surface the segment enters from outside (fixtures of 'self' ignored).
class StaticCrossing : public b2RayCastCallback {
public:
    StaticCrossing(b2Body* self, b2Vec2 from) : self_(self), from_(from) {}
    // Box2D reports fixtures in no fixed order. Returning -1 skips a fixture, and returning the
    // fraction cuts the ray there, so a later report can only be nearer and the last one kept is
    // the first surface.
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (f->GetBody() == self_ || f->GetBody()->GetType() != b2_staticBody || f->IsSensor()) return -1;
        // A surface that already holds the start point is not entered from outside.
        if (f->TestPoint(from_)) return -1;
        hit = true;
        this->point = point;
        this->normal = normal;
        return fraction;
    }
    bool hit = false;
    b2Vec2 point, normal;

private:
    b2Body* self_;
    b2Vec2 from_;
};

// The farthest reach of the shapes from the body's origin, whatever its angle: a circle of radius
// 0.5 centred 1 unit away gives 1.5.
float ExtentOf(b2Body* b) {
    float r = 0;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        const b2Shape* s = f->GetShape();
        if (s->GetType() == b2Shape::e_circle) {
            auto* c = static_cast<const b2CircleShape*>(s);
            r = std::max(r, c->m_p.Length() + c->m_radius);
        } else if (s->GetType() == b2Shape::e_polygon) {
            auto* p = static_cast<const b2PolygonShape*>(s);
            for (int i = 0; i < p->m_count; ++i) r = std::max(r, p->m_vertices[i].Length() + p->m_radius);
        }
    }
    return r;
}
} // namespace

void PhysicsWorld::KeepBulletsInside() {
    // Kinematic bodies have unlimited mass and can press a dynamic body through a wall.
    // A bullet's centre must never cross a static surface: if it did during the step, it
    // goes back in front of that surface and its velocity is reflected.
    for (Link& l : links_) {
        b2Body* b = l.body;
        if (!l.rigidbody || !b->IsBullet() || b->GetType() != b2_dynamicBody || !b->IsEnabled()) continue;
        // Only a push from a kinematic body can do it (continuous collision stops the rest).
        bool pressed = false;
        for (b2ContactEdge* ce = b->GetContactList(); ce && !pressed; ce = ce->next)
            pressed = ce->other->GetType() == b2_kinematicBody && ce->contact->IsTouching();
        if (!pressed) continue;
        b2Vec2 from = ToB2(l.before), to = b->GetPosition();
        // A ray needs some length; Box2D asserts on one whose ends coincide.
        if ((to - from).LengthSquared() < 1e-12f) continue;
        StaticCrossing cb(b, from);
        world_->RayCast(&cb, from, to);
        if (!cb.hit) continue;
        float extent = ExtentOf(b);
        b2Vec2 n = cb.normal;
        // For a wall at x = 10 with normal (-1, 0) and extent 0.5, this is just under 9.5. A start
        // at 9.7 is moved back to that point, while a start at 9 is farther from the wall and is
        // used itself.
        b2Vec2 back = cb.point + (extent + b2_linearSlop) * n;
        // Not past the start: the body may only have been squeezed a little.
        if (b2Dot(back - from, n) < 0) back = from;
        b->SetTransform(back, b->GetAngle());
        b2Vec2 v = b->GetLinearVelocity();
        float into = b2Dot(v, n);
        // Turns round only the part heading into the surface: velocity (5, 2) against normal (-1,
        // 0) has into = -5 and becomes (-5, 2). A body already leaving keeps its velocity.
        if (into < 0) b->SetLinearVelocity(v - 2 * into * n);
    }
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    SyncFromObjects();
    struct Move { b2Body* body; b2Vec2 velocity; };
    std::vector<Move> moves;
    for (Link& l : links_) {
        // Taken after the sync and before simulating: the bullet check casts from here, and a body
        // with non-finite values is put back here.
        l.before = FromB2(l.body->GetPosition());
        Rigidbody2D* rb = l.rigidbody;
        if (!rb || !rb->hasMove_) continue;
        // A move request lasts for one step and is used up even when the body is disabled.
        rb->hasMove_ = false;
        if (!l.body->IsEnabled()) continue;
        // Box2D caps a body's travel per step: a longer move is a jump, not a sweep.
        rb->moveTarget_ = PhysicsLimits::Point(rb->moveTarget_);
        if ((rb->moveTarget_ - l.before).Length() > 0.9f * b2_maxTranslation) {
            l.body->SetTransform(ToB2(rb->moveTarget_), l.body->GetAngle());
            // The jump becomes the new start, so the bullet check doesn't see it as a crossing.
            l.before = rb->moveTarget_;
            continue;
        }
        moves.push_back({l.body, l.body->GetLinearVelocity()});
        // The velocity that covers the distance in exactly one step: 0.1 units in 0.02 seconds is
        // 5 units per second.
        l.body->SetLinearVelocity(ToB2((rb->moveTarget_ - l.before) / dt));
        l.body->SetAwake(true);
    }
    world_->Step(dt, 8, 3);
    // The sweep velocity was only a means to reach the target, so the body gets back the one it
    // had before the step.
    for (Move& m : moves) m.body->SetLinearVelocity(m.velocity);
    KeepBulletsInside();
    WriteBack();
    ++stepCount_;
    Deliver();
    // Works on a copy, so a hook may add or remove hooks. One added now first runs in the next
    // step; one removed now may still run in this one.
    auto hooks = hooks_;
    for (auto& h : hooks) h.fn(dt);
}

void PhysicsWorld::Deliver() {
    if (contacts_.empty()) return;
    delivering_.clear();
    // Empties the recording list before any handler runs.
    delivering_.swap(contacts_);
    std::vector<Handle<Component>> receivers;
    for (const Contact& c : delivering_) {
        // Both objects hear of the contact, each seeing itself as the collider and the opposite
        // one as other.
        for (int side = 0; side < 2; ++side) {
            Handle<Collider2D> self = side == 0 ? c.a : c.b;
            Handle<Collider2D> other = side == 0 ? c.b : c.a;
            if (!self || !other) continue;
            SceneObject* obj = self->sceneObject();
            if (!obj->activeInHierarchy()) continue;
            receivers.clear();
            // A handler may add or remove components, so the loop runs over handles collected
            // beforehand and not over the object's live list.
            for (auto& comp : obj->components()) receivers.emplace_back(comp.get());
            for (auto& r : receivers) {
                // A handler may have destroyed or deactivated either side.
                if (!self || !other || !r || !obj->activeInHierarchy()) continue;
                if (!other->sceneObject()->IsAlive()) continue;
                Collision2D col;
                col.other = other->sceneObject();
                col.otherCollider = other.get();
                col.collider = self.get();
                col.point = c.point;
                // Box2D's normal points from A to B. Negating it for A makes the normal point from
                // the other collider towards the receiver on both sides.
                col.normal = side == 0 ? -c.normal : c.normal;
                r->OnCollisionEnter2D(col);
            }
        }
    }
    delivering_.clear();
}

namespace {
// Keeps the nearest accepted fixture by cutting the ray at each hit. A fixture is accepted when it
// is no sensor, shares a category bit with the mask and, with skipOrigin, doesn't contain the
// origin.
class FirstHit : public b2RayCastCallback {
public:
    FirstHit(b2Vec2 origin, const RaycastOptions& o) : origin_(origin), o_(o) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (f->IsSensor() || !(f->GetFilterData().categoryBits & o_.mask)) return -1;
        if (o_.skipOrigin && f->TestPoint(origin_)) return -1;
        fixture = f;
        this->point = point;
        this->normal = normal;
        this->fraction = fraction;
        return fraction;
    }
    b2Fixture* fixture = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;

private:
    b2Vec2 origin_;
    const RaycastOptions& o_;
};

class ContainsPoint : public b2QueryCallback {
public:
    ContainsPoint(b2Vec2 p, uint16_t mask) : p_(p), mask_(mask) {}
    bool ReportFixture(b2Fixture* f) override {
        // True continues the query and false ends it, so the first fixture that really contains
        // the point is kept. The box query alone compares only bounds.
        if (f->IsSensor() || !(f->GetFilterData().categoryBits & mask_) || !f->TestPoint(p_)) return true;
        fixture = f;
        return false;
    }
    b2Fixture* fixture = nullptr;

private:
    b2Vec2 p_;
    uint16_t mask_;
};
} // namespace

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, const RaycastOptions& options) {
    RaycastHit2D hit;
    if (!PhysicsLimits::Finite(origin) || !PhysicsLimits::Finite(direction)) return hit;
    origin = PhysicsLimits::Point(origin);
    Vec2 dir = direction.Normalized();
    // A zero direction can't be normalized to a usable ray and gives an empty hit.
    if (!PhysicsLimits::Finite(dir) || dir.SqrLength() == 0) return hit;
    SyncFromObjects();
    b2Vec2 o = ToB2(origin);
    // A ray doesn't hit a shape it starts inside, so that case is tested apart. It reports
    // distance 0 and a normal facing back along the ray; skipOrigin passes over such colliders.
    if (!options.skipOrigin) {
        ContainsPoint q(o, options.mask);
        b2AABB box;
        box.lowerBound = o - b2Vec2(1e-4f, 1e-4f);
        box.upperBound = o + b2Vec2(1e-4f, 1e-4f);
        world_->QueryAABB(&q, box);
        if (q.fixture) {
            hit.collider = ColliderOf(q.fixture);
            hit.point = origin;
            hit.normal = -dir;
            hit.distance = 0;
            return hit;
        }
    }
    // A negative distance means no limit and uses 1000 units; a given distance may reach up to
    // 100000.
    float length = options.maxDistance < 0 ? kUnlimitedRay : std::min(options.maxDistance, kUnlimitedRay * 100);
    // A zero distance still gets the test at the origin above, but no ray is cast.
    if (length <= 0) return hit;
    FirstHit cb(o, options);
    world_->RayCast(&cb, o, o + length * ToB2(dir));
    if (!cb.fixture) return hit;
    hit.collider = ColliderOf(cb.fixture);
    hit.point = FromB2(cb.point);
    hit.normal = FromB2(cb.normal);
    // The fraction is a share of the cast length: 0.25 of 8 units is a distance of 2.
    hit.distance = cb.fraction * length;
    return hit;
}

int PhysicsWorld::AddStepHook(std::function<void(float)> hook) {
    hooks_.push_back({nextHook_, std::move(hook)});
    // Ids count upwards and aren't handed out again after removal, so an old id can't remove a
    // newer hook.
    return nextHook_++;
}

void PhysicsWorld::RemoveStepHook(int id) {
    // An unknown id matches nothing and leaves the list as it is.
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }), hooks_.end());
}

} // namespace eng
