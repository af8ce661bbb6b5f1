#pragma once
// Shared fixture for the animation tests: a host object to run routines on, a target, and
// clocks put back to their start-up values around every test.
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "framework/singleton/routine_host.h"
#include "framework/update/game_time_manager.h"
#include "support/engine_fixture.h"

namespace test {

struct TestHost : eng::Component {};

class AnimFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Zeph::RoutineHost::ResetForTesting();
        ResetClocks();
        Step(); // gives the frame clock a non-zero step before anything starts
    }
    void TearDown() override {
        ResetClocks();
        EngineFixture::TearDown();
    }
    static void ResetClocks() {
        TimeManager::TimeScale = TimeManager::DeltaTimeScale = TimeManager::AnimDeltaTimeScale = 1;
        eng::Time::SetTimeScale(1);
    }
    static void PauseGame(bool paused) {
        TimeManager::DeltaTimeScale = TimeManager::AnimDeltaTimeScale = paused ? 0.0f : 1.0f;
    }
    eng::Component* Host() {
        if (!host_) host_ = world().CreateObject("AnimHost")->AddComponent<TestHost>();
        return host_.get();
    }
    eng::Transform* MakeTarget(const char* name = "Target") { return world().CreateObject(name)->transform(); }

    eng::Handle<eng::Component> host_;
};

} // namespace test
