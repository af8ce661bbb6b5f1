/*
 * Puts obstacles into the running arena, either alone in a shell's way or as a stage's whole
 * group, steps the frames and checks what a hit or a load leaves behind. The contact tests aim a
 * shell at an obstacle whose centre is 1.5 units ahead, so the hit comes within a few frames.
 * Results are read from shared state: the coin count, the number of shells and the live effects,
 * found by object name. Broken objects are freed at the end of a frame, so the order of breaking,
 * stepping and checking matters.
 */
#include <gtest/gtest.h>

#include <utility>

#include "arena/emitter_effects.h"
#include "arena/floating_text_effects.h"
#include "arena/obstacle_group.h"
#include "arena/obstacles.h"
#include "arena_fixture.h"
#include "engine/anim/particle_emitter.h"
#include "engine/ui/text.h"
#include "flow/player_data/game_tool.h"
#include "framework/message/message_names.h"

namespace {

class ObstacleTest : public test::ArenaFixture {
protected:
    ObstacleManager* Obstacles() { return ObstacleManager::Instance(); }
    // The parent must be set before CreateShell so that the new shell lands under the shell
    // manager, whose Count() and Limit() the tests read. Setup then gives it level 1 and its
    // direction.
    Shell* ShellAt(eng::Vec2 at, eng::Vec2 dir) {
        ResManager::Instance()->SetShellParent(Shells()->sceneObject());
        Shell* s = ResManager::Instance()->CreateShell({at.x, at.y, 0})->GetComponent<Shell>();
        s->Setup(1, dir);
        return s;
    }
    // A lone obstacle of kind T at the arena's centre line, away from the cannon.
    template <class T> T* Lone(eng::Vec2 at) {
        eng::SceneObject* o = world().CreateObject("Lone", Obstacles()->sceneObject(), std::make_unique<eng::RectTransform>());
        o->SetTag("Obstacle");
        o->transform()->SetPosition({at.x, at.y, 0});
        o->AddComponent<eng::CircleCollider2D>()->SetRadius(50);
        return o->AddComponent<T>();
    }
    int Live(const char* kind) {
        int n = 0;
        for (auto* e : world().FindAll<BaseEffect>(false))
            if (e->sceneObject()->name() == kind) ++n;
        return n;
    }
};

TEST_F(ObstacleTest, TheStagePicksTheTemplateInTurn) {
    const int count = Obstacles()->GroupCount();
    ASSERT_GE(count, 8);
    struct Case {
        int level, index;
    };
    // The index is level - 1 taken modulo the count and kept non-negative. With 8 groups, level 19
    // gives 18 mod 8 = 2, and level -4 gives -5, which wraps to 3.
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{count, count - 1}, Case{count + 1, 0}, Case{2 * count + 3, 2},
                   Case{0, count - 1}, Case{-4, count - 5}})
        EXPECT_EQ(Obstacles()->CalcGroupIndex(c.level), c.index) << c.level;
}

TEST_F(ObstacleTest, CoinObstaclesPayByTheStoredStage) {
    struct Case {
        int stage, coins;
    };
    // The amounts fit a fifth of the stage, rounded down, but at least 6: stage 29 gives 5 and is
    // raised to 6, 35 gives 7, 100 gives 20.
    for (Case c : {Case{0, 6}, Case{29, 6}, Case{30, 6}, Case{35, 7}, Case{100, 20}}) {
        DataSystem::SetStage(c.stage);
        EXPECT_EQ(CoinObstacle::Payment(), c.coins) << c.stage;
    }
    DataSystem::SetStage(35);
    Lone<CoinObstacle>({0, 5});
    ShellAt({0, 3.5f}, {0, 1});
    int coins = 0;
    Zeph::MessageCenter::Instance().AddListener(
        Zeph::MessageName::CoinChanged,
        Zeph::Common::Message::MessageEventHandler::FromFunction(this, [&](Zeph::Message& m) {
            coins = m.Get<int32_t>(Zeph::MessageKey::Coin);
        }));
    StepSeconds(0.1);
    EXPECT_EQ(GameSystem::Coin(), 7);
    EXPECT_EQ(coins, 7);
    EXPECT_EQ(Live("PropCoin"), 1);
    EXPECT_EQ(Shells()->Count(), 1) << "a coin obstacle never breaks shells";
}

