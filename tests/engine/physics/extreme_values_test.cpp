/*
 * Spoils one property of a moving shell or of a wall with a huge, infinite or NaN value, then
 * checks that stepping and ray casts still give finite answers. Each table row carries a function
 * that gets a fresh shell and wall after one ordinary step, so the value strikes bodies that are
 * already being simulated. The loop then steps, checks position and velocity, casts rays, and
 * clears both objects away for the next row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/log.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_fixture.h"

using namespace eng;

namespace {

class ExtremeValues : public test::PhysicsFixture {};

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Each value reaches Box2D through our interface; Box2D asserts on non-finite input and on
// sizes whose area or mass overflow. The world must keep stepping, ray casts must answer, and
// every body must stay finite.
TEST_F(ExtremeValues, SimulationStaysFiniteAndAnswers) {
    // 3e38 is still finite, just under the largest float (about 3.4e38), but doubling or squaring
    // it gives infinity. The rows therefore cover overflow in later arithmetic as well as input
    // that is bad from the start.
    struct Case {
        const char* name;
        std::function<void(SceneObject* shell, SceneObject* wall)> spoil;
    } cases[] = {
        {"position 3e38", [](SceneObject* s, SceneObject*) { s->transform()->SetPosition(Vec3{3e38f, -3e38f, 0}); }},
        {"position infinite", [](SceneObject* s, SceneObject*) { s->transform()->SetPosition(Vec3{kInf, 0, 0}); }},
        {"position NaN", [](SceneObject* s, SceneObject*) { s->transform()->SetPosition(Vec3{kNaN, 1, 0}); }},
        {"radius 3e38", [](SceneObject* s, SceneObject*) { s->GetComponent<CircleCollider2D>()->SetRadius(3e38f); }},
        {"radius NaN", [](SceneObject* s, SceneObject*) { s->GetComponent<CircleCollider2D>()->SetRadius(kNaN); }},
        {"friction and bounce 3e38",
         [](SceneObject* s, SceneObject* w) {
             // Both materials are spoiled, so the values combined at a contact are huge on either
             // side.
             s->GetComponent<CircleCollider2D>()->SetMaterial({3e38f, 3e38f});
             w->GetComponent<BoxCollider2D>()->SetMaterial({3e38f, 3e38f});
         }},
        {"bounce NaN", [](SceneObject* s, SceneObject*) { s->GetComponent<CircleCollider2D>()->SetMaterial({kNaN, kNaN}); }},
        {"box infinite", [](SceneObject*, SceneObject* w) { w->GetComponent<BoxCollider2D>()->SetSize({kInf, kInf}); }},
        {"velocity 3e38", [](SceneObject* s, SceneObject*) { s->GetComponent<Rigidbody2D>()->SetVelocity({3e38f, 3e38f}); }},
        {"velocity NaN", [](SceneObject* s, SceneObject*) { s->GetComponent<Rigidbody2D>()->SetVelocity({kNaN, 0}); }},
        {"scale 1e30", [](SceneObject* s, SceneObject*) { s->transform()->SetLocalScale({1e30f, 1e30f, 1}); }},
        {"move to infinity", [](SceneObject* s, SceneObject*) { s->GetComponent<Rigidbody2D>()->MovePosition({-kInf, kInf}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        SceneObject* wall = Wall("Wall", {5, 0}, {2, 10});
        SceneObject* shell = Shell({0, 0}, {20, 3});
        FixedSteps(1);
        c.spoil(shell, wall);
        // Stepping singly lets the failure message name the first step that went wrong.
        for (int i = 0; i < 30; ++i) {
            FixedSteps(1);
            Vec2 p = shell->GetComponent<Rigidbody2D>()->position();
            Vec2 v = shell->GetComponent<Rigidbody2D>()->velocity();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(v.x) && std::isfinite(v.y))
                << "step " << i << ": " << p.x << "," << p.y << " v " << v.x << "," << v.y;
        }
        // A miss is accepted for these directions; if something is hit, its numbers must be
        // finite.
        for (Vec2 dir : {Vec2{1, 0}, Vec2{kNaN, 1}, Vec2{kInf, 0}}) {
            RaycastHit2D hit = PhysicsWorld::Current()->Raycast({-3, 0}, dir);
            if (hit) {
                EXPECT_TRUE(std::isfinite(hit.point.x) && std::isfinite(hit.distance));
            }
        }
        // Here the direction is ordinary and the origin is not, and the answer must be no hit.
        EXPECT_FALSE(PhysicsWorld::Current()->Raycast({kNaN, 0}, {1, 0}));
        // The rows share one world, so this row's pair must be gone before the next builds its
        // own.
        Destroy(wall);
        Destroy(shell);
        FixedSteps(1);
    }
}

} // namespace
