/*
 * Checks that 2D bodies, colliders and transforms stay in agreement, and what ray casts report.
 * The tests move things through the body, the transform or a parent, advance with FixedSteps, and
 * read the result from the other side or with a ray. Fifty fixed steps make one second, so a speed
 * of 3 gives a shift of 3. Where a change has to be seen at once, the ray is cast with no step in
 * between.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_fixture.h"

using namespace eng;

namespace {

class Bodies : public test::PhysicsFixture {};

constexpr float kEps = 1e-3f;

TEST_F(Bodies, SimulatedSwitchFreezesAndKeepsVelocity) {
    auto* shell = Shell({0, 0}, {3, 0});
    auto* rb = shell->GetComponent<Rigidbody2D>();
    FixedSteps(50);
    EXPECT_NEAR(shell->transform()->position().x, 3, kEps);

    rb->SetSimulated(false);
    FixedSteps(50);
    EXPECT_NEAR(shell->transform()->position().x, 3, kEps);
    EXPECT_NEAR(rb->velocity().x, 3, kEps);
    // The shell still stands at x = 3, on the ray's path, so its position cannot be the cause of
    // the miss.
    EXPECT_FALSE(Physics2D::Raycast({3, -5}, {0, 1})); // out of the simulation

    rb->SetSimulated(true);
    FixedSteps(50);
    EXPECT_NEAR(shell->transform()->position().x, 6, kEps);
    EXPECT_TRUE(Physics2D::Raycast({6, -5}, {0, 1}));
}

TEST_F(Bodies, KinematicMovesByVelocityAndMovePosition) {
    auto* disc = Disc({0, 0}, 0.5f);
    auto* rb = disc->GetComponent<Rigidbody2D>();
    rb->SetVelocity({0, -2});
    FixedSteps(50);
    EXPECT_NEAR(disc->transform()->position().y, -2, kEps);

    rb->SetVelocity({0, 0});
    rb->MovePosition({4, 1});
    EXPECT_NEAR(disc->transform()->position().x, 0, kEps); // applied at the next step
    FixedSteps(1);
    EXPECT_NEAR(disc->transform()->position().x, 4, kEps);
    EXPECT_NEAR(disc->transform()->position().y, 1, kEps);
    FixedSteps(5);
    EXPECT_NEAR(disc->transform()->position().x, 4, kEps); // no velocity left behind
    EXPECT_NEAR(rb->velocity().x, 0, kEps);
}

TEST_F(Bodies, KinematicPushesADynamicBody) {
    auto* disc = Disc({0, 0}, 0.5f);
    auto* shell = Shell({1, 0}, {0, 0});
    disc->GetComponent<Rigidbody2D>()->MovePosition({0.6f, 0});
    FixedSteps(3);
    // The disc's edge ends at 0.6 + 0.5 = 1.1, so the shell, which began at 1, has to be pushed
    // clear of it.
    EXPECT_GT(shell->transform()->position().x, 1.25f);
}

TEST_F(Bodies, BodiesFollowWorldPositionsBothWays) {
    // Like a UI element: a child of a moved, scaled parent.
    auto* parent = world().CreateObject("Canvas");
    parent->transform()->SetPosition(Vec2{5, 0});
    parent->transform()->SetLocalScale({0.01f, 0.01f, 1});
    auto* child = world().CreateObject("Panel", parent);
    child->transform()->SetLocalPosition({100, 0, 0}); // 1 world unit right of the canvas
    auto* rb = child->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    child->AddComponent<CircleCollider2D>()->SetRadius(50); // 0.5 world units
    // 5 + 100 * 0.01 = 6: the body works in world units although the child's position is given in
    // the canvas's.
    EXPECT_NEAR(rb->position().x, 6, kEps);

    rb->SetVelocity({1, 0});
    FixedSteps(50);
    EXPECT_NEAR(child->transform()->position().x, 7, kEps);
    // (7 - 5) / 0.01 = 200. The tolerance grows by the same factor: 0.001 world units are 0.1
    // local ones.
    EXPECT_NEAR(child->transform()->localPosition().x, 200, 0.1f);

    // Game code moves the parent: the body follows before the next step and the ray sees it.
    rb->SetVelocity({0, 0});
    parent->transform()->SetPosition(Vec2{0, 10});
    // The child keeps its local 200, so it now stands at x = 0 + 2, and the ray from the right
    // meets its edge at 2 + 0.5 = 2.5. No step has run yet.
    auto hit = Physics2D::Raycast({4, 10}, {-1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 2.5f, kEps);
    FixedSteps(1);
    EXPECT_NEAR(rb->position().x, 2, kEps);
    EXPECT_NEAR(rb->position().y, 10, kEps);
}

// Ray casts skip the sync while nothing moved; a move or a new parent between two casts is
// seen by the second.
TEST_F(Bodies, RaysSeeEveryMoveBetweenCasts) {
    auto* o = world().CreateObject("Disc");
    o->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    EXPECT_TRUE(Physics2D::Raycast({0, -5}, {0, 1}));
    EXPECT_TRUE(Physics2D::Raycast({0, -5}, {0, 1}));
    o->transform()->SetPosition(Vec2{3, 0});
    EXPECT_FALSE(Physics2D::Raycast({0, -5}, {0, 1}));
    EXPECT_TRUE(Physics2D::Raycast({3, -5}, {0, 1}));
    auto* holder = world().CreateObject("Holder");
    holder->transform()->SetPosition(Vec2{-6, 0});
    // Creating and moving the holder must not disturb the disc. This cast also leaves the new
    // parent as the only change for the next one to notice.
    EXPECT_TRUE(Physics2D::Raycast({3, -5}, {0, 1}));
    o->SetParent(holder, false); // local position kept: now at x = -3
    EXPECT_TRUE(Physics2D::Raycast({-3, -5}, {0, 1}));
    EXPECT_FALSE(Physics2D::Raycast({3, -5}, {0, 1}));
}

TEST_F(Bodies, ColliderAddedBeforeItsBodyJoinsIt) {
    auto* o = world().CreateObject("Late");
    o->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetVelocity({1, 0});
    EXPECT_EQ(o->GetComponent<CircleCollider2D>()->attachedRigidbody(), rb);
    FixedSteps(50);
    // After one second at speed 1 the collider has to be at x = 1, which it reaches only if the
    // body carries it along.
    auto hit = Physics2D::Raycast({1, -3}, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.sceneObject(), o);

    Destroy(rb); // the collider stays, as a static one
    Step(1);
    EXPECT_EQ(o->GetComponent<CircleCollider2D>()->attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics2D::Raycast({1, -3}, {0, 1}));
}

TEST_F(Bodies, RaycastHitsAndOptions) {
    Wall("Wall", {5, 0}, {2, 10});          // faces at x = 4 and x = 6
    auto* ball = world().CreateObject("Ball");
    ball->AddComponent<CircleCollider2D>()->SetRadius(1); // around the origin

    struct Case {
        const char* name;
        Vec2 origin, dir;
        RaycastOptions options;
        const char* hit; // null: no hit
        Vec2 point, normal;
        float distance;
    };
    RaycastOptions limited3;
    limited3.maxDistance = 3;
    RaycastOptions limited5;
    limited5.maxDistance = 5;
    RaycastOptions skip;
    skip.skipOrigin = true;
    RaycastOptions maskedOut;
    maskedOut.mask = 0x0002;
    // The wall's near face is at x = 4, so rays from x = 0 travel 4, whatever the length of dir. A
    // ray that starts inside the ball hits it at distance 0 with a normal against its direction,
    // unless skipOrigin lets it pass on to the wall. For a ray from outside skipOrigin changes
    // nothing: from -3 to the ball's edge at -1 is 2.
    const Case cases[] = {
        {"from outside", {0, 3}, {1, 0}, {}, "Wall", {4, 3}, {-1, 0}, 4},
        {"unnormalised direction", {0, 3}, {7, 0}, {}, "Wall", {4, 3}, {-1, 0}, 4},
        {"too short", {0, 3}, {1, 0}, limited3, nullptr, {}, {}, 0},
        {"just long enough", {0, 3}, {1, 0}, limited5, "Wall", {4, 3}, {-1, 0}, 4},
        {"misses", {0, 3}, {-1, 0}, {}, nullptr, {}, {}, 0},
        {"inside counts at the origin", {0, 0}, {1, 0}, {}, "Ball", {0, 0}, {-1, 0}, 0},
        {"inside skipped", {0, 0}, {1, 0}, skip, "Wall", {4, 0}, {-1, 0}, 4},
        {"ball from outside", {-3, 0}, {1, 0}, skip, "Ball", {-1, 0}, {-1, 0}, 2},
        {"masked out", {0, 3}, {1, 0}, maskedOut, nullptr, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = Physics2D::Raycast(c.origin, c.dir, c.options);
        if (!c.hit) {
            EXPECT_FALSE(hit);
            // A row without a hit has no meaningful point, normal or distance to compare.
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.sceneObject()->name(), c.hit);
        EXPECT_NEAR(hit.point.x, c.point.x, kEps);
        EXPECT_NEAR(hit.point.y, c.point.y, kEps);
        EXPECT_NEAR(hit.normal.x, c.normal.x, kEps);
        EXPECT_NEAR(hit.normal.y, c.normal.y, kEps);
        EXPECT_NEAR(hit.distance, c.distance, kEps);
    }

    // Sizes change at run time.
    ball->GetComponent<CircleCollider2D>()->SetRadius(2);
    // From -3 to the new edge at -2 is 1. Half scale then shrinks the radius back to 1, and the
    // distance grows to 2.
    EXPECT_NEAR(Physics2D::Raycast({-3, 0}, {1, 0}).distance, 1, kEps);
    ball->transform()->SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_NEAR(Physics2D::Raycast({-3, 0}, {1, 0}).distance, 2, kEps);
    ball->GetComponent<CircleCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Physics2D::Raycast({-3, 0}, {1, 0}).sceneObject()->name(), "Wall");
}

} // namespace
