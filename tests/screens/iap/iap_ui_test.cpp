/*
 * Tests the shop screen inside the real Main scene, with the desktop store standing behind
 * PurchaseMgr. A purchase runs from the button click through the store, which confirms, is
 * cancelled or refuses, and ends in the coin balance, the toast and the loading indicator that the
 * tests read. StartStore must come before any test that expects prices or a successful purchase.
 * The store, the reachability flag and the singletons outlive a single test, so the fixture resets
 * them around each one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/desktop_store.h"
#include "engine/platform/platform.h"
#include "engine/ui/text.h"
#include "flow/player_data/data_system.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"
#include "monetisation/purchase_mgr.h"
#include "monetisation/shop_listener.h"
#include "screens/iap/iap_ui.h"
#include "screens/manager/popup_ui.h"
#include "screens/manager/screen_test_support.h"

// The shop as placed in Main, selling through the desktop store as on a computer.
namespace {

// Run both before set-up and after teardown, so that a test neither inherits purchase state nor
// leaves any behind.
void ResetShopSingletons() {
    PurchaseMgr::ResetForTesting();
    Zeph::SceneSingleton<ShopListener>::ResetForTesting();
}

class ShopScreenTest : public test::MainSceneFixture {
protected:
    void SetUp() override {
        ResetShopSingletons();
        MainSceneFixture::SetUp();
        // The process id keeps test processes running side by side from sharing one store file.
        // Within a process, TearDown deletes it between tests.
        file = (std::filesystem::temp_directory_path() / ("ricochet-shop-" + std::to_string(::getpid()) + ".json"))
                   .string();
        eng::Platform::SetStore(std::make_unique<eng::DesktopStore>(eng::Platform::Overlays(),
                                                                    eng::Platform::Reachability(), "config/store", file));
        DataSystem::Load();
    }
    void TearDown() override {
        // Undoes the offline test, whose change to the platform's reachability would otherwise
        // carry over into the tests after it.
        eng::Platform::Reachability().SetReachable(true);
        Zeph::MessageCenter::Instance().RemoveAllListener();
        MainSceneFixture::TearDown();
        ResetShopSingletons();
        std::filesystem::remove(file);
    }

    // Kept out of SetUp because the offline test must cut the connection before Init runs. The
    // wait gives the store time to deliver its prices.
    void StartStore() {
        PurchaseMgr::Instance()->Init();
        StepSeconds(0.6);
    }
    IAPUI* Shop() { return Manager()->GetUI<IAPUI>(UIType::IAP); }
    // A wrong path yields "<no text>", so the comparison fails with a readable value instead of
    // dereferencing null.
    std::string TextAt(const std::string& rel) {
        eng::SceneObject* o = world().FindObject("UI/IAP/Content/Panel/" + rel);
        eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
        return t ? t->text() : "<no text>";
    }
    std::string Toast() {
        PopupUI* toast = PopupManager::temp.get();
        return toast ? toast->Content() : "";
    }
    void OpenShop() {
        Manager()->OpenUI(UIType::IAP);
        Settle();
    }

    std::string file;
};

} // namespace

TEST_F(ShopScreenTest, PacksShowWhatAPurchaseWouldGrantAtTheStoredStage) {
    struct {
        int32_t stage;
        // The amounts grow by one base pack every ten stages: 5000 * (1 + stage / 10) in whole
        // numbers. Stage 9 still gives 5000, stage 10 gives 10000 and stage 25 gives 15000. The
        // big pack is five times the small one.
        const char *small, *big;
    } cases[] = {{0, "5000", "25000"}, {9, "5000", "25000"}, {10, "10000", "50000"}, {25, "15000", "75000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        DataSystem::SetStage(c.stage);
        OpenShop();
        EXPECT_EQ(TextAt("Pack1/Amount"), c.small);
        EXPECT_EQ(TextAt("Pack2/Amount"), c.big);
        // Closing lets the next case open the shop afresh, after its stage has been stored.
        Manager()->CloseUI(UIType::IAP);
        Settle();
    }
}

TEST_F(ShopScreenTest, ABoughtPackAddsItsCoinsOnceWithTheThanksToast) {
    StartStore();
    DataSystem::SetCoin(120);
    OpenShop();
    EXPECT_EQ(TextAt("Pack1/Price/Text"), "$0.99");
    EXPECT_EQ(TextAt("Pack2/Price/Text"), "$4.99");
    EXPECT_EQ(TextAt("Coins/Value"), "120");

    Shop()->OnPurchaseButtonClick("rd_coin");
    Step();
    EXPECT_TRUE(Shop()->LoadingShown());
    StepSeconds(1.6); // the desktop store confirms after its delay
    // 120 + 5000. A grant applied twice would show 10120, so the exact figure also proves that it
    // happened once.
    EXPECT_EQ(DataSystem::Coin(), 5120);
    EXPECT_EQ(TextAt("Coins/Value"), "5120");
    EXPECT_EQ(Toast(), "Thanks for your purchase! Coins: 5000");
    EXPECT_FALSE(Shop()->LoadingShown());
}

TEST_F(ShopScreenTest, ACancelledOrImpossiblePurchaseShowsTheFailureToastAndKeepsTheCoins) {
    // Cancelled on the store's card.
    StartStore();
    DataSystem::SetCoin(120);
    OpenShop();
    Shop()->OnPurchaseButtonClick("rd_coin_2");
    Step();
    // Asserted because the next line uses the top overlay, which exists only while the store's
    // card is up.
    ASSERT_TRUE(eng::Platform::Overlays().shown());
    eng::Platform::Overlays().top()->PressControl();
    Step(2);
    EXPECT_EQ(Toast(), IAPUI::kFailedToast);
    EXPECT_FALSE(Shop()->LoadingShown());
    EXPECT_EQ(DataSystem::Coin(), 120);

    // A product the store does not sell fails at once.
    Shop()->OnPurchaseButtonClick("rd_coin_9");
    Step();
    EXPECT_FALSE(Shop()->LoadingShown());
    EXPECT_EQ(DataSystem::Coin(), 120);
}

TEST_F(ShopScreenTest, OfflineThePricesStayAsTheyWereAndABuyFailsAtOnce) {
    // Must precede StartStore: the prices then never arrive and the labels keep their "--".
    eng::Platform::Reachability().SetReachable(false);
    StartStore();
    DataSystem::SetCoin(120);
    OpenShop();
    EXPECT_EQ(TextAt("Pack1/Price/Text"), "--");
    Shop()->OnPurchaseButtonClick("rd_coin");
    // There is no step between the click and these checks, so the failure has to be reported
    // within the click itself.
    EXPECT_FALSE(Shop()->LoadingShown());
    EXPECT_EQ(Toast(), IAPUI::kFailedToast);
    EXPECT_EQ(DataSystem::Coin(), 120);
}

TEST_F(ShopScreenTest, TheHostHidesTheLoadingIndicator) {
    StartStore();
    OpenShop();
    Shop()->OnPurchaseButtonClick("rd_coin");
    Step();
    ASSERT_TRUE(Shop()->LoadingShown());
    // The purchase is one step old and still unconfirmed, so it is this message that hides the
    // indicator, and it does so without waiting for a frame.
    Zeph::MessageCenter::Instance().SendMessage(Zeph::MessageName::IAP_HideLoading, std::any{});
    EXPECT_FALSE(Shop()->LoadingShown());
}
