/*
 * Checks enemies in two settings: a small arena without a cannon, where drift, scoring, items,
 * blasts and palettes are measured alone, and the real "Main" arena with a loaded cannon, where
 * contact, effects and obstacles come in. Tests spawn enemies at chosen points and step frames to
 * move them. A kill destroys the enemy, so tests that outlive one hold an eng::Handle, which then
 * turns false, and use raw pointers only while the enemy lives. For long drifts, DriftWatch
 * compares each frame with the one before.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "arena/enemy_item_rules.h"
#include "arena/item_const_string.h"
#include "arena/enemy_test_support.h"
#include "framework/message/message_event_handler.h"

namespace {

using Item = EnemyCarryItemType;

class EnemyTest : public test::EnemyArenaFixture {
protected:
    eng::Vec2 Pos(Enemy* e) {
        const eng::Vec3 p = e->transform()->position();
        return {p.x, p.y};
    }
    static float Dist(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

TEST_F(EnemyTest, DriftsStraightTowardTheCannonAtHalfAUnitPerSecondAndSpinsByHeading) {
    // The spin is 180 only for the start right of the centre, which heads left. Starts straight
    // above and below have no sideways heading and share -180 with the one heading right.
    struct Case { eng::Vec2 start; float spin; };
    // No cannon placed: the cannon's spot is the arena's centre.
    const Case cases[] = {{{-4, 0}, -180}, {{0, -6}, -180}, {{0, 6}, -180}, {{4, 3}, 180}};
    for (const Case& c : cases) {
        Enemy* e = SpawnEnemy(c.start);
        eng::Handle<Enemy> h(e);
        // Distance is measured from the position after one step, so the first frame's set-up stays
        // out of the 2 s x 0.5 = 1 unit expected.
        Step();
        const eng::Vec2 first = Pos(e);
        StepSeconds(2);
        ASSERT_TRUE(h);
        // The way behind and the way ahead add up to the whole only for a point between start and
        // centre: from {4, 3} the whole is 5, split here into about 1 and 4.
        const eng::Vec2 now = Pos(e);
        EXPECT_NEAR(Dist(now, first), 1.0f, 0.03f) << c.start.x << "," << c.start.y;
        // Still on the line from the start to the centre.
        EXPECT_NEAR(Dist(c.start, now) + Dist(now, {0, 0}), Dist(c.start, {0, 0}), 1e-3f);
        EXPECT_EQ(e->RotateAngle(), c.spin);
        e->Broke(false);
    }
}

TEST_F(EnemyTest, ShellKillScoresTheStageAndBreaksAHitWhileNotAliveIsIgnored) {
    GameSystem::SetLevel(4);
    Enemy* e = SpawnEnemy({2, 2});
    eng::Handle<Enemy> h(e);
    e->SetAlive(false);
    e->TakeDamage(5);
    EXPECT_EQ(GameSystem::Score(), 0);
    EXPECT_TRUE(h);
    e->SetAlive(true);
    // The score rises by the stage number, 4, and not by the damage dealt; 4/3 is already enough
    // to kill this enemy.
    e->TakeDamage(4.0f / 3.0f);
    EXPECT_EQ(GameSystem::Score(), 4);
    EXPECT_FALSE(h);
    EXPECT_EQ(enemies().Count(), 0);
}

TEST_F(EnemyTest, ItemsPayOutByKind) {
    GameSystem::SetLevel(4);
    // Level 5 recovers 3 shells, the amount the message must carry below.
    DataSystem::SetItemShellRecoverLevel(5);
    int shellMessages = 0, shellAmount = 0;
    int token = 0;
    Zeph::MessageCenter::Instance().AddListener(
        ItemConstString::GetItem_ShellCover, Zeph::MessageEventHandler::FromFunction(&token, [&](Zeph::Message& m) {
            ++shellMessages;
            // The amount travels in the message's Sender as an int; any_cast throws if it holds
            // another type, which would fail the test.
            shellAmount = std::any_cast<int>(m.Sender);
        }));
    SpawnEnemy({1, 1}, Item::GoldPlus)->TakeDamage(1);
    EXPECT_GE(GameSystem::Coin(), 22);
    EXPECT_LE(GameSystem::Coin(), 61);
    SpawnEnemy({-1, 1}, Item::ShellRecover)->TakeDamage(1);
    EXPECT_EQ(shellMessages, 1);
    EXPECT_EQ(shellAmount, 3);
    // An enemy without an item sends nothing, so the message count stays at 1.
    SpawnEnemy({-1, -1}, Item::None)->TakeDamage(1);
    EXPECT_EQ(shellMessages, 1);
}

TEST_F(EnemyTest, BoomBreaksEnemiesWithinItsRadiusLaterWithoutScoreOrTheirItems) {
    struct Case { int level; float radius; };
    // Level 0 cannot be stored: it is held at level 1.
    for (Case c : {Case{0, 3.2f}, {1, 3.2f}, {10, 5}, {35, 10}}) {
        DataSystem::SetItemBoomLevel(c.level);
        // Score and coins add up over the rounds, so each round starts from zero. Stage 2 makes
        // the carrier's kill worth 2, which keeps any extra scored kill visible.
        GameSystem::SetScore(0);
        GameSystem::SetCoin(0);
        GameSystem::SetLevel(2);
        // At level 10, for example, the radius is 5: the edge enemy stands at x = -2 + 5 = 3 and
        // the outside one at y = -3 - 5 - 0.05 = -8.05.
        Enemy* center = SpawnEnemy({-2, -3}, Item::Boom);
        // Exactly on the radius (along x, where the sum is exact) and a little beyond it.
        eng::Handle<Enemy> onEdge(SpawnEnemy({-2 + c.radius, -3}, Item::GoldPlus));
        eng::Handle<Enemy> outside(SpawnEnemy({-2, -3 - c.radius - 0.05f}));
        center->TakeDamage(1);
        EXPECT_EQ(enemies().QueuedCount(), 1) << "level " << c.level;
        EXPECT_TRUE(onEdge); // not yet: the blast lands a moment later
        StepSeconds(0.15);
        EXPECT_FALSE(onEdge) << "level " << c.level;
        EXPECT_TRUE(outside) << "level " << c.level;
        EXPECT_EQ(GameSystem::Score(), 2); // the carrier's kill only
        EXPECT_EQ(GameSystem::Coin(), 0);  // the blasted GoldPlus paid nothing
        // The enemy outside the blast survives the round and would otherwise stand in the next
        // one.
        enemies().ClearAll();
    }
}

TEST_F(EnemyTest, TwoBoomsWithinTheDelayShareOneQueue) {
    Enemy* a = SpawnEnemy({-3, 0}, Item::Boom);
    Enemy* b = SpawnEnemy({3, 0}, Item::Boom);
    eng::Handle<Enemy> nearA(SpawnEnemy({-3, 1.5f}));
    eng::Handle<Enemy> nearB(SpawnEnemy({3, 1.5f}));
    // More than 8 units from both carriers, so it shows that sharing the queue does not widen
    // either blast.
    eng::Handle<Enemy> far(SpawnEnemy({0, 8}));
    a->TakeDamage(1);
    Step(2); // 0.033 s
    b->TakeDamage(1);
    EXPECT_EQ(enemies().QueuedCount(), 2);
    // This is about 0.033 + 0.08 = 0.113 s after the first kill. One run empties the whole queue,
    // so nearB breaks just 0.08 s after its own carrier.
    StepSeconds(0.08); // the first run is due: it breaks both
    EXPECT_FALSE(nearA);
    EXPECT_FALSE(nearB);
    EXPECT_TRUE(far);
    EXPECT_EQ(enemies().QueuedCount(), 0);
    StepSeconds(0.1); // the second run finds nothing
    EXPECT_TRUE(far);
}

TEST_F(EnemyTest, RegistryClearsLastFirstAndSwitchesCollision) {
    enemies().ClearAll(); // empty: nothing happens
    std::vector<eng::Handle<Enemy>> made;
    // Spawns at x = -2, 0 and 2; finding 2 at index 2 below shows that the registry lists enemies
    // in spawn order.
    for (int i = 0; i < 3; ++i) made.emplace_back(SpawnEnemy({float(i) * 2 - 2, 5}));
    ASSERT_EQ(enemies().Count(), 3);
    const auto pos = enemies().EnemiesPos();
    ASSERT_EQ(pos.size(), 3u);
    EXPECT_NEAR(pos[2].x, 2, 1e-4f);
    enemies().SetCollisionAll(false);
    for (auto& h : made) EXPECT_FALSE(h->Collision);
    enemies().ClearAll();
    EXPECT_EQ(enemies().Count(), 0);
    for (auto& h : made) EXPECT_FALSE(h);
}

TEST_F(EnemyTest, PaletteFollowsTheBodyIndexAndABadIndexIsReported) {
    Enemy* e = SpawnEnemy({0, 5});
    e->SetBody(2, false);
    EXPECT_EQ(e->MainColor(), enemies().GetEnemyBodyInf(2).BodyColor());
    // Capturing starts only now, so the single error counted belongs to the bad index. SetBody
    // falls back to the last palette entry instead of reading past the end.
    eng::LogCapture log;
    e->SetBody(9, false);
    EXPECT_EQ(e->MainColor(), enemies().GetEnemyBodyInf(enemies().PaletteCount() - 1).BodyColor());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "body index 9"), 1);
}

} // namespace

#include "arena/base_cannon.h"
#include "arena/cannon_manager.h"
#include "arena/obstacle_manager.h"
#include "arena/obstacles.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/rect_transform.h"

namespace {

// The real arena of "Main": a loaded cannon at the centre and the effect templates.
class EnemyInArenaTest : public test::EnemyArenaFixture {
protected:
    // Replaces the fixture's small arena; SetUp calls it before the first step.
    void BuildArena() override {
        eng::Json scene;
        std::string file;
        ASSERT_TRUE(test::ReadMainArena(scene, file));
        ASSERT_TRUE(eng::SceneLoader::BuildScene(world(), scene, file));
        // As the scene binds it, before any start-up code could set it.
        boundEnemyParent = ResManager::Instance()->EnemyParent();
        // Must be stored before LoadCannon, which takes the hit points from it.
        DataSystem::SetSingleCannonShieldLevel(2); // two hit points
        CannonManager::Instance()->Init();
        CannonManager::Instance()->LoadCannon(false);
        CannonManager::Instance()->ShowCannon();
    }
    BaseCannon* Cannon() { return CannonManager::Instance()->CurCannon(); }
    eng::SceneObject* boundEnemyParent = nullptr;
};

TEST_F(EnemyInArenaTest, MainBindsTheEnemyRegistryAsTheParentOfNewEnemies) {
    ASSERT_NE(boundEnemyParent, nullptr);
    EXPECT_EQ(boundEnemyParent, enemies().sceneObject());
    Enemy* e = SpawnEnemy({1, 2});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->transform()->parent(), enemies().transform());
    // Being a child of the registry must not move the enemy: it lies in the parent's plane, and
    // its world x is still the 1 asked for.
    EXPECT_FLOAT_EQ(e->transform()->localPosition().z, 0);
    EXPECT_NEAR(e->transform()->position().x, 1, 1e-4f);
}

TEST_F(EnemyInArenaTest, ReachingTheCannonTakesOneHitPointUnlessCollisionIsOff) {
    StepSeconds(0.5);
    ASSERT_NE(Cannon(), nullptr);
    const int hp = Cannon()->CurHp();
    ASSERT_EQ(hp, 2);
    eng::Handle<Enemy> off(SpawnEnemy({-1.6f, 0}));
    off->Collision = false;
    eng::Handle<Enemy> on(SpawnEnemy({1.6f, 0}));
    // 2.5 s cover 1.25 units, which would bring an enemy from 1.6 to 0.35 of the centre. The one
    // with collision on breaks at the rim on the way; the other must still be there.
    StepSeconds(2.5); // 0.5 u/s: both reach the cannon's rim
    EXPECT_FALSE(on);
    EXPECT_EQ(Cannon()->CurHp(), hp - 1);
    EXPECT_TRUE(off); // drifts on through it
}

TEST_F(EnemyInArenaTest, ClearAllBreaksEachEnemyWithOneEffect) {
    for (int i = 0; i < 4; ++i) SpawnEnemy({float(i) - 1.5f, 7});
    const int before = EffectManager::Instance()->Count();
    enemies().ClearAll();
    EXPECT_EQ(enemies().Count(), 0);
    // No frame is stepped between the two counts, so no effect can run out before it is counted.
    EXPECT_EQ(EffectManager::Instance()->Count(), before + 4);
}

// Enemies pass over obstacles: blocked by one, an enemy would be pushed back and then jump
// through it when its target had run too far ahead.
struct DriftWatch {
    // last is the distance to the cannon and at the position, both from the previous check.
    struct Track { eng::Handle<Enemy> enemy; float last; eng::Vec2 at; };
    std::vector<Track> tracks;
    int grew = 0, jumped = 0;
    static float DistTo(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
    // Records the start as well, so the first Check already has something to compare with. The
    // enemy must not be null.
    void Add(Enemy* e, eng::Vec2 cannon) {
        const eng::Vec3 p = e->transform()->position();
        tracks.push_back({eng::Handle<Enemy>(e), DistTo({p.x, p.y}, cannon), {p.x, p.y}});
    }
    // Call once after every step, with dt as that step's length. An approaching enemy's distance
    // may only shrink, apart from 0.001 of rounding. The jump limit is four frames of travel: at
    // 1/60 s a frame covers about 0.0083 units, so a move beyond about 0.033 counts.
    void Check(eng::Vec2 cannon, float dt) {
        for (Track& t : tracks) {
            Enemy* e = t.enemy.get();
            // Enemies that have broken keep their track and are passed over.
            if (!e) continue;
            const eng::Vec3 p = e->transform()->position();
            const float d = DistTo({p.x, p.y}, cannon);
            if (d > t.last + 1e-3f) ++grew;
            // A frame without a physics step is made up by the next; a jump is far longer.
            if (DistTo({p.x, p.y}, t.at) > 0.5f * dt * 4) ++jumped;
            // Updated even after a jump, so one jump is counted once and not again in each later
            // frame.
            t.last = d;
            t.at = {p.x, p.y};
        }
    }
};

TEST_F(EnemyInArenaTest, ABarAcrossThePathNeitherStopsNorPushesBackAnEnemy) {
    StepSeconds(0.5);
    ASSERT_NE(Cannon(), nullptr);
    const int hp = Cannon()->CurHp();
    eng::SceneObject* bar =
        world().CreateObject("Bar", ObstacleManager::Instance()->sceneObject(), std::make_unique<eng::RectTransform>());
    bar->SetTag("Obstacle");
    bar->transform()->SetPosition({0, 2, 0});
    bar->AddComponent<eng::BoxCollider2D>()->SetSize({600, 56});
    bar->AddComponent<ReboundObstacle>();
    Enemy* e = SpawnEnemy({0, 3.5f});
    eng::Handle<Enemy> h(e);
    DriftWatch watch;
    watch.Add(e, {0, 0});
    // Six seconds cover 3 of the 3.5 units to the centre; the cannon's rim is met before that, and
    // the loop ends when the enemy breaks there.
    for (int i = 0; i < 60 * 6 && h; ++i) {
        Step();
        watch.Check({0, 0}, 1.0f / 60);
        // The step above may have broken the enemy, so the handle is asked again before it is
        // used.
        if (h) {
            EXPECT_NEAR(h->transform()->position().x, 0, 1e-3f);
        }
    }
    EXPECT_EQ(watch.grew, 0);
    EXPECT_EQ(watch.jumped, 0);
    EXPECT_FALSE(h) << "still short of the cannon";
    EXPECT_EQ(Cannon()->CurHp(), hp - 1);
}

TEST_F(EnemyInArenaTest, EnemiesCrossEveryObstacleLayoutInAStraightLine) {
    StepSeconds(0.5);
    ASSERT_NE(Cannon(), nullptr);
    ObstacleManager* obstacles = ObstacleManager::Instance();
    for (int level = 1; level <= obstacles->GroupCount(); ++level) {
        GameSystem::SetLevel(level);
        obstacles->Load();
        StepSeconds(1); // the layout comes in
        DriftWatch watch;
        for (int i = 0; i < 16; ++i) {
            // Sixteen starts, 22.5 degrees apart on an ellipse, send enemies through the layout
            // from all sides. The nearest start, 4.5 units out, still has 1.5 left after the 3
            // units of drift.
            const float a = float(i) * 6.2831853f / 16;
            watch.Add(SpawnEnemy({4.5f * std::cos(a), 7.0f * std::sin(a)}), {0, 0});
        }
        for (int f = 0; f < 60 * 6; ++f) { // 3 units: none reaches the cannon
            Step();
            watch.Check({0, 0}, 1.0f / 60);
        }
        EXPECT_EQ(watch.grew, 0) << "layout " << level;
        EXPECT_EQ(watch.jumped, 0) << "layout " << level;
        enemies().ClearAll();
        obstacles->ClearAll();
        // Gives the cleared enemies and obstacles a frame to go before the next layout loads.
        Step();
    }
}

} // namespace
