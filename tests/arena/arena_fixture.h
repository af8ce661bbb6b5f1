/*
 * Builds the arena scene anew for each test and offers helpers to load and fire its cannon. SetUp
 * resets process-wide state, starts the engine, installs the recorders, then builds the scene and
 * initialises the cannon manager found in it. Tests usually go on with LoadCannon and
 * FireWhenReady, then read `gameEnds` and `toasts`. TearDown puts the shared state back, so no
 * test inherits another's clocks, listeners or store.
 */
#pragma once
// The real arena template in a "GameElement" canvas with a camera and the resource manager,
// on an engine with every module, a fresh store and the flow's hooks set to recorders.
#include <string>
#include <vector>

#include "animation/simple_animator.h"
#include "arena/arena_flow.h"
#include "arena/arena_test_support.h"
#include "arena/base_cannon.h"
#include "arena/camera_manager.h"
#include "arena/cannon_manager.h"
#include "arena/effect_manager.h"
#include "arena/game_mask.h"
#include "arena/obstacle_manager.h"
#include "arena/shell.h"
#include "arena/shell_manager.h"
#include "arena/single_cannon.h"
#include "engine/core/scene_loader.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/platform/kv_store.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/res_manager.h"
#include "framework/message/message_center.h"
#include "framework/singleton/routine_host.h"
#include "framework/update/game_time_manager.h"
#include "framework/wiring/toasts.h"
#include "support/engine_fixture.h"
#include "support/port_swaps.h"

namespace test {

class ArenaFixture : public EngineFixture {
protected:
    // Set in the constructor because gtest constructs the fixture before it calls SetUp, which
    // starts the engine.
    ArenaFixture() { withModules = true; }

    void SetUp() override {
        ResetSingletons();
        EngineFixture::SetUp();
        // A derived fixture that wants another screen must set both fields before calling this
        // SetUp; the scene is built after the size is in place.
        eng::Screen::SetSize(screenWidth, screenHeight);
        Zeph::MessageCenter::Instance().RemoveAllListener();
        DataSystem::Load();
        GameSystem::Reset();
        ports.Put(ArenaFlow::OnGameEnd, [this](GameEndState s) { gameEnds.push_back(s); });
        ports.Put(Zeph::Toasts::Show, [this](const std::string& text, bool) {
            toasts.push_back(text);
            return world().CreateObject("Toast");
        });
        // The scales are static, so a test that paused or slowed the game would otherwise slow the
        // next one.
        TimeManager::TimeScale = TimeManager::DeltaTimeScale = TimeManager::AnimDeltaTimeScale = 1;
        // A failed assertion returns from SetUp here, so the cannon manager is not touched when
        // its scene did not build.
        ASSERT_TRUE(eng::SceneLoader::BuildScene(world(), SceneJson(), "arena fixture"));
        CannonManager::Instance()->Init();
        Step();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // Comes after the engine's teardown: reset any earlier, the singletons could be marked as
        // shut down again while the scene goes away.
        ResetSingletons();
        ports.Clear();
        GameSystem::Reset();
        Zeph::MessageCenter::Instance().RemoveAllListener();
        eng::SetStore(nullptr);
        eng::Screen::SetSize(1080, 1920); // later tests in the process expect the standard phone
    }

    static void ResetSingletons() {
        ResetArenaSingletons();
        SimpleAnimator::ResetForTesting();
        ResManager::ResetForTesting();
        Zeph::RoutineHost::ResetForTesting();
    }

    static eng::Json SceneJson() {
        return eng::Json::parse(R"({"objects": [
            {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
             "components": [{"type": "Camera", "backgroundColor": "#20263D"}]},
            {"name": "ResManager", "components": [{"type": "ResManager", "_shell": "arena/Shell",
              "_shootAudio": "sounds/shoot", "_shellDeathAudio": "sounds/shell_death",
              "_buttonClickAudio": "sounds/button_click"}]},
            {"name": "GameElement", "transform": {"type": "RectTransform"},
             "components": [{"type": "Canvas"}, {"type": "CanvasControl", "_name": "GameElement"}],
             "children": [{"template": "arena/Boss"}, {"name": "Arena", "template": "arena/Arena"}]}
        ]})");
    }

    // The cast is unchecked and holds only while the current cannon is a SingleCannon.
    SingleCannon* Cannon() { return static_cast<SingleCannon*>(CannonManager::Instance()->CurCannon()); }
    ShellManager* Shells() { return ShellManager::Instance(); }

    // Loads the cannon (all levels as stored), shows it and plays until the show clip ends.
    void LoadCannon(bool inTeaching = false) {
        CannonManager::Instance()->LoadCannon(inTeaching);
        CannonManager::Instance()->ShowCannon();
        StepSeconds(0.5);
    }
    // Fires as soon as the cannon is ready; false when it gives up.
    bool FireWhenReady(double maxSeconds = 3) {
        // One try per frame at 60 frames a second: the default 3 seconds gives 180 tries.
        for (int i = 0; i < int(maxSeconds * 60); ++i) {
            if (Cannon()->FireState()) {
                int before = Cannon()->ShellCount();
                Cannon()->Fire();
                // A shot counts only if the shell count fell; otherwise the loop steps a frame and
                // tries again.
                if (Cannon()->ShellCount() < before) return true;
            }
            Step();
        }
        return false;
    }

    int screenWidth = 1080, screenHeight = 1920;
    PortSwaps ports;
    std::vector<GameEndState> gameEnds;
    std::vector<std::string> toasts;
};

} // namespace test
