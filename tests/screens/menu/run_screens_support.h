#pragma once
// The real scene "Main" with its four between-run screens, a stand-in HUD (a recording screen
// of type Game), the test host answering ads, and the run's phases recorded instead of run.
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/test_host.h"
#include "flow/platform_bridge/android_ad_system.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_system.h"
#include "framework/message/message_center.h"
#include "monetisation/ads_manager.h"
#include "screens/manager/screen_test_support.h"
#include "screens/menu/run_flow.h"
#include "screens/setting/setting_ui.h"
#include "support/port_swaps.h"

namespace test {

class RunScreensFixture : public MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        host = eng::Platform::SetHost(std::make_unique<eng::TestHost>());
        AndroidAdSystem::UseEngineHost();
        DataSystem::Load();
        hud = AddScreen(UIType::Game, "fade");
        ports.Put(RunFlow::Setup, [this] { flow.push_back("Setup"); });
        ports.Put(RunFlow::Close, [this] { flow.push_back("Close"); });
        ports.Put(RunFlow::Continue, [this] { flow.push_back("Continue"); });
        ports.Put(RunFlow::Revive, [this] { flow.push_back("Revive"); });
        ports.Put(RunFlow::Settlement, [this](bool isRevive) { flow.push_back(isRevive ? "Settlement(true)" : "Settlement(false)"); });
        Step(2); // the screens' first frames and the ad manager's
        // The scene started before the data was loaded: show the switches as stored.
        if (auto* setting = Screen<SettingUI>(UIType::Setting)) setting->SetUI();
    }
    void TearDown() override {
        ports.Clear();
        GameSystem::Reset();
        Zeph::MessageCenter::Instance().RemoveAllListener();
        MainSceneFixture::TearDown();
        eng::Platform::Reset();
    }

    template <class T> T* Screen(UIType type) { return Manager()->GetUI<T>(type); }
    void Open(UIType type, const UIArgs& args = {}) {
        Manager()->OpenUI(type, args);
        Settle();
    }
    int HostCalls(const std::string& method) const {
        int n = 0;
        for (auto& c : host->calls()) n += c == method;
        return n;
    }
    void VideoCached() { AdsManager::Instance()->AdCached("1"); }
    void VideoCompleted() { AdsManager::Instance()->RewardVideoCallback("1"); }

    PortSwaps ports;
    eng::TestHost* host = nullptr;
    RecordingUI* hud = nullptr;
    std::vector<std::string> flow;
};

} // namespace test
