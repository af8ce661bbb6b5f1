/*
 * Runs purchases and reward videos through the managers that the Main scene itself creates, with
 * simulated time standing in for the waits. The store has to be in place before the scene loads,
 * because start-up already asks it for products. Purchases are followed through the overlay to the
 * coin balance, the callbacks and the hide-loading message; videos through the cached flag, which
 * drops during a showing and returns after a new load.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/platform/desktop_store.h"
#include "engine/platform/platform.h"
#include "flow/player_data/data_system.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"
#include "monetisation/ads_manager.h"
#include "monetisation/purchase_mgr.h"
#include "monetisation/shop_listener.h"
#include "screens/manager/screen_test_support.h"

// The managers as placed in Main, with the desktop host and store answering them as they
// would on a computer.
namespace {

// These singletons are static and outlive a scene, so they are cleared before the scene is built
// and again after it is torn down.
void ResetMoney() {
    PurchaseMgr::ResetForTesting();
    Zeph::SceneSingleton<ShopListener>::ResetForTesting();
}

class MainSceneMoneyTest : public test::MainSceneFixture {
protected:
    void SetUp() override {
        ResetMoney();
        MainSceneFixture::SetUp();
        DataSystem::Load();
        Zeph::MessageCenter::Instance().AddListener(
            Zeph::MessageName::IAP_HideLoading,
            Zeph::Common::Message::MessageEventHandler::Bind(this, &MainSceneMoneyTest::OnHideLoading));
    }
    void TearDown() override {
        // The listener is bound to this fixture, so it has to go before the fixture does.
        Zeph::MessageCenter::Instance().RemoveAllListener();
        MainSceneFixture::TearDown();
        ResetMoney();
        std::filesystem::remove(file);
    }
    // The scene's start-up asks this store for its products.
    void BeforeScene() override {
        // The process id in the name keeps test processes running side by side from sharing one
        // store file.
        file = (std::filesystem::temp_directory_path() / ("ricochet-main-store-" + std::to_string(::getpid()) + ".json"))
                   .string();
        eng::Platform::SetStore(std::make_unique<eng::DesktopStore>(eng::Platform::Overlays(),
                                                                    eng::Platform::Reachability(), "config/store", file));
    }
    void OnHideLoading(Zeph::Message&) { ++hidden; }
    std::string file;
    int hidden = 0;
};

} // namespace

TEST_F(MainSceneMoneyTest, TheDesktopStoreSellsPacksToTheSceneManagers) {
    PurchaseMgr* mgr = PurchaseMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    mgr->Init(); // already done by the scene's start-up; a second call changes nothing
    // The products arrive after a delay, so neither initialisation nor prices are checked before
    // it has passed.
    StepSeconds(0.6);
    ASSERT_TRUE(mgr->IsInitialized());
    ShopListener* shop = ShopListener::Instance();
    ASSERT_TRUE(shop && shop->GotProducts);
    EXPECT_EQ(shop->GetPrice(1), "$4.99");

    std::vector<std::string> outcomes;
    auto buy = [&](const char* id) {
        mgr->BuyProduct(id, [&] { outcomes.push_back("success"); }, [&] { outcomes.push_back("failure"); });
        Step();
        // A purchase must have its overlay up within one step; the code after each call relies on
        // it, either waiting it out or pressing its control.
        ASSERT_TRUE(eng::Platform::Overlays().shown());
    };
    int coins = DataSystem::Coin();
    buy("rd_coin");
    StepSeconds(1.6); // confirmed when its delay runs out
    EXPECT_EQ(DataSystem::Coin(), coins + 5000);
    buy("rd_coin_2");
    // Pressing the control ends the purchase as a failure: the balance stays at the first pack's
    // 5000 above the start.
    eng::Platform::Overlays().top()->PressControl();
    Step(2);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"success", "failure"}));
    EXPECT_EQ(DataSystem::Coin(), coins + 5000);
    // One hide-loading message for each purchase, the failed one included.
    EXPECT_EQ(hidden, 2);
}

TEST_F(MainSceneMoneyTest, TheDesktopHostOffersAVideoAfterItsLoadAndNoneWhileShowing) {
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->isAdCached);
    StepSeconds(1.6);
    ASSERT_TRUE(ads->isAdCached);
    int granted = 0;
    EXPECT_TRUE(ads->OfferRewardVideo([&](bool) { ++granted; }));
    Step();
    EXPECT_FALSE(ads->isAdCached);
    // Adds 100 so that a refused offer whose callback ran anyway would show in the total, which
    // must end at 1.
    EXPECT_FALSE(ads->OfferRewardVideo([&](bool) { granted += 100; })); // the tip instead
    // Long enough for the video to finish and pay. The flag returns after the further 1.6 seconds
    // below, the same wait as for the first load.
    StepSeconds(5.2);
    EXPECT_EQ(granted, 1);
    StepSeconds(1.6);
    EXPECT_TRUE(ads->isAdCached);
}
