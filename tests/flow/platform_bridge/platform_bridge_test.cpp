/*
 * Checks the bridge between game code and its host, and the Config values read beside it. Host
 * calls travel through AndroidAdSystem as method names, and the fixture installs a player that
 * records those names, so a test compares the list it expects with the one received.
 * ExternalManager, Config and the host player are static state that outlives an engine, which is
 * why they are reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/platform/kv_store.h"
#include "engine/platform/platform.h"
#include "engine/platform/test_host.h"
#include "flow/platform_bridge/android_ad_system.h"
#include "flow/platform_bridge/external_manager.h"
#include "flow/player_data/config.h"
#include "flow/player_data/data_system.h"
#include "support/engine_fixture.h"

namespace {

class PlatformBridgeTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ExternalManager::ResetForTesting();
        Zeph::SceneSingleton<ExternalManager>::ResetForTesting();
        Zeph::SceneSingleton<Config>::ResetForTesting();
        // The lambda captures this, so it must not stay installed once the fixture is gone;
        // TearDown replaces it first.
        AndroidAdSystem::SetHostPlayer([this](const std::string& method) { calls.push_back(method); });
        DataSystem::Load();
    }
    void TearDown() override {
        AndroidAdSystem::UseEngineHost();
        EngineFixture::TearDown();
        // A scene singleton remembers that its instance was destroyed, as the last test shows, so
        // this reset has to follow the base TearDown.
        Zeph::SceneSingleton<ExternalManager>::ResetForTesting();
        Zeph::SceneSingleton<Config>::ResetForTesting();
        ExternalManager::ResetForTesting();
    }
    std::vector<std::string> calls;
};

} // namespace

TEST_F(PlatformBridgeTest, HapticPulsesOnlyAfterTheFirstFrameAndWhileSwitchedOn) {
    world().CreateObject("External")->AddComponent<ExternalManager>();
    // Stored on, but the component has not had its first frame yet.
    ExternalManager::HapticFeedback();
    EXPECT_TRUE(calls.empty());

    // The first frame opens the gate: the same call that was dropped above now reaches the host.
    Step();
    ExternalManager::HapticFeedback();
    EXPECT_EQ(calls, (std::vector<std::string>{"hapticFeedback"}));

    // Switching off has to reach the store, DataSystem's memory and the gate itself, and each is
    // checked in turn.
    ExternalManager::SetHapticSwitch(false);
    EXPECT_EQ(eng::Store().GetInt("haptic_switch", -1), 0);
    EXPECT_FALSE(DataSystem::HapticSwitch());
    ExternalManager::HapticFeedback();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(PlatformBridgeTest, StoredSwitchOffMeansNoHostCall) {
    // Set before the component exists, so that its first frame finds the switch already off.
    DataSystem::SetHapticSwitch(false);
    world().CreateObject("External")->AddComponent<ExternalManager>();
    Step();
    EXPECT_FALSE(ExternalManager::HapticSwitch());
    ExternalManager::HapticFeedback();
    ExternalManager::LoginGC();
    ExternalManager::GetProducts();
    ExternalManager::ShowLeaderboard("best_score");
    EXPECT_TRUE(calls.empty());
}

TEST_F(PlatformBridgeTest, CallsWithoutAHostAreDroppedWithOneLine) {
    AndroidAdSystem::SetHostPlayer(nullptr);
    eng::LogCapture log;
    AndroidAdSystem::Instance().CallHost("AdInit");
    AndroidAdSystem::Instance().CallHost("hapticFeedback");
    // A host attached later is reached by the same bridge.
    AndroidAdSystem::SetHostPlayer([this](const std::string& method) { calls.push_back(method); });
    AndroidAdSystem::Instance().CallHost("ShowRewardAd");
    // Two calls were dropped but only one line was logged. Dropped calls are not queued either:
    // the host attached later receives "ShowRewardAd" alone.
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "No host activity"), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"ShowRewardAd"}));
}

TEST_F(PlatformBridgeTest, ByDefaultCallsReachTheEngineHost) {
    // Ownership moves to the platform; the returned pointer is only for reading the calls, so it
    // must not be used after the Reset at the end.
    auto* host = eng::Platform::SetHost(std::make_unique<eng::TestHost>());
    AndroidAdSystem::UseEngineHost();
    AndroidAdSystem::Instance().CallHost("AdInit");
    EXPECT_EQ(host->calls(), (std::vector<std::string>{"AdInit"}));
    eng::Platform::Reset();
}

TEST_F(PlatformBridgeTest, ConfigReadsTheSceneInstance) {
    // The initial values, on an instance made on demand.
    EXPECT_EQ(Config::AdPerPlayCount(), 5);
    EXPECT_EQ(Config::TakeGiftCount(), 5);
    EXPECT_EQ(Config::GiftRange(), (eng::Vec2{50, 100}));
    EXPECT_EQ(Config::RewardRange(), (eng::Vec2{50, 250}));

    // The reads above made an instance on demand. The engine goes first and the singleton is reset
    // next, so that the instance built from the scene below becomes the one Config reads.
    engine.reset();
    Zeph::SceneSingleton<Config>::ResetForTesting();
    eng::Options o;
    o.headless = true;
    engine = std::make_unique<eng::Engine>(o, false);
    // The scene sets two fields and leaves out the rest, so AdPerPlayCount keeps its initial 5.
    auto scene = eng::Json::parse(R"({"objects": [{"name": "Config", "components": [
        {"type": "Config", "_giftCount": 3, "_giftRange": [10, 20]}]}]})");
    ASSERT_TRUE(eng::SceneLoader::BuildScene(world(), scene, "test"));
    EXPECT_EQ(Config::TakeGiftCount(), 3);
    EXPECT_EQ(Config::GiftRange(), (eng::Vec2{10, 20}));
    EXPECT_EQ(Config::AdPerPlayCount(), 5);
}

TEST_F(PlatformBridgeTest, ConfigAfterItsSceneIsGoneLogsAndUsesInitialValues) {
    auto* config = world().CreateObject("Config")->AddComponent<Config>();
    world().Destroy(config->sceneObject());
    Step();
    eng::LogCapture log;
    EXPECT_EQ(Config::TakeGiftCount(), 5);
    // Unlike the on-demand case, a destroyed instance is not replaced silently: the read falls
    // back to the initial value and logs one error.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Config"), 1);
}
