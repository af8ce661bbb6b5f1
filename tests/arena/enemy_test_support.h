/*
 * Gives each test the same start: SetUp resets the shared singletons, seeds the random source,
 * loads the player data, puts counters in the flow ports, then builds the arena and steps one
 * frame. BuildArena is virtual, so a derived fixture can bring another scene and keep that order.
 * TearDown destroys the engine first and then resets the same singletons, so nothing carries over
 * into the next test.
 */
#pragma once
// The arena's boss and enemy registry from their real templates, inside a "GameElement"
// canvas, with the managers they call: a headless engine with every module, the game's
// clocks and run state reset around each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/simple_animator.h"
#include "arena/arena_flow.h"
#include "arena/arena_test_support.h"
#include "arena/boss.h"
#include "arena/effect_manager.h"
#include "arena/enemy.h"
#include "arena/enemy_manager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/res_manager.h"
#include "framework/message/message_center.h"
#include "framework/update/game_time_manager.h"
#include "framework/update/update_manager.h"
#include "screens/fitting/canvas_control_manager.h"
#include "support/engine_fixture.h"
#include "support/port_swaps.h"

namespace test {

class EnemyArenaFixture : public EngineFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp, so that it is in force while the engine is made.
        withModules = true;
        EngineFixture::SetUp();
        ResetAll();
        // A fixed seed makes the engine's random choices repeat from run to run.
        eng::Random::Seed(11);
        eng::Screen::SetSize(width, height);
        DataSystem::Load();
        GameSystem::Reset();
        GameSystem::SetLevel(1);
        // These callbacks hold this fixture's address, so TearDown has to clear the ports before
        // the fixture goes.
        ports.Put(ArenaFlow::OnNextLevel, [this] { ++nextLevels; });
        ports.Put(ArenaFlow::OnHudGameEnd, [this] { ++hudGameEnds; });
        ports.Put(ArenaFlow::OnTeachBossDie, [this] { ++teachBossDies; });
        BuildArena();
        Step(); // first frame: Start hooks
    }
    void TearDown() override {
        // The objects go while managers and ports are still in place; the resets below then find
        // no live arena.
        engine.reset();
        ResetAll();
        ports.Clear();
        GameSystem::Reset();
        eng::Time::SetTimeScale(1);
        EngineFixture::TearDown();
        eng::Screen::SetSize(1080, 1920); // later tests in the process expect the standard phone
    }
    static void ResetAll() {
        Boss::ResetForTesting();
        EnemyManager::ResetForTesting();
        EffectManager::ResetForTesting();
        SimpleAnimator::ResetForTesting();
        ResManager::ResetForTesting();
        Zeph::UpdateManager::ResetForTesting();
        // Tests register handlers that refer to their own local variables; none may stay behind
        // for a later test's messages.
        Zeph::MessageCenter::Instance().RemoveAllListener();
        // A test may leave a clock stopped at 0, which would freeze the next one.
        TimeManager::TimeScale = TimeManager::DeltaTimeScale = TimeManager::AnimDeltaTimeScale = 1;
    }

    virtual void BuildArena() {
        const eng::Json scene = eng::Json::parse(R"({"objects": [
            {"name": "Main Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
            {"name": "GameSystem", "components": [{"type": "SimpleAnimator"},
                {"type": "ResManager", "_enemy": "arena/Enemy",
                 "_enemyParent": "GameElement/EnemyManager"}]},
            {"name": "GameElement", "transform": {"type": "RectTransform"},
             "components": [{"type": "Canvas", "renderMode": "ScreenSpaceCamera"},
                            {"type": "CanvasControl", "_name": "GameElement"}],
             "children": [{"template": "arena/Boss"}, {"template": "arena/EnemyManager"}]}
        ]})");
        ASSERT_TRUE(eng::SceneLoader::BuildScene(world(), scene, "enemy_test_support"));
    }

    // Both accessors dereference the singleton unchecked, so BuildArena must have put a boss and
    // an enemy registry into the scene.
    Boss& boss() { return *Boss::Instance(); }
    EnemyManager& enemies() { return *EnemyManager::Instance(); }

    // An enemy from its template at a world point, carrying the item asked for.
    Enemy* SpawnEnemy(eng::Vec2 at, EnemyCarryItemType item = EnemyCarryItemType::None) {
        // Returns null if no object was made. Item and body are set after creation, so the test's
        // choice replaces any made earlier, and body 0 keeps the enemies alike.
        eng::SceneObject* o = ResManager::Instance()->CreateEnemy({at.x, at.y, 0});
        if (!o) return nullptr;
        Enemy* e = o->GetComponent<Enemy>();
        e->SetItemType(item);
        e->SetBody(0, false);
        return e;
    }

    PortSwaps ports;
    // SetUp reads the size before it builds the arena; a derived fixture that wants another screen
    // must change it earlier, for instance in its constructor.
    int width = 1080, height = 1920;
    int nextLevels = 0, hudGameEnds = 0, teachBossDies = 0;
};

} // namespace test
