#pragma once
// A headless engine for unit tests: no modules unless a test adds them, an in-memory store,
// and frames stepped with a fixed frame time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/frame/engine.h"
#include "engine/platform/kv_store.h"

namespace test {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Time::Reset();
        eng::SetStore(nullptr);
        eng::Options o;
        o.headless = true;
        // Services write files (analytics, unfinished purchases) into the data folder: keep
        // them in a folder of the test's own, never in the player's.
        if (withModules) {
            static int serial = 0;
            dataDir = std::filesystem::path(::testing::TempDir()) /
                      ("ricochet_fixture_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
            std::filesystem::create_directories(dataDir);
            o.dataDir = dataDir.string();
        }
        engine = std::make_unique<eng::Engine>(o, withModules);
    }
    void TearDown() override {
        engine.reset();
        eng::Time::Reset();
        if (!dataDir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dataDir, ec);
        }
    }

    eng::World& world() { return engine->world(); }
    void Step(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) engine->Frame(dt);
    }
    void StepSeconds(double seconds, double dt = 1.0 / 60.0) {
        int frames = int(seconds / dt + 0.5);
        Step(frames, dt);
    }

    bool withModules = false;
    std::filesystem::path dataDir; // set when the modules run
    std::unique_ptr<eng::Engine> engine;
};

} // namespace test
