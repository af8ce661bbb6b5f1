#pragma once
// The 2D simulation behind Rigidbody2D and the colliders. One step: objects moved by game
// code move their bodies, Box2D steps, bodies write their positions back, bullets that were
// carried through a static collider are put back in front of it, and the collisions that
// began in the step are delivered to both objects' components. Nothing of the game runs
// inside the Box2D step, so a collision handler may create, destroy, enable or disable
// anything.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

class b2World;
class b2Body;

namespace eng {

class Collider2D;
class Rigidbody2D;
class SceneObject;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
    SceneObject* sceneObject() const;
};

struct RaycastOptions {
    float maxDistance = -1;      // < 0: unlimited
    bool skipOrigin = false;     // ignore colliders that contain the ray's origin
    uint16_t mask = 0xFFFF;      // categories the ray meets
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The simulation that new bodies join (the physics system's).
    static PhysicsWorld* Current();
    static void SetCurrent(PhysicsWorld* world);

    void Step(float dt);

    // The first collider hit by a ray from origin along direction. A collider that contains
    // the origin is hit at the origin (distance 0, normal against the ray) unless skipped.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, const RaycastOptions& options = {});

    // Called after every step, once its collisions are delivered; returns an id.
    int AddStepHook(std::function<void(float dt)> hook);
    void RemoveStepHook(int id);

    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);
    int stepCount() const { return stepCount_; }
    b2World* box2d() { return world_.get(); }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    class ContactBuffer;
    struct Contact {
        Handle<Collider2D> a, b;
        Vec2 point;
        Vec2 normal; // from a towards b
    };
    // A body whose object is followed: a rigidbody's, or a static collider's own.
    struct Link {
        b2Body* body = nullptr;
        Rigidbody2D* rigidbody = nullptr; // null for a collider's own static body
        Collider2D* collider = nullptr;   // set for a collider's own static body
        uint64_t chainVersion = ~0ull;
        SceneObject* parent = nullptr;
        Vec2 scale{1, 1};
        Vec2 lastPosition;                // where the object was when last synced
        Vec2 before;                      // body position at the start of the step
    };

    b2Body* CreateBody(SceneObject* object, int type, Rigidbody2D* rb, Collider2D* collider);
    void DestroyBody(b2Body* body);
    Link* LinkOf(b2Body* body);
    void SyncFromObjects();
    void WriteBack();
    void KeepBulletsInside();
    void Deliver();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactBuffer> listener_;
    std::vector<Link> links_;
    uint64_t syncedAt_ = ~uint64_t(0); // Transform::changeCount() at the last sync
    std::vector<Contact> contacts_;
    std::vector<Contact> delivering_;
    struct Hook { int id; std::function<void(float)> fn; };
    std::vector<Hook> hooks_;
    int nextHook_ = 1;
    int stepCount_ = 0;
};

} // namespace eng
