#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/physics_fixture.h"

using namespace eng;

namespace {

class Contacts : public test::PhysicsFixture {};

TEST_F(Contacts, BeginDeliveredOncePerTouchToBothSidesWithPointAndNormal) {
    // Shell 0.2 in radius, going straight up into a wall whose lower face is at y = 5.
    auto* top = Wall("Top", {0, 6}, {10, 2});
    auto* bottom = Wall("Bottom", {0, -6}, {10, 2});
    auto* shell = Shell({0, 0}, {0, 50});
    auto* shellLog = shell->AddComponent<test::CollisionLog>();
    auto* topLog = top->AddComponent<test::CollisionLog>();
    auto* bottomLog = bottom->AddComponent<test::CollisionLog>();

    FixedSteps(10); // 0.2 s: up to the top wall (0.1 s) and back to the middle
    ASSERT_EQ(shellLog->hits.size(), 1u);
    ASSERT_EQ(topLog->hits.size(), 1u);
    EXPECT_TRUE(bottomLog->hits.empty());

    const auto& s = shellLog->hits[0];
    EXPECT_EQ(s.other, "Top");
    EXPECT_NEAR(s.normal.x, 0, 1e-4f);
    EXPECT_NEAR(s.normal.y, -1, 1e-4f); // from the wall towards the shell: down
    EXPECT_NEAR(s.point.y, 5, 0.05f);
    EXPECT_NEAR(s.point.x, 0, 0.05f);
    const auto& t = topLog->hits[0];
    EXPECT_EQ(t.other, "Shell");
    EXPECT_NEAR(t.normal.y, 1, 1e-4f);
    EXPECT_EQ(t.step, s.step);
    EXPECT_LT(shell->transform()->position().y, 4.8f + 1e-3f);
    EXPECT_LT(shell->GetComponent<Rigidbody2D>()->velocity().y, 0); // bounced

    FixedSteps(10); // down to the bottom wall
    EXPECT_EQ(shellLog->hits.size(), 2u);
    EXPECT_EQ(topLog->hits.size(), 1u);
    ASSERT_EQ(bottomLog->hits.size(), 1u);
    EXPECT_NEAR(shellLog->hits[1].normal.y, 1, 1e-4f);
}

TEST_F(Contacts, ResizingWhileTouchingDoesNotBeginAgain) {
    Wall("Floor", {0, -1}, {10, 2});
    auto* box = world().CreateObject("Box");
    box->transform()->SetPosition(Vec2{0, 0.45f});
    box->AddComponent<Rigidbody2D>()->SetGravityScale(1);
    auto* col = box->AddComponent<BoxCollider2D>();
    col->SetSize({1, 1});
    auto* log = box->AddComponent<test::CollisionLog>();
    physics->world().SetGravity({0, -10});
    FixedSteps(30);
    ASSERT_EQ(log->hits.size(), 1u);
    col->SetSize({1.2f, 1});
    box->transform()->SetLocalScale({1.1f, 1, 1});
    FixedSteps(10);
    EXPECT_EQ(log->hits.size(), 1u);
}

// Destroys what it is told to when its object is hit, and may add a new object.
class Wrecker : public Component {
public:
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++*calls;
        if (destroyOther) Destroy(c.other);
        if (destroySelf) Destroy(sceneObject());
        if (disableOther) c.other->SetActive(false);
        if (spawn) {
            auto* o = World::Current()->CreateObject("Spawned");
            o->transform()->SetPosition(c.point + Vec2{3, -2});
            o->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
        }
    }
    bool destroyOther = false, destroySelf = false, disableOther = false, spawn = false;
    int* calls = nullptr; // outlives the object
};

TEST_F(Contacts, HandlersMayDestroyDisableOrCreateAnything) {
    struct Case {
        const char* name;
        bool destroyOther, destroySelf, disableOther, spawn;
        size_t laterShellCalls, wallCalls; // wallCalls: at most
    };
    // The shell's components come first: Wrecker, then the log. The wall's log runs last.
    const Case cases[] = {
        {"destroy self", false, true, false, false, 0, 1},
        {"destroy other", true, false, false, false, 0, 1},
        {"disable other", false, false, true, false, 1, 1},
        {"spawn", false, false, false, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto* wall = Wall("Top", {0, 6}, {10, 2});
        auto* wallLog = wall->AddComponent<test::CollisionLog>();
        auto* shell = Shell({0, 4}, {0, 50});
        auto* w = shell->AddComponent<Wrecker>();
        int calls = 0;
        w->calls = &calls;
        w->destroyOther = c.destroyOther;
        w->destroySelf = c.destroySelf;
        w->disableOther = c.disableOther;
        w->spawn = c.spawn;
        auto* shellLog = shell->AddComponent<test::CollisionLog>();
        Handle<test::CollisionLog> shellLogHandle = shellLog;
        FixedSteps(5);
        EXPECT_EQ(calls, 1);
        if (shellLogHandle) {
            EXPECT_EQ(shellLog->hits.size(), c.laterShellCalls);
        }
        // Which side hears first is up to the simulation; the wall never hears twice.
        if (!c.destroyOther) {
            EXPECT_LE(wallLog->hits.size(), c.wallCalls);
        }
        FixedSteps(30); // the world goes on
    }
}

TEST_F(Contacts, InactiveObjectTakesNoPartUntilReactivated) {
    auto* wall = Wall("Top", {0, 6}, {10, 2});
    wall->SetActive(false);
    auto* shell = Shell({0, 4}, {0, 50});
    auto* log = shell->AddComponent<test::CollisionLog>();
    FixedSteps(5);
    EXPECT_TRUE(log->hits.empty());
    EXPECT_GT(shell->transform()->position().y, 5);
    shell->transform()->SetPosition(Vec2{0, 3});
    wall->SetActive(true);
    FixedSteps(5);
    EXPECT_EQ(log->hits.size(), 1u);
}

} // namespace
