/*
 * Flies shells through the arena and checks their speed, look, breaking, pausing, contacts and
 * streak. MakeShell creates them through ResManager under the shell manager, so calls on Shells()
 * reach them as well as calls on the single shell. At speed 50 and 60 frames a second a shell
 * covers about 0.83 units a frame, which sets the distances and waiting times used here. Run
 * endings are read from the fixture's gameEnds list, effects by object name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "arena/emitter_effects.h"
#include "arena/obstacle_group.h"
#include "arena/obstacles.h"
#include "arena_fixture.h"
#include "engine/scene_render/streak_mesh.h"

namespace {

class ShellTest : public test::ArenaFixture {
protected:
    // A shell straight from the template, flying along dir.
    Shell* MakeShell(eng::Vec2 at, eng::Vec2 dir, int level = 1) {
        // The parent comes first, since CreateShell is given only a position. A null result is
        // passed on for the caller to check.
        ResManager::Instance()->SetShellParent(Shells()->sceneObject());
        eng::SceneObject* o = ResManager::Instance()->CreateShell({at.x, at.y, 0});
        Shell* s = o ? o->GetComponent<Shell>() : nullptr;
        if (s) s->Setup(level, dir);
        return s;
    }
    static float Speed(Shell* s) {
        eng::Vec2 v = s->Rb()->velocity();
        return std::sqrt(v.x * v.x + v.y * v.y);
    }
    int Live(const char* kind) {
        int n = 0;
        for (auto* e : world().FindAll<BaseEffect>(false))
            if (e->sceneObject()->name() == kind) ++n;
        return n;
    }
};

TEST_F(ShellTest, LevelOneDamageAndConstantSpeedAfterManyBounces) {
    Shell* s = MakeShell({1, 2}, {0.6f, 0.8f});
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->Damage(), 4.0f / 3.0f);
    Step();
    // 600 frames are about 10 s and 500 units of flight, so a small loss or gain at each bounce
    // would add up past the 0.05 allowed.
    for (int i = 0; i < 600; ++i) {
        Step();
        ASSERT_NEAR(Speed(s), 50, 0.05) << "frame " << i;
    }
    EXPECT_NEAR(std::hypot(s->MoveDir().x, s->MoveDir().y), 1, 1e-4);
}

TEST_F(ShellTest, LookByLevelAndTheLastRowAboveTheTable) {
    struct Case {
        int level;
        const char* sprite;
    };
    for (Case c : {Case{1, "sprites/shell_1"}, Case{3, "sprites/shell_2"}, Case{20, "sprites/shell_7"},
                   Case{500, "sprites/shell_7"}}) {
        Shell* s = MakeShell({0, 3}, {1, 0}, c.level);
        EXPECT_EQ(s->CR()->spritePath(), c.sprite) << c.level;
        EXPECT_EQ(s->MainColor(), Shells()->GetStatus(c.level).MainColor());
        s->Broken();
    }
    // Both damage values checked fit (level + 3) / 3: level 1 gives 4/3 and level 6 gives 3.
    EXPECT_FLOAT_EQ(MakeShell({0, 3}, {1, 0}, 6)->Damage(), 3.0f);
}

TEST_F(ShellTest, TheLastShellEndsTheRunOnlyWhenPlayingWithAnEmptyCannon) {
    LoadCannon();
    struct Case {
        const char* name;
        GameState state;
        int stock;
        bool ends;
    };
    const Case cases[] = {
        {"playing, empty", GameState::Playing, 0, true},
        {"playing, shells left", GameState::Playing, 1, false},
        {"not playing, empty", GameState::End, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends recorded by an earlier case must go, or the check after the first break would fail.
        gameEnds.clear();
        GameSystem::SetState(c.state);
        Cannon()->SetShellCount(c.stock);
        Shell* a = MakeShell({2, 3}, {1, 0});
        Shell* b = MakeShell({-2, 3}, {1, 0});
        // Breaking with and without the effect must both count as losing the shell. The end may
        // come only at the second break, when none is left flying.
        a->Broke(true);
        EXPECT_TRUE(gameEnds.empty()) << "one shell is still flying";
        b->Broke(false);
        EXPECT_EQ(!gameEnds.empty(), c.ends);
        if (c.ends) {
            EXPECT_EQ(gameEnds.front(), GameEndState::NoBullet);
        }
        // Lets the broken shells leave before the next case makes its own.
        Step();
    }
}

TEST_F(ShellTest, ClearAllBreaksEachShellOnceWithoutEndingTheRun) {
    LoadCannon();
    Cannon()->SetShellCount(0);
    GameSystem::SetState(GameState::End);
    for (int i = 0; i < 4; ++i) MakeShell({float(i) - 2, -3}, {0, 1});
    Step();
    Shells()->ClearAll();
    EXPECT_EQ(Shells()->Count(), 0);
    EXPECT_EQ(Live("ShellBroke"), 4);
    EXPECT_TRUE(gameEnds.empty());
}

TEST_F(ShellTest, PausedShellsFreezeAndResumeAtFullSpeed) {
    Shell* s = MakeShell({0, 4}, {0.8f, -0.6f});
    Step(5);
    Shells()->PauseAll();
    // Compared exactly below: a paused shell must not drift at all.
    eng::Vec3 at = s->transform()->position();
    Step(30);
    EXPECT_EQ(s->transform()->position(), at);
    Shells()->RunAll();
    Step(2);
    EXPECT_NE(s->transform()->position(), at);
    EXPECT_NEAR(Speed(s), 50, 0.05);
}

TEST_F(ShellTest, ContactsSwitchedOffMakeNoEffects) {
    Shell* a = MakeShell({-1, 5}, {1, 0});
    Shell* b = MakeShell({1, 5}, {-1, 0});
    Shells()->SetCollisionAll(false);
    // The shells start 2 units apart and close in by about 1.67 a frame, so they meet well within
    // these 12 frames.
    StepSeconds(0.2);
    EXPECT_EQ(Live("LightImpact"), 0);
    a->SetCollision(true);
    b->SetCollision(true);
    a->Rb()->SetVelocity({0, 0});
    a->transform()->SetPosition({-1, 6, 0});
    b->transform()->SetPosition({1, 6, 0});
    // Setup sends the two at each other again, now with contacts on, which shows that the silence
    // above came from the switch.
    a->Setup(1, {1, 0});
    b->Setup(1, {-1, 0});
    StepSeconds(0.2);
    EXPECT_GE(Live("LightImpact"), 1) << "shell on shell";
}

// The streak as the renderer builds it.
eng::StreakMesh StreakOf(Shell* s) {
    std::vector<eng::StreakPoint> points;
    eng::StreakMesh m;
    if (s->PS()) eng::StreakPointsOf(*s->PS(), points);
    eng::BuildStreakMesh(points, m);
    return m;
}

// Taken back as from a pool (switched off, moved, switched on and set up), a shell's streak
// starts where it is now: nothing reaches back to where it flew before.
TEST_F(ShellTest, StreakFollowsTheShellStartsAfreshOnReuseAndGoesWhenItStands) {
    Shell* s = MakeShell({-2, 3}, {1, 0});
    ASSERT_TRUE(s && s->PS());
    EXPECT_EQ(s->PS()->renderMode(), eng::ParticleRenderMode::Streak);
    StepSeconds(0.1);
    ASSERT_FALSE(StreakOf(s).indices.empty()) << "a flying shell draws its streak";

    s->sceneObject()->SetActive(false);
    const eng::Vec2 start{2, -4};
    s->transform()->SetPosition({start.x, start.y, 0});
    s->sceneObject()->SetActive(true);
    s->Setup(1, {0, 1});
    Step(2);
    eng::StreakMesh m = StreakOf(s);
    ASSERT_FALSE(m.indices.empty());
    // This comes to about 2.17 units. The earlier flight began some 8 units from the new start, so
    // a vertex left over from there would fail.
    const float reach = 2 * 50.0f / 60 + 0.5f; // two frames' flight and the width
    for (const eng::StreakVertex& v : m.vertices)
        EXPECT_LT(eng::Vec2::Distance(v.position, start), reach) << v.position.x << ", " << v.position.y;

    // Frozen, it leaves no streak once the last one has run out.
    Shells()->PauseAll();
    StepSeconds(1);
    EXPECT_TRUE(StreakOf(s).indices.empty());
}

} // namespace