TEST_F(ObstacleTest, AThornBreaksTheShellAndTheCrashTextTakesItsColour) {
    Lone<ThornObstacle>({0, 5});
    Shell* shell = ShellAt({0, 3.5f}, {0, 1});
    // Copied before the step, because the shell is broken during it and cannot be asked
    // afterwards.
    const eng::Color colour = shell->MainColor();
    StepSeconds(0.1);
    EXPECT_EQ(Shells()->Count(), 0);
    auto crash = world().FindAll<EffectCrashText>(false);
    ASSERT_EQ(crash.size(), 1u);
    EXPECT_EQ(crash.front()->sceneObject()->GetComponentInChildren<eng::Text>()->color(), colour);
    EXPECT_EQ(Live("ShellBroke"), 1);
}

TEST_F(ObstacleTest, AThornBreakingAShellFreesTheLimit) {
    LoadCannon();
    Lone<ThornObstacle>({0, 5});
    ShellAt({0, 3.5f}, {0, 1});
    // Fills up to the limit, counting from 1 because the shell aimed at the thorn is the first.
    // The modulos spread the rest over 16 columns and 3 rows far below the thorn, with 48
    // different places before one repeats.
    for (int i = 1; i < Shells()->Limit(); ++i) ShellAt({-4 + 0.5f * float(i % 16), -6 - 0.6f * float(i % 3)}, {1, 0});
    ASSERT_TRUE(Shells()->ReachedLimit());
    StepSeconds(0.1);
    EXPECT_EQ(Shells()->Count(), Shells()->Limit() - 1);
    int stock = Cannon()->ShellCount();
    // The freed place lets one shot through: it takes one from the stock and brings the count back
    // to the limit.
    Cannon()->Fire();
    EXPECT_EQ(Cannon()->ShellCount(), stock - 1);
    EXPECT_TRUE(Shells()->ReachedLimit());
}

TEST_F(ObstacleTest, ContactsWithTheSwitchOffOnlyBounce) {
    auto* coin = Lone<CoinObstacle>({0, 5});
    auto* thorn = Lone<ThornObstacle>({0, -5});
    coin->CollisionSwitch = thorn->CollisionSwitch = false;
    ShellAt({0, 3.5f}, {0, 1});
    ShellAt({0, -3.5f}, {0, -1});
    StepSeconds(0.1);
    EXPECT_EQ(GameSystem::Coin(), 0);
    EXPECT_EQ(Shells()->Count(), 2);
    EXPECT_EQ(Live("PropCoin") + Live("CrashText"), 0);
}

TEST_F(ObstacleTest, BrokeWithAndWithoutTheEffect) {
    for (bool anim : {true, false}) {
        SCOPED_TRACE(anim);
        BaseObstacle* raw = Lone<ReboundObstacle>({2, 5});
        // The handle is taken before the break so that it can show the object as gone while the
        // raw pointer can still be read in the same frame.
        eng::Handle<BaseObstacle> o(raw);
        raw->Broke(anim);
        EXPECT_FALSE(raw->CollisionSwitch); // freed only at the end of the frame
        EXPECT_FALSE(o);
        EXPECT_EQ(Live("EnemyBroke"), anim ? 1 : 0);
        // Removes the effect of the first pass, or the second would count it and not find 0.
        EffectManager::Instance()->ClearAll();
    }
}

