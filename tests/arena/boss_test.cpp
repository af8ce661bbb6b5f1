/*
 * Checks the boss through a whole stage: HP and first batch, edge spawns, hits, death, tutorial
 * variants, body changes and the show and hide clips. Tests set the level and load the boss by
 * hand, then step time and compare positions, enemy counts and the fixture's counters
 * (`hudGameEnds`, `nextLevels`, `teachBossDies`). Setting the level and loading the stage are
 * separate calls, and both are needed. The last fixture swaps in the arena of "Main" to watch the
 * camera shake and the death burst.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "arena/base_effect.h"
#include "arena/camera_manager.h"
#include "arena/enemy_test_support.h"
#include "engine/anim/position_shake.h"
#include "engine/anim/animation_player.h"
#include "engine/ui/image.h"
#include "flow/player_data/value_define.h"

namespace {

using Zeph::TwoDDirection;

// Holds the two measurements the tests share: the boss's local position, which a shake displaces,
// and the spacing of the enemies.
class BossTest : public test::EnemyArenaFixture {
protected:
    eng::Vec3 Local() { return boss().transform()->localPosition(); }
    // Every pair of live enemies is more than 1 unit apart.
    void ExpectSpread() {
        const auto pos = enemies().EnemiesPos();
        for (size_t i = 0; i < pos.size(); ++i)
            for (size_t j = i + 1; j < pos.size(); ++j)
                EXPECT_GT(std::hypot(pos[i].x - pos[j].x, pos[i].y - pos[j].y), 1.0f) << i << " " << j;
    }
};

TEST_F(BossTest, LoadSetsTheStageHpAndAFirstBatchFromItsRow) {
    struct Case { int stage; int hp; int minEnemies; int maxEnemies; };
    // From the authored table: stages 1-3 spawn 2-4; stage 5 is a boss-only stage.
    for (Case c : {Case{1, 7, 2, 4}, {2, 10, 2, 4}, {5, 25, 0, 0}, {6, 30, 3, 5}}) {
        GameSystem::SetLevel(c.stage);
        boss().Load(c.stage);
        EXPECT_EQ(boss().Hp(), c.hp) << "stage " << c.stage;
        EXPECT_EQ(boss().HPRatio(), 1.0f);
        EXPECT_TRUE(boss().Alive());
        EXPECT_GE(enemies().Count(), c.minEnemies) << "stage " << c.stage;
        EXPECT_LE(enemies().Count(), c.maxEnemies) << "stage " << c.stage;
        ExpectSpread();
        // Unload stops further spawning but leaves live enemies in place, so they are cleared
        // separately before the next stage is counted.
        boss().Unload();
        enemies().ClearAll();
        Step();
    }
}

TEST_F(BossTest, EdgeSpawnsEveryOneAndAHalfSecondsButNeverOnFifthStages) {
    GameSystem::SetLevel(7);
    boss().Load(7);
    // Removes the first batch, so that the counts below come from edge spawns alone.
    enemies().ClearAll();
    StepSeconds(1.45);
    EXPECT_EQ(enemies().Count(), 0);
    Step(4); // past 1.5 s: one enemy, and the timer starts again from 0
    EXPECT_EQ(enemies().Count(), 1);
    EXPECT_LT(boss().GenerateTime(), 0.07f);
    // At 60 frames a second this is 372 frames. Four rounds of 91 frames take 364, so four enemies
    // join the first one and a fifth round is far from done.
    StepSeconds(6.2); // the dropped overshoot makes each round a frame longer than 1.5 s
    EXPECT_EQ(enemies().Count(), 5);
    ExpectSpread();
    boss().Unload();
    const int before = enemies().Count();
    StepSeconds(3); // unloaded: no more spawns
    EXPECT_EQ(enemies().Count(), before);
    enemies().ClearAll();

    for (int stage : {5, 10, 15}) {
        GameSystem::SetLevel(stage);
        boss().Load(stage);
        // Long enough for two spawn rounds on an ordinary stage.
        StepSeconds(4);
        boss().CreateFirstEnemy(stage); // as after a revive
        EXPECT_EQ(enemies().Count(), 0) << "stage " << stage;
        boss().Unload();
    }
}

TEST_F(BossTest, HitsScoreTheStageShakeOnTheirSideAndDrainTheBar) {
    GameSystem::SetLevel(3);
    boss().Load(3);
    const eng::Vec3 home = Local();
    // Only the signs of `dx` and `dy` matter. Corner hits and None carry zeros: they must cause no
    // shake, yet they still score and do damage.
    struct Case { TwoDDirection side; float dx, dy; };
    const Case cases[] = {{TwoDDirection::Upper, 0, 1}, {TwoDDirection::Right, 1, 0},
                          {TwoDDirection::Lower, 0, -1}, {TwoDDirection::Left, -1, 0},
                          {TwoDDirection::UpperLeft, 0, 0}, {TwoDDirection::LowerRight, 0, 0},
                          {TwoDDirection::None, 0, 0}};
    int hits = 0;
    for (const Case& c : cases) {
        boss().TakeDamage(1, c.side);
        ++hits;
        // Two frames in, the swing is over half a unit out; the 0.2 s further down lets it finish
        // and return home.
        Step(2);
        const eng::Vec3 d = Local() - home;
        EXPECT_EQ(d.x > 0.5f, c.dx > 0) << int(c.side);
        EXPECT_EQ(d.x < -0.5f, c.dx < 0) << int(c.side);
        EXPECT_EQ(d.y > 0.5f, c.dy > 0) << int(c.side);
        EXPECT_EQ(d.y < -0.5f, c.dy < 0) << int(c.side);
        StepSeconds(0.2);
        EXPECT_NEAR((Local() - home).x, 0, 1e-3f);
        EXPECT_NEAR((Local() - home).y, 0, 1e-3f);
    }
    // Each hit is worth the stage number whatever its damage or side: seven hits on stage 3 give
    // 21, and 13 HP drops to 6.
    EXPECT_EQ(GameSystem::Score(), 3 * hits);
    EXPECT_FLOAT_EQ(boss().CurHp(), 13.0f - float(hits));
    StepSeconds(0.3);
    auto* bar = boss().transform()->Find("HpBar/Fill")->sceneObject()->GetComponent<eng::Image>();
    EXPECT_NEAR(bar->fillAmount(), boss().HPRatio(), 1e-3f);

    // A corner hit stops a shake that is still running.
    boss().TakeDamage(0.1f, TwoDDirection::Right);
    Step();
    boss().TakeDamage(0.1f, TwoDDirection::UpperRight);
    // Read with no step after the corner hit. The boss must stay at this offset, not go back to
    // its rest position.
    const float stoppedAt = Local().x;
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Local().x, stoppedAt);
}

TEST_F(BossTest, ReachingZeroEndsTheStageAfterTheSlowDownAndLaterHitsAreIgnored) {
    GameSystem::SetLevel(1);
    boss().Load(1);
    const int spawned = enemies().Count();
    ASSERT_GT(spawned, 0);
    // Stage 1 has 7 HP, so this leaves exactly 1 and the stage must go on.
    boss().TakeDamage(6, TwoDDirection::Upper);
    EXPECT_EQ(hudGameEnds, 0);
    boss().TakeDamage(1, TwoDDirection::Left); // exactly 0
    // No step has run since the hit: the HUD is told, and the enemies stop colliding, inside
    // TakeDamage itself. Only the move to the next level waits for the slow-down.
    EXPECT_EQ(hudGameEnds, 1);
    for (Enemy* e : enemies().Enemies()) EXPECT_FALSE(e->Collision);
    EXPECT_TRUE(boss().Alive()); // through the slow-down
    Step(5);
    EXPECT_LT(eng::Time::timeScale(), 1.0f);
    StepSeconds(3);
    EXPECT_EQ(nextLevels, 1);
    EXPECT_FALSE(boss().Alive());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    // Taken after the boss is dead, to show that a late hit no longer scores.
    const int score = GameSystem::Score();
    boss().TakeDamage(1, TwoDDirection::Upper);
    EXPECT_EQ(GameSystem::Score(), score);
    EXPECT_EQ(teachBossDies, 0);
}

TEST_F(BossTest, TutorialBossesEndInTheTutorialAndSpawnNoEdgeEnemies) {
    boss().Teaching();
    EXPECT_EQ(boss().Hp(), 3);
    // Twice the normal spawn interval, so an edge spawn would have shown up by now.
    StepSeconds(3);
    EXPECT_EQ(enemies().Count(), 0);
    boss().TakeDamage(3, TwoDDirection::Lower);
    StepSeconds(3);
    EXPECT_EQ(teachBossDies, 1);
    // The tutorial's ending replaces the normal one, so the death must not also advance the level.
    EXPECT_EQ(nextLevels, 0);

    boss().Teaching2();
    EXPECT_EQ(boss().Hp(), 5);
    // All ten are there as soon as Teaching2 returns, without a step.
    EXPECT_EQ(enemies().Count(), 10);
    ExpectSpread();
}

TEST_F(BossTest, ChangeBodyNeverRepeatsAndRecoloursTheArena) {
    std::set<int> seen;
    int last = boss().Index();
    for (int i = 0; i < 60; ++i) {
        boss().ChangeBody();
        // Compared with the body before it, so the first change must also differ from the one the
        // boss started with.
        EXPECT_NE(boss().Index(), last);
        last = boss().Index();
        seen.insert(last);
    }
    EXPECT_EQ(seen.size(), 4u);
    StepSeconds(0.6);
    auto* body = boss().transform()->Find("Frame/Body")->sceneObject()->GetComponent<eng::Image>();
    EXPECT_EQ(body->spritePath(), "sprites/boss_body_" + std::to_string(last));
    Enemy* e = SpawnEnemy({0, 6});
    e->SetBody(boss().Index(), false);
    // An enemy given the boss's index must take its colour from the same palette entry.
    EXPECT_EQ(e->MainColor(), enemies().GetEnemyBodyInf(last).BodyColor());
}

TEST_F(BossTest, ShowAndHideRunTheirOneShotListenersOnceAtTheClipsEnd) {
    int shown = 0, hidden = 0;
    boss().bossShow.push_back([&] { ++shown; });
    boss().Show();
    // The clip's end is bracketed: not reached at 0.4 s, passed by 0.8 s.
    StepSeconds(0.4);
    EXPECT_EQ(shown, 0);
    StepSeconds(0.4);
    EXPECT_EQ(shown, 1);
    boss().bossHide.push_back([&] { ++hidden; });
    boss().Hide();
    StepSeconds(0.6);
    EXPECT_EQ(hidden, 1);
    boss().Show();
    StepSeconds(0.8);
    EXPECT_EQ(shown, 1); // the list ran once and was emptied
}

class BossTallScreenTest : public BossTest {
protected:
    void SetUp() override {
        // Set first, because the base SetUp lays out the arena for this height.
        height = 2340;
        BossTest::SetUp();
    }
};

TEST_F(BossTallScreenTest, NotchedScreenKeepsSpawnsClearOfTheNotchAndStretchesTheSpawnArea) {
    // Authored -7 .. 7, moved in by the notch offsets, then scaled with the taller canvas.
    const float ratio = 2340.0f / 1920.0f;
    // The order matters: the notch offset, at 100 units to one world unit, comes off the 7 first,
    // and the result is then multiplied by 1.21875. The width keeps its authored 5.
    const Zeph::Border2D& b = boss().SpawnBorder();
    EXPECT_NEAR(b.MaxY(), (7 - ValueDefine::iPhoneXOffsetTop / 100) * ratio, 1e-3f);
    EXPECT_NEAR(b.MinY(), (-7 + ValueDefine::iPhoneXOffsetBottom / 100) * ratio, 1e-3f);
    EXPECT_NEAR(b.MaxX(), 5, 1e-4f);
}

} // namespace

namespace {

// The real arena of "Main", its camera shake and effects included.
class BossInArenaTest : public test::EnemyArenaFixture {
protected:
    void BuildArena() override {
        eng::Json scene;
        std::string file;
        ASSERT_TRUE(test::ReadMainArena(scene, file));
        ASSERT_TRUE(eng::SceneLoader::BuildScene(world(), scene, file));
    }
};

// The killing blow bursts at once and shakes the picture on real time: the shake runs its
// full course while the slow motion holds the world nearly still.
TEST_F(BossInArenaTest, TheKillingBlowBurstsAndShakesOnRealTimeThroughTheSlowMotion) {
    GameSystem::SetLevel(1);
    boss().Load(1);
    Step();
    eng::SceneObject* camera = world().FindObject("Main Camera");
    ASSERT_NE(camera, nullptr);
    const eng::Vec3 rest = camera->transform()->localPosition();
    // Counts effects by object name; taking the difference around the blow ignores any that were
    // there already.
    auto bursts = [&] {
        int n = 0;
        for (BaseEffect* e : world().FindAll<BaseEffect>(false)) n += e->sceneObject()->name() == "BossBroke";
        return n;
    };
    const int before = bursts();
    boss().TakeDamage(1000, TwoDDirection::Upper);
    EXPECT_EQ(bursts(), before + 1);
    float farthest = 0, slowest = 1;
    int frames = 0;
    // Runs until the shake component is gone from the camera, with a cap of 120 frames so that an
    // endless shake fails instead of hanging. If no shake started, the loop is skipped and the
    // distance check fails.
    for (; frames < 120 && camera->GetComponent<eng::PositionShake>(); ++frames) {
        Step();
        slowest = std::min(slowest, eng::Time::timeScale());
        const eng::Vec3 p = camera->transform()->localPosition();
        farthest = std::max(farthest, std::hypot(p.x - rest.x, p.y - rest.y));
    }
    EXPECT_GT(farthest, Boss::kDeathShakeStrength * 0.3f);
    // Over in its real seconds although the world ran slowed meanwhile.
    EXPECT_LT(slowest, 0.5f);
    // Counted in unscaled frames. A shake on the slowed clock would last well beyond the two
    // frames allowed.
    EXPECT_NEAR(frames, Boss::kDeathShakeSeconds * 60, 2);
    // An exact comparison: the shake must restore the position it started from, not merely end
    // close to it.
    EXPECT_EQ(camera->transform()->localPosition(), rest);
}

} // namespace
