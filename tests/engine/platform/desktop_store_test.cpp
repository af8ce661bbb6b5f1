/*
 * Checks that the desktop store keeps an unfinished purchase in a file, hands it out again at the
 * next start, and tells a shop object about prices and endings. Each call to Start puts a new
 * store over the same file, so several calls in one test play several runs of the game. Buyer
 * records what it hears, and its answer decides whether a purchase is finished or stays on file.
 * Results come only as the engine is stepped, after the purchase card has been confirmed or
 * cancelled.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/platform/deploy_config.h"
#include "engine/platform/desktop_store.h"
#include "engine/platform/platform.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/test_host.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// Completes what it is handed, or leaves it unfinished, and counts.
class Buyer : public PurchaseListener {
public:
    std::vector<std::string> heard;
    // Null until the store has initialised, which Start waits for.
    StoreController* controller = nullptr;
    PurchaseResult answer = PurchaseResult::Complete;
    void OnInitialized(StoreController& c, StoreExtensions&) override { controller = &c; }
    void OnInitializeFailed(InitFailureReason) override {}
    PurchaseResult ProcessPurchase(const PurchaseEvent& e) override {
        // Product and transaction are joined by a space, as in "rd_coin_2 sim-1". Failures go into
        // the same list, so the order of both kinds can be checked.
        heard.push_back(e.purchasedProduct.id + " " + e.purchasedProduct.transactionId);
        return answer;
    }
    void OnPurchaseFailed(const Product& p, PurchaseFailureReason) override { heard.push_back("failed " + p.id); }
};

class ShopSpy : public Component {
public:
    std::vector<std::string> heard;
    void Products(const std::string& s) { heard.push_back("Products " + s); }
    void HideLoading() { heard.push_back("HideLoading"); }
    // Messages find their method by these registered names, so they must match what the store
    // sends.
    template <class R> static void Reflect(R& r) {
        r.Method("Products", &ShopSpy::Products);
        r.Method("HideLoading", &ShopSpy::HideLoading);
    }
};
ENG_COMPONENT(ShopSpy);

class DesktopStoreTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Platform::Reset();
        engine->AddSystem(std::make_unique<PlatformSystem>(*engine, false), PlatformSystem::kOrder);
        host = Platform::SetHost(std::make_unique<TestHost>());
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("ricochet-desktop-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        file = (dir / "store_unfinished.json").string();
    }
    void TearDown() override {
        // The deploy settings are global; without this the shop receiver of one test would still
        // be set in the next.
        SetDeploy({});
        Platform::Reset();
        std::filesystem::remove_all(dir);
        EngineFixture::TearDown();
    }
    // A game start: a new store over the same file, and a buyer that initialises it.
    std::unique_ptr<Buyer> Start() {
        network = std::make_unique<Reachability>(true);
        Platform::SetStore(std::make_unique<DesktopStore>(Platform::Overlays(), *network, "config/store", file));
        auto buyer = std::make_unique<Buyer>();
        ProductConfig config(Purchasing::StandardModule());
        config.AddProduct("rd_coin", ProductType::Consumable).AddProduct("rd_coin_2", ProductType::Consumable);
        Purchasing::Initialize(*buyer, config);
        // Long enough for initialisation to end and for a purchase left on file to be handed over,
        // so callers can check the buyer at once.
        StepSeconds(0.6);
        return buyer;
    }
    // Confirms the purchase on its card.
    void Confirm() {
        // The card appears only after a step; the longer wait below then lets the purchase go
        // through.
        Step(1);
        ASSERT_TRUE(Platform::Overlays().shown());
        StepSeconds(1.6);
    }

    TestHost* host = nullptr;
    std::unique_ptr<Reachability> network;
    std::filesystem::path dir;
    std::string file;
};

} // namespace

TEST_F(DesktopStoreTest, AnUnfinishedPurchaseIsHandedToTheNextStartUntilCompleted) {
    {
        auto buyer = Start();
        buyer->answer = PurchaseResult::Pending; // as if the game closed before completing it
        buyer->controller->InitiatePurchase("rd_coin_2");
        Confirm();
        ASSERT_EQ(buyer->heard, (std::vector<std::string>{"rd_coin_2 sim-1"}));
    }
    ASSERT_TRUE(std::filesystem::exists(file));
    {
        auto buyer = Start();
        // The same transaction comes back from the file without a new purchase. This buyer keeps
        // the default answer, Complete, which finishes it.
        EXPECT_EQ(buyer->heard, (std::vector<std::string>{"rd_coin_2 sim-1"}));
        // New purchases do not reuse the identifier of the one still waiting.
        buyer->controller->InitiatePurchase("rd_coin");
        Confirm();
        EXPECT_EQ(buyer->heard.back(), "rd_coin sim-2");
    }
    // Both purchases were completed in the second run, so the third has nothing to hand over.
    auto buyer = Start();
    EXPECT_TRUE(buyer->heard.empty());
}

TEST_F(DesktopStoreTest, ADamagedRecordIsMovedAsideAndReported) {
    // Well-formed JSON whose product is a number, so parsing succeeds and only a check of the
    // types can find the damage.
    std::ofstream(file) << R"({"unfinished": [{"product": 5}]})";
    LogCapture log;
    auto buyer = Start();
    EXPECT_EQ(log.Count(LogLevel::Error, "store_unfinished.json"), 1);
    // The bad record is kept under a new name, and the start goes on as if there were none.
    EXPECT_TRUE(std::filesystem::exists(file + ".damaged"));
    EXPECT_TRUE(buyer->heard.empty());
}

TEST_F(DesktopStoreTest, TellsTheShopReceiverThePricesAndWhenAPurchaseEnded) {
    DeployConfig deploy;
    deploy.shopReceiver = "ShopListener";
    SetDeploy(deploy);
    // The receiver has to exist before Start, because the prices are sent during initialisation.
    auto* shop = world().CreateObject("ShopListener")->AddComponent<ShopSpy>();
    auto buyer = Start();
    // Products come in the order they were added, and a comma follows every field, the last one
    // too.
    EXPECT_EQ(shop->heard, (std::vector<std::string>{"Products rd_coin,$0.99,rd_coin_2,$4.99,"}));

    buyer->controller->InitiatePurchase("rd_coin");
    Step(1);
    // Pressing the card's control cancels the purchase, which the buyer hears as a failure.
    Platform::Overlays().top()->PressControl();
    Step(2);
    EXPECT_EQ(buyer->heard, (std::vector<std::string>{"failed rd_coin"}));
    EXPECT_EQ(shop->heard.back(), "HideLoading");
    buyer->controller->InitiatePurchase("rd_coin");
    Confirm();
    // Still number 1: the cancelled attempt used up no transaction number.
    EXPECT_EQ(buyer->heard.back(), "rd_coin sim-1");
    // One Products message, then one HideLoading for the cancelled purchase and one for the
    // completed one.
    EXPECT_EQ(shop->heard.size(), 3u);
}
