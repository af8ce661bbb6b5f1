// The power-up screen and the coin shop in the real scene "Main" on a standard and a tall
// phone: opened, a power-up bought, a pack bought on the desktop store. Frames are written as
// PNGs to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/screen.h"
#include "engine/platform/desktop_store.h"
#include "engine/platform/platform.h"
#include "engine/scene_render/render_system.h"
#include "flow/player_data/data_system.h"
#include "monetisation/purchase_mgr.h"
#include "monetisation/shop_listener.h"
#include "screens/iap/iap_ui.h"
#include "screens/manager/screen_test_support.h"
#include "screens/powerup/power_up_button.h"
#include "screens/powerup/power_up_ui.h"
#include "support/frame_shots.h"

namespace {

namespace fs = std::filesystem;

struct ShopPhone {
    int width, height;
};

class ShopFramesScenario : public test::FrameShots<test::MainSceneFixture>, public ::testing::WithParamInterface<ShopPhone> {
protected:
    void SetUp() override {
        PurchaseMgr::ResetForTesting();
        Zeph::SceneSingleton<ShopListener>::ResetForTesting();
        eng::Screen::SetSize(GetParam().width, GetParam().height);
        FrameShots::SetUp();
        // Unfinished purchases in memory only: nothing of this test outlives it.
        eng::Platform::SetStore(
            std::make_unique<eng::DesktopStore>(eng::Platform::Overlays(), eng::Platform::Reachability()));
        DataSystem::Load();
        const char* dir = std::getenv("RICOCHET_SHOTS");
        shots = fs::path(dir ? dir : ::testing::TempDir() + "ricochet_shop") /
                (std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height));
        fs::create_directories(shots);
    }
    void TearDown() override {
        FrameShots::TearDown();
        PurchaseMgr::ResetForTesting();
        Zeph::SceneSingleton<ShopListener>::ResetForTesting();
    }
};

TEST_P(ShopFramesScenario, PowerUpScreenAndShop) {
    GameTool::SetTimeScale(0);
    DataSystem::SetCoin(640);
    DataSystem::SetSingleCannonIsUnlock(true);
    DataSystem::SetSingleCannonShellCount(15); // one row at its limit
    DataSystem::SetSingleCannonShieldLevel(2);
    Manager()->OpenUI(UIType::PowerUp);
    StepSeconds(0.15);
    Shot("1_powerup_sliding_in");
    StepSeconds(0.4);
    Shot("2_powerup_open");
    auto* level = world().FindObject("UI/PowerUp/Content/Container/Panel/Rows/Level")->GetComponent<PowerUpButton>();
    level->OnButtonClick();
    StepSeconds(0.12);
    Shot("3_powerup_buying");
    StepSeconds(0.5);
    Shot("4_powerup_bought");
    EXPECT_EQ(DataSystem::Coin(), 490);

    Manager()->CloseUI(UIType::PowerUp);
    StepSeconds(0.5);
    PurchaseMgr::Instance()->Init();
    StepSeconds(0.6); // the store is up and has its prices
    Manager()->OpenUI(UIType::IAP);
    StepSeconds(0.5);
    Shot("5_shop_open");
    Manager()->GetUI<IAPUI>(UIType::IAP)->OnPurchaseButtonClick("rd_coin");
    StepSeconds(0.2);
    Shot("6_shop_confirming");
    StepSeconds(1.6); // the store's card confirms after 1.5 s
    Shot("7_shop_bought");
    EXPECT_EQ(DataSystem::Coin(), 490 + 5000);
}

INSTANTIATE_TEST_SUITE_P(Phones, ShopFramesScenario, ::testing::Values(ShopPhone{1080, 1920}, ShopPhone{1080, 2340}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
