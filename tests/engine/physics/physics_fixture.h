/*
 * Tests derive from the fixture, build a small scene with its makers, advance it in fixed steps
 * and read back the state or the hits that a log component gathered. Walls get a collider without
 * a rigid body, while shells and discs get both.
 */
#pragma once
// An engine with the physics system, and makers for walls, shells and discs.
#include "support/engine_fixture.h"

#include "engine/core/collision.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody_2d.h"

namespace test {

class PhysicsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The engine takes ownership on the next line; this pointer is only for access and must
        // not be deleted.
        physics = new eng::PhysicsSystem();
        engine->AddSystem(std::unique_ptr<eng::EngineSystem>(physics), eng::PhysicsSystem::kOrder);
    }

    eng::SceneObject* Wall(const char* name, eng::Vec2 center, eng::Vec2 size) {
        auto* o = world().CreateObject(name);
        o->SetTag("Wall");
        o->transform()->SetPosition(center);
        o->AddComponent<eng::BoxCollider2D>()->SetSize(size);
        return o;
    }

    eng::SceneObject* Shell(eng::Vec2 at, eng::Vec2 velocity, float radius = 0.2f) {
        auto* o = world().CreateObject("Shell");
        o->SetTag("Shell");
        o->transform()->SetPosition(at);
        auto* rb = o->AddComponent<eng::Rigidbody2D>();
        // At speed 50 a shell moves 50 * 0.02 = 1 unit per step, five times its default radius, so
        // it needs continuous collision.
        rb->SetBullet(true);
        rb->SetGravityScale(0);
        rb->SetVelocity(velocity);
        auto* c = o->AddComponent<eng::CircleCollider2D>();
        c->SetRadius(radius);
        c->SetMaterial({0.0f, 1.0f});
        return o;
    }

    eng::SceneObject* Disc(eng::Vec2 at, float radius) {
        auto* o = world().CreateObject("Disc");
        o->transform()->SetPosition(at);
        o->AddComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Kinematic);
        o->AddComponent<eng::CircleCollider2D>()->SetRadius(radius);
        return o;
    }

    // 0.02 s is one physics step, so 50 of them make a second.
    void FixedSteps(int n) { Step(n, 0.02); }

    eng::PhysicsSystem* physics = nullptr;
};

// Records every collision its object receives.
class CollisionLog : public eng::Component {
public:
    struct Hit {
        std::string other;
        eng::Vec2 point, normal;
        int step;
    };
    void OnCollisionEnter2D(const eng::Collision2D& c) override {
        // The name is copied, so a hit stays readable after the other object is destroyed.
        hits.push_back({c.other->name(), c.point, c.normal, eng::PhysicsWorld::Current()->stepCount()});
    }
    std::vector<Hit> hits;
};

} // namespace test
