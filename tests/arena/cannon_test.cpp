/*
 * Takes a cannon through loading, firing, damage, upgrades and unloading, and checks its public
 * state, the shell registry and the game ends and toasts that the fixture gathers. Stored levels
 * in DataSystem are the input: stock and hit points are taken from them when the cannon loads or
 * resets, while an upgrade shows in the look at once. Tests move time on with Step and
 * StepSeconds, which lets them look at a chosen instant of a recoil, a reload or a clip.
 */
#include <gtest/gtest.h>

#include "arena_fixture.h"
#include "engine/physics/rigidbody_2d.h"
#include "flow/player_data/game_tool.h"
#include "framework/message/message_names.h"
#include "support/port_swaps.h"

namespace {

class CannonTest : public test::ArenaFixture {
protected:
    // Counts child objects of the shield parent, so tests that change the shield on a loaded
    // cannon step a frame before they read it.
    int Rings() { return int(Cannon()->ShieldParent()->sceneObject()->children().size()); }
};

TEST_F(CannonTest, AFreshCannonHasTwoShellsOneRingAndDiesAtTheFirstContact) {
    LoadCannon();
    EXPECT_EQ(Cannon()->ShellCount(), 2);
    EXPECT_EQ(Cannon()->CurHp(), 1);
    EXPECT_EQ(Rings(), 1);
    EXPECT_FLOAT_EQ(Cannon()->Collider()->radius(), 73);
    EXPECT_TRUE(Cannon()->FireState());
    EXPECT_TRUE(Cannon()->FireLine()->enabled()) << "the aiming line shows once the cannon is shown";

    Cannon()->TakeDamage(1);
    EXPECT_EQ(gameEnds, std::vector<GameEndState>{GameEndState::Collsiion});
    // A second enemy in the same step must not end the run again.
    Cannon()->TakeDamage(1);
    EXPECT_EQ(gameEnds.size(), 1u);
    // Half a second lets the hide clip run out; the object is switched off only at its end.
    StepSeconds(0.5);
    EXPECT_FALSE(Cannon()->sceneObject()->activeSelf()) << "hidden at the end of the hide clip";
}

// Level 2 gives two rings and two hit points. After one hit, one point is left and 1 - 1 = 0 rings
// show, so both rings go together and the radius falls from 85 to 60. The rule holds only after a
// hit: a fresh level 1 cannon has one hit point and still shows one ring.
TEST_F(CannonTest, ShieldRingsAfterHitsAreTheHitPointsLeftMinusOne) {
    DataSystem::SetSingleCannonShieldLevel(2);
    LoadCannon();
    EXPECT_EQ(Rings(), 2);
    EXPECT_FLOAT_EQ(Cannon()->Collider()->radius(), 85);
    Cannon()->TakeDamage(1);
    Step();
    EXPECT_EQ(Rings(), 0);
    EXPECT_FLOAT_EQ(Cannon()->Collider()->radius(), 60);
    EXPECT_TRUE(gameEnds.empty());
    Cannon()->TakeDamage(1);
    EXPECT_EQ(gameEnds.size(), 1u);
}

TEST_F(CannonTest, ShieldLevelThreeShowsThreeRingsAndKeepsTheEarlierRadius) {
    DataSystem::SetSingleCannonShieldLevel(2);
    LoadCannon();
    DataSystem::SetSingleCannonShieldLevel(3);
    // Reset takes over the level stored after loading, so the cannon need not be loaded again. The
    // third ring appears but the collider stays at the 85 of level 2.
    Cannon()->Reset();
    Step();
    EXPECT_EQ(Rings(), 3);
    EXPECT_FLOAT_EQ(Cannon()->Collider()->radius(), 85);
}

TEST_F(CannonTest, EmptyStockShowsOneToastHoweverOftenFireIsPressed) {
    LoadCannon();
    ASSERT_TRUE(FireWhenReady());
    ASSERT_TRUE(FireWhenReady());
    EXPECT_EQ(Cannon()->ShellCount(), 0);
    EXPECT_TRUE(gameEnds.empty()) << "the run goes on while shells fly";
    // 1.5 s outlasts recoil and reload (0.13 + 0.6 = 0.73 s), so the empty stock, not the reload,
    // is what the five presses meet.
    StepSeconds(1.5);
    for (int i = 0; i < 5; ++i) {
        Cannon()->Fire();
        Step();
    }
    EXPECT_EQ(toasts, std::vector<std::string>{"Out of shells!"});
}

TEST_F(CannonTest, FireFiresAShellAtTheMuzzleThenReloads) {
    LoadCannon();
    Cannon()->Fire();
    ASSERT_EQ(Shells()->Count(), 1);
    Shell* shell = Shells()->Shells().front().get();
    EXPECT_EQ(shell->sceneObject()->parent(), Shells()->sceneObject());
    EXPECT_EQ(Cannon()->ShellCount(), 1);
    EXPECT_FALSE(Cannon()->FireState());
    Cannon()->Fire();
    EXPECT_EQ(Shells()->Count(), 1) << "not reloaded yet";
    // Recoil (0.13 s) then the reload (0.6 s at fire-rate level 1).
    StepSeconds(0.6);
    // 0.6 s falls short of the 0.73 s that recoil and reload take together; the next wait brings
    // the total to 0.85 s, just past it.
    EXPECT_FALSE(Cannon()->FireState());
    StepSeconds(0.25);
    EXPECT_TRUE(Cannon()->FireState());
}

// Loads and shows the cannon by hand and steps a single frame, so the shot falls inside the show
// motion.
TEST_F(CannonTest, AShellFiredWhileTheShowMotionHoldsTheCannonAtScaleZeroStillFlies) {
    CannonManager::Instance()->LoadCannon(false);
    CannonManager::Instance()->ShowCannon();
    Step();
    // With x and y scaled to zero, a direction worked out from points on the scaled barrel would
    // have no length, and the shell would hang still. The velocity checks below guard against
    // that.
    Cannon()->transform()->SetLocalScale({0, 0, 1}); // the show clip's first key
    ASSERT_TRUE(Cannon()->FireState());
    Cannon()->Fire();
    ASSERT_EQ(Shells()->Count(), 1);
    Shell* shell = Shells()->Shells().front().get();
    const eng::Vec2 v = shell->sceneObject()->GetComponent<eng::Rigidbody2D>()->velocity();
    EXPECT_GT(v.Length(), 1.0f);
    EXPECT_GT(v.y, 0.0f) << "along the barrel, which points up";
    const eng::Vec3 from = shell->transform()->position();
    StepSeconds(0.2);
    // The raw shell pointer is read again after the wait, so the shell must still be registered
    // first.
    ASSERT_EQ(Shells()->Count(), 1);
    EXPECT_GT(eng::Vec3::Distance(shell->transform()->position(), from), 0.5f);
}

TEST_F(CannonTest, AtTheShellLimitFireDoesNothing) {
    // The stock has to outlast the limit; otherwise FireWhenReady would fail on an empty cannon
    // before the limit is reached.
    DataSystem::SetShellCount(40);
    LoadCannon();
    for (int i = 0; i < Shells()->Limit(); ++i) ASSERT_TRUE(FireWhenReady()) << i;
    ASSERT_TRUE(Shells()->ReachedLimit());
    // Once the reload is over, only the limit can refuse the shot. A refused shot costs neither
    // stock nor a reload, which is why FireState must still be true afterwards.
    StepSeconds(1);
    ASSERT_TRUE(Cannon()->FireState());
    int stock = Cannon()->ShellCount();
    Cannon()->Fire();
    EXPECT_EQ(Cannon()->ShellCount(), stock);
    EXPECT_TRUE(Cannon()->FireState());
    EXPECT_EQ(Shells()->Count(), Shells()->Limit());
}

TEST_F(CannonTest, BarrelTurnsOnTheGameClockOnly) {
    LoadCannon();
    auto angle = [&] { return Cannon()->BarrelTF()->localEulerAngles().z; };
    float before = angle();
    StepSeconds(2);
    // 30 degrees in 2 s is 15 degrees per second; the tolerance of 0.5 allows for about two frames
    // of turning.
    EXPECT_NEAR(angle() - before, 30, 0.5);
    TimeManager::DeltaTimeScale = 0;
    before = angle();
    StepSeconds(1);
    EXPECT_NEAR(angle(), before, 1e-3);
}

TEST_F(CannonTest, UnloadDuringTheRecoilStaysUnloaded) {
    LoadCannon();
    Cannon()->Fire();
    // Unloading in the same frame as the shot leaves the recoil still running. The first half
    // second carries time past the recoil's end, where a leftover step could set the cannon going
    // again; a turning barrel would then move 7.5 degrees in the second half.
    Cannon()->Unload();
    StepSeconds(0.5);
    auto angle = Cannon()->BarrelTF()->localEulerAngles().z;
    StepSeconds(0.5);
    EXPECT_NEAR(Cannon()->BarrelTF()->localEulerAngles().z, angle, 1e-3);
}

TEST_F(CannonTest, RecoveredShellsByItemLevel) {
    LoadCannon();
    const int expected[] = {1, 2, 2, 3, 3};
    for (int level = 1; level <= 5; ++level) {
        DataSystem::SetItemShellRecoverLevel(level);
        EXPECT_EQ(Cannon()->RecoverCaculate(), expected[level - 1]) << level;
    }
    // The loop leaves the item at level 5, so the message must add 3 shells. Its payload is empty,
    // so the amount comes from the stored level and not from the sender.
    int before = Cannon()->ShellCount();
    Zeph::MessageCenter::Instance().SendMessage(Zeph::MessageName::GetItem_ShellCover, std::any{});
    EXPECT_EQ(Cannon()->ShellCount(), before + 3);
}

TEST_F(CannonTest, PowerUpCostRisesByTheCostPerLevel) {
    CannonManager* m = CannonManager::Instance();
    CannonPowerUpInf inf = m->GetCannonPowerUpInf(CannonType::Single);
    // The cost is the default plus one step for each level above the first: level 1 costs the
    // default alone, level 5 the default plus four steps.
    for (int level : {1, 2, 5}) {
        DataSystem::SetSingleCannonFireRateLevel(level);
        EXPECT_EQ(m->GetPowerUpCost(CannonType::Single, CannonPowerUpType::FireRate),
                  inf.FireRatePowerUpDefaultCost + inf.FireRatePowerUpCostPerLevel * (level - 1));
    }
    // Values outside the enum must be answered without failing. The limit of -1 means there is
    // none, so IsMaxLevel has to say false although every real level is above -1.
    EXPECT_EQ(m->GetPowerUpCost(CannonType::Single, CannonPowerUpType(42)), 0);
    EXPECT_EQ(m->GetCannonLimit(CannonType::Single, CannonPowerUpType(42)), -1);
    EXPECT_FALSE(m->IsMaxLevel(CannonType::Single, CannonPowerUpType(42)));
    DataSystem::SetSingleCannonShieldLevel(inf.ShieldPowerUpLimit);
    EXPECT_TRUE(m->IsMaxLevel(CannonType::Single, CannonPowerUpType::Shield));
    // A kind with no table row costs nothing and has no limit.
    EXPECT_EQ(m->GetPowerUpCost(CannonType(5), CannonPowerUpType::Level), 0);

    // Tests both sides of the price: one coin short is refused, the exact cost is enough.
    DataSystem::SetItemBoomLevel(1);
    DataSystem::SetCoin(inf.ItemBoomUpDefaultCost - 1);
    EXPECT_FALSE(GameTool::IsEnoughCoinPowerUp(CannonType::Single, CannonPowerUpType::Item_Boom));
    DataSystem::SetCoin(inf.ItemBoomUpDefaultCost);
    EXPECT_TRUE(GameTool::IsEnoughCoinPowerUp(CannonType::Single, CannonPowerUpType::Item_Boom));
    EXPECT_TRUE(GameTool::IsMax(CannonType::Single, CannonPowerUpType::Shield));
    m->CannonPowerUp(CannonType::Single, CannonPowerUpType::Item_Boom);
    EXPECT_EQ(DataSystem::ItemBoomLevel(), 2);
}

TEST_F(CannonTest, BodySpriteByLevel) {
    CannonManager* m = CannonManager::Instance();
    struct Case {
        int level;
        const char* barrel;
    };
    // Rows at 1, 3, 6, 10 and 15.
    const Case cases[] = {{0, ""}, {1, "sprites/cannon_barrel_1"}, {2, "sprites/cannon_barrel_1"},
                          {3, "sprites/cannon_barrel_2"}, {9, "sprites/cannon_barrel_3"},
                          {15, "sprites/cannon_barrel_5"}, {99, "sprites/cannon_barrel_5"}};
    // The last row at or below the level wins: level 2 stays on row 1, level 9 uses the row at 6,
    // and 99 stays on the row at 15. Level 0 lies before the first row.
    for (const Case& c : cases)
        EXPECT_EQ(m->GetCannonBodyTexture(CannonType::Single, CannonBodyType::Barrel, c.level), c.barrel) << c.level;
    EXPECT_EQ(m->GetCannonBodyTexture(CannonType::Single, CannonBodyType(7), 3), "");
    EXPECT_EQ(m->GetCannonBodyTexture(CannonType::Single, CannonBodyType::Shield, 2), "sprites/cannon_shield_2");
}

TEST_F(CannonTest, UpgradeChangesTheLookAtOnceAndTheStockAtTheNextReset) {
    LoadCannon();
    int upgrades = 0;
    Zeph::MessageCenter::Instance().AddListener(
        Zeph::MessageName::CannonUpgrade,
        Zeph::Common::Message::MessageEventHandler::FromFunction(this, [&](Zeph::Message&) { ++upgrades; }));
    auto* barrel = Cannon()->sceneObject()->Find("Barrel/MuzzleBody/BarrelImage")->GetComponent<eng::Image>();
    // Level 2 still shows the first barrel. The power-up below raises it to 3, where the second
    // barrel's row begins.
    DataSystem::SetSingleCannonLevel(2);
    CannonManager::Instance()->SingleCannonPowerUp(CannonPowerUpType::Level);
    CannonManager::Instance()->SingleCannonPowerUp(CannonPowerUpType::Shield);
    CannonManager::Instance()->SingleCannonPowerUp(CannonPowerUpType::ShellCount);
    EXPECT_EQ(upgrades, 3);
    EXPECT_EQ(barrel->spritePath(), "sprites/cannon_barrel_2");
    Step();
    EXPECT_EQ(Rings(), 2);
    EXPECT_EQ(Cannon()->ShellCount(), 2);
    EXPECT_EQ(Cannon()->CurHp(), 1);
    // Until this reset the running cannon keeps its 2 shells and 1 hit point, even though the new
    // rings already show; now it takes over 3 and 2.
    Cannon()->Reset();
    EXPECT_EQ(Cannon()->ShellCount(), 3);
    EXPECT_EQ(Cannon()->CurHp(), 2);
}

TEST_F(CannonTest, TutorialCannonHasOneShellAndDiesIntoTheTutorial) {
    int teachDeaths = 0;
    test::PortSwaps ports;
    // Counts the tutorial's own death callback in place of the real one; gameEnds must stay empty,
    // since a tutorial death does not end a run.
    ports.Put(ArenaFlow::OnTeachCannonDie, [&] { ++teachDeaths; });
    LoadCannon(true);
    EXPECT_EQ(Cannon()->ShellCount(), 1);
    Cannon()->TakeDamage(1);
    EXPECT_EQ(teachDeaths, 1);
    EXPECT_TRUE(gameEnds.empty());
}

} // namespace
