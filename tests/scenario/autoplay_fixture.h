#pragma once
// The real scene "Main", started up as the program does, with the built-in player on it: for
// scenario tests that play whole runs in the test's own process.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "arena/arena_flow.h"
#include "arena/arena_test_support.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/kv_store.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"
#include "flow/player_data/gift_system.h"
#include "framework/message/message_center.h"
#include "framework/singleton/routine_host.h"
#include "game/autoplay/autoplayer.h"
#include "monetisation/purchase_mgr.h"
#include "monetisation/shop_listener.h"
#include "screens/game/hud_flow.h"
#include "screens/gift/get_coin_page.h"
#include "screens/manager/screen_test_support.h"
#include "screens/menu/menu_ui.h"
#include "screens/menu/run_flow.h"

namespace test {

inline void ResetAutoplaySingletons() {
    ResetSceneSingletons();
    ResetArenaSingletons();
    PurchaseMgr::ResetForTesting();
    Zeph::RoutineHost::ResetForTesting();
    GetCoinPage::ResetForTesting();
    ShopListener::ResetForTesting();
    GameSystem::Reset(); // the run state is static: a new scene starts from None
    GameTool::SetTimeScale(1);
    eng::Time::SetTimeScale(1);
}

class AutoplayFixture : public EngineFixture {
protected:
    AutoplayFixture() { withModules = true; }
    void SetUp() override {
        ResetAutoplaySingletons();
        Zeph::MessageCenter::Instance().RemoveAllListener();
        eng::SetStore(nullptr); // a fresh player's data
        EngineFixture::SetUp();
        DataSystem::Load();
        // Past the tutorial: the menu's start begins a run.
        DataSystem::SetTeaching(true);
        GiftSystem::ResetForTesting();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Zeph::MessageCenter::Instance().RemoveAllListener();
        ResetAutoplaySingletons();
        eng::SetStore(nullptr);
    }

    // Starts Main with a player seeded alike with the game.
    void StartWithPlayer(uint64_t seed, std::optional<Autoplayer::Habits> habits = {}) {
        eng::Random::Seed(seed);
        ASSERT_TRUE(world().LoadSceneNow("Main"));
        player = world().CreateObject("Autoplayer")->AddComponent<Autoplayer>();
        player->Seed(seed);
        if (habits) player->SetHabits(*habits);
    }
    // Steps 30 frames a second until 'done' or the time is up; whether 'done' came.
    bool PlayUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < int(seconds * 30); ++i) {
            if (done()) return true;
            Step(1, 1.0 / 30);
        }
        return done();
    }
    // The state changes logged so far ("Setup -> Start").
    std::vector<std::string> States() const {
        std::vector<std::string> states;
        for (auto& line : log.lines())
            if (line.text.rfind("game state: ", 0) == 0) states.push_back(line.text.substr(12));
        return states;
    }

    eng::LogCapture log;
    Autoplayer* player = nullptr;
};

} // namespace test