TEST_F(ObstacleTest, EveryGroupGrowsInFitsAndLeavesTheCannonRoom) {
    for (int level = 1; level <= Obstacles()->GroupCount(); ++level) {
        SCOPED_TRACE(level);
        GameSystem::SetLevel(level);
        Obstacles()->Load();
        ObstacleGroup* group = Obstacles()->CurGroup();
        ASSERT_TRUE(group);
        ASSERT_FALSE(group->Obstacles().empty());
        Step();
        for (auto& h : group->Obstacles()) EXPECT_NEAR(h->transform()->localScale().x, 0, 0.5) << "grows in";
        // The growth starts near scale 0 and must have ended by now at the obstacle's own scale,
        // which need not be 1.
        StepSeconds(0.4);
        for (auto& h : group->Obstacles()) {
            BaseObstacle* o = h->GetComponent<BaseObstacle>();
            ASSERT_TRUE(o);
            EXPECT_EQ(h->transform()->localScale(), o->OriginalScale());
            eng::Vec3 p = h->transform()->position();
            EXPECT_GT(std::hypot(p.x, p.y), 2.5f) << h->name() << " crowds the cannon";
        }
        Obstacles()->ClearAll();
        Step();
    }
}

TEST_F(ObstacleTest, AGroupLaidOutForTheTapToStartStandsBeforeTheTap) {
    GameTool::SetTimeScale(0); // the arena waits frozen for the first tap
    GameSystem::SetLevel(1);
    Obstacles()->Load();
    ObstacleGroup* group = Obstacles()->CurGroup();
    ASSERT_TRUE(group);
    // With the time scale at 0, the check below holds only if the growth runs on unscaled time.
    StepSeconds(0.4);
    for (auto& h : group->Obstacles())
        EXPECT_EQ(h->transform()->localScale(), h->GetComponent<BaseObstacle>()->OriginalScale()) << h->name();
    GameTool::SetTimeScale(1);
}

TEST_F(ObstacleTest, AReboundHitSparksInALighterFormOfTheObstaclesColour) {
    Lone<ReboundObstacle>({0, 5});
    ShellAt({0, 3.5f}, {0, 1});
    EffectImpact* impact = nullptr;
    // Waits for the first frame with an impact, 30 at most, so that the effect is caught while its
    // particles are still to come.
    for (int i = 0; i < 30 && !impact; ++i) {
        Step();
        auto found = world().FindAll<EffectImpact>(false);
        if (!found.empty()) impact = found.front();
    }
    ASSERT_TRUE(impact);
    Step();
    auto* ps = impact->sceneObject()->GetComponentInChildren<eng::ParticleEmitter>();
    ASSERT_TRUE(ps && !ps->particles().empty());
    const eng::Color tint = Obstacles()->GetStatus(ObstacleType::Rebound).Color;
    ASSERT_GT(tint.r + tint.g + tint.b, 1.5f) << "the rebound tint itself must read on the dark arena";
    for (const eng::Particle& p : ps->particles()) {
        const eng::Color c = p.startColor;
        // Lighter than the bumper, not another colour: each channel between the tint and white.
        EXPECT_GT(c.r + c.g + c.b, tint.r + tint.g + tint.b + 0.3f);
        for (auto [got, base] : {std::pair{c.r, tint.r}, std::pair{c.g, tint.g}, std::pair{c.b, tint.b}}) {
            EXPECT_GE(got, base);
            EXPECT_LE(got, 1.0f);
        }
        EXPECT_EQ(c.a, tint.a);
    }
}

TEST_F(ObstacleTest, LoadingAgainClearsTheGroupStillStanding) {
    GameSystem::SetLevel(1);
    Obstacles()->Load();
    eng::Handle<ObstacleGroup> first(Obstacles()->CurGroup());
    Obstacles()->Load();
    Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(Obstacles()->sceneObject()->children().size(), 1u);
}

TEST_F(ObstacleTest, MissingKindIsTransparent) {
    // Kind 9 has no entry, and the answer still carries a valid type, Rebound; the zero alpha is
    // what marks it as missing.
    ObstacleStatus s = Obstacles()->GetStatus(ObstacleType(9));
    EXPECT_EQ(s.Type, ObstacleType::Rebound);
    EXPECT_EQ(s.Color.a, 0.0f);
}

} // namespace
