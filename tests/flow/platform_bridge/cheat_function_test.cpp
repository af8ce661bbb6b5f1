/*
 * Drives the cheat panel with queued pointer presses and checks what each press leaves in
 * DataSystem's memory and in the key-value store. A press only takes effect in the engine step
 * after it is queued, and the panel has to be drawn once before it can be hit, so the tests that
 * press step first. DataSystem is static and the store is shared, so PlaySome puts both into a
 * known state before an action. The second fixture covers PlaceDevAids, which adds the panel and
 * the other aids to an engine, and checks that they outlive a scene load.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/platform/kv_store.h"
#include "flow/platform_bridge/cheat_function.h"
#include "flow/platform_bridge/dev_aids.h"
#include "flow/platform_bridge/test_case.h"
#include "flow/player_data/data_system.h"
#include "framework/diagnostics/fps_counter.h"
#include "framework/message/message_center.h"
#include "support/engine_fixture.h"

namespace {

// Entries the store must hold after row 0 is pressed. They differ from a plain first launch in
// "teaching", which is 1 here so that the tutorial counts as done.
const std::map<std::string, int> kDefaultStore = {
    {"new_player", 1}, {"teaching", 1},
    {"coin", 100}, {"stage", 1}, {"using_cannon", 0}, {"score", 0}, {"play_count", 0},
    {"bgm_switch", 1}, {"sfx_switch", 1}, {"haptic_switch", 1}, {"gift", 0}, {"shell_count", 1},
    {"single_cannon_unlock", 1}, {"single_cannon_level", 1}, {"single_cannon_shell_count", 1},
    {"single_cannon_fire_rate_level", 1}, {"single_cannon_shield_level", 1},
    {"get_item_chance", 1}, {"item_boom_level", 1}, {"item_shellrecover_level", 1},
};

class CheatFunctionTest : public test::EngineFixture {
protected:
    // Set in the constructor, which runs before SetUp, so the flag is already in place when the
    // base SetUp runs.
    CheatFunctionTest() { withModules = true; } // the GUI module takes the pointer
    void SetUp() override {
        EngineFixture::SetUp();
        // The message centre is one shared instance, so listeners left by an earlier test would
        // also hear this test's coin messages.
        Zeph::MessageCenter::Instance().RemoveAllListener();
        cheat = world().CreateObject("Cheat")->AddComponent<CheatFunction>();
    }
    // A finger press and release on a button, through the engine's pointer path.
    void Press(int row) {
        // Rows count from 0. Both events are queued before the single Step, so the press and its
        // release are handled in the same frame.
        eng::Vec2 at = CheatFunction::ButtonRect(row).center();
        engine->QueuePointer({eng::PointerEvent::Type::Down, at});
        engine->QueuePointer({eng::PointerEvent::Type::Up, at});
        Step();
    }
    // The store written by a fresh game that played a little.
    void PlaySome() {
        // Load comes first so that the setters change values read from the current store, not
        // those a previous test left in memory. The values differ from kDefaultStore, and no
        // DataSystem setter owns "stray_key", so it disappears only if the whole store is cleared.
        DataSystem::Load();
        DataSystem::SetCoin(777);
        DataSystem::SetStage(5);
        DataSystem::SetBest(3000);
        DataSystem::SetBGMSwitch(false);
        DataSystem::SetSingleCannonLevel(6);
        DataSystem::SetPlayCount(3);
        eng::Store().SetInt("stray_key", 9);
    }
    CheatFunction* cheat = nullptr;
};

} // namespace

TEST_F(CheatFunctionTest, InitLeavesEveryDefaultAndSkipsTheTutorial) {
    PlaySome();
    Step(); // the panel is drawn once before it can be pressed
    Press(0);
    // No default is -99, so a missing entry fails the comparison instead of passing as a value.
    for (const auto& [key, value] : kDefaultStore) EXPECT_EQ(eng::Store().GetInt(key, -99), value) << key;
    EXPECT_FALSE(eng::Store().HasKey("stray_key"));
    // Load reports a new player only when it finds no mark in the store, so this holds although
    // "new_player" is stored as 1 by now.
    EXPECT_TRUE(DataSystem::IsNewPlayer());
    EXPECT_TRUE(DataSystem::Teaching());
    EXPECT_EQ(DataSystem::Coin(), 100);
}

TEST_F(CheatFunctionTest, ButtonsChangeCoinsAndStageThroughThePointer) {
    struct Case {
        int row;
        int coinBefore, stageBefore;
        int coinAfter, stageAfter;
    };
    // AddMoney adds 10000, so 777 becomes 10777, while kCoins - 5 would pass the limit and is held
    // at kCoins. AddStage adds 10 and ReduceStage takes 1.
    const Case cases[] = {
        {1, 777, 5, 0, 5},           // ClearMoney
        {2, 777, 5, 10777, 5},       // AddMoney
        {2, DataLimit::kCoins - 5, 5, DataLimit::kCoins, 5}, // AddMoney stops at the largest balance
        {3, 777, 5, 777, 15},        // AddStage
        {4, 777, 5, 777, 4},         // ReduceStage
        {4, 777, 1, 777, 1},         // ReduceStage never goes below 1
        {5, 777, 5, 777, 99},        // To99
    };
    Step();
    for (const Case& c : cases) {
        // Run again for each case, so the result of one row is not the start of the next.
        PlaySome();
        // Written behind the panel's back: each action must reload before it changes anything.
        eng::Store().SetInt("coin", c.coinBefore);
        // Memory still holds 777 coins and stage 5, so the cases with other starting values are
        // the ones that show the reload. Without it, ReduceStage would turn 5 into 4 where 1 is
        // expected.
        eng::Store().SetInt("stage", c.stageBefore);
        Press(c.row);
        EXPECT_EQ(DataSystem::Coin(), c.coinAfter) << "row " << c.row;
        EXPECT_EQ(DataSystem::Stage(), c.stageAfter) << "row " << c.row;
        EXPECT_EQ(eng::Store().GetInt("coin", -1), c.coinAfter) << "row " << c.row;
        EXPECT_EQ(eng::Store().GetInt("stage", -1), c.stageAfter) << "row " << c.row;
        // Save wrote the rest back as it was.
        EXPECT_EQ(eng::Store().GetInt("score", -1), 3000);
        // 0 is the switch PlaySome turned off; the default would be 1.
        EXPECT_EQ(eng::Store().GetInt("bgm_switch", -1), 0);
    }
}

TEST_F(CheatFunctionTest, APressBesideTheButtonsChangesNothing) {
    PlaySome();
    Step();
    // Row 1 is ClearMoney, so a press that still counted as a hit would leave 0 coins instead of
    // 777.
    eng::Vec2 beside = CheatFunction::ButtonRect(1).center() + eng::Vec2{200, 0};
    engine->QueuePointer({eng::PointerEvent::Type::Down, beside});
    engine->QueuePointer({eng::PointerEvent::Type::Up, beside});
    Step();
    EXPECT_EQ(eng::Store().GetInt("coin", -1), 777);
}

TEST_F(CheatFunctionTest, SurvivesSceneLoads) {
    // The handle is taken before the load, because a raw pointer could not tell whether the
    // component had been destroyed.
    eng::Handle<CheatFunction> handle(cheat);
    ASSERT_TRUE(world().LoadSceneNow("Sandbox"));
    Step();
    EXPECT_NE(handle.get(), nullptr);
}

class DevAidsTest : public test::EngineFixture {};

TEST_F(DevAidsTest, PlacedOnlyInDeveloperRuns) {
    EXPECT_FALSE(PlaceDevAids(*engine));
    EXPECT_EQ(world().CountAll<CheatFunction>(), 0);
    EXPECT_EQ(world().CountAll<Zeph::Diagnostics::FPSCounter>(), 0);

    // The old engine is destroyed before the new one is built, so the two never exist side by
    // side.
    engine.reset();
    eng::Options o;
    o.headless = true;
    o.dev = true;
    engine = std::make_unique<eng::Engine>(o, false);
    EXPECT_TRUE(PlaceDevAids(*engine));
    // A second call still returns true but adds nothing, as the counts of 1 below show.
    EXPECT_TRUE(PlaceDevAids(*engine));
    EXPECT_EQ(world().CountAll<CheatFunction>(), 1);
    EXPECT_EQ(world().CountAll<TestCase>(), 1);
    EXPECT_EQ(world().CountAll<Zeph::Diagnostics::FPSCounter>(), 1);
}

// The aids are placed before the first scene and must outlive its loading.
TEST_F(DevAidsTest, SurviveTheFirstSceneAndTheProbeButtonAnswersThePointer) {
    engine.reset();
    eng::Options o;
    o.headless = true;
    o.dev = true;
    engine = std::make_unique<eng::Engine>(o, true);
    PlaceDevAids(*engine);
    ASSERT_TRUE(world().LoadSceneNow("Sandbox"));
    Step();
    ASSERT_EQ(world().CountAll<CheatFunction>(), 1);
    auto probes = world().FindAll<TestCase>(true);
    ASSERT_EQ(probes.size(), 1u);
    eng::Vec2 at = TestCase::EventButtonRect().center();
    engine->QueuePointer({eng::PointerEvent::Type::Down, at});
    engine->QueuePointer({eng::PointerEvent::Type::Up, at});
    Step();
    EXPECT_EQ(probes[0]->userLevel(), 2);
}
