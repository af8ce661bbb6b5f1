/*
 * Gives widget tests a headless engine with running clocks, and helpers to pause the game, build
 * objects inactive and read angles. SetUp builds the engine first, then resets the update manager
 * and steps one frame, so a test begins with no updates registered by an earlier one.
 */
#pragma once
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "framework/update/game_time_manager.h"
#include "framework/update/update_manager.h"
#include "support/engine_fixture.h"

namespace test {

class WidgetFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Zeph::UpdateManager::ResetForTesting();
        PauseGame(false);
        Step();
    }
    void TearDown() override {
        // The scales are static, so a test that ended paused would otherwise leave them at 0.
        PauseGame(false);
        EngineFixture::TearDown();
    }
    static void PauseGame(bool paused) {
        // Stops the game and animation clocks together; unscaled time goes on.
        TimeManager::DeltaTimeScale = TimeManager::AnimDeltaTimeScale = paused ? 0.0f : 1.0f;
    }
    // An inactive object, so fields can be set before the components wake up.
    eng::SceneObject* MakeInactive(const char* name) {
        eng::SceneObject* o = world().CreateObject(name);
        o->SetActive(false);
        return o;
    }
    // The z angle in (-180, 180].
    static float Z(const eng::Transform* t) {
        float z = t->localEulerAngles().z;
        // For example 211 becomes -149, while 30 stays as it is.
        return z > 180 ? z - 360 : z;
    }
};

} // namespace test
