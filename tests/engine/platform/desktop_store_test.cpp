/*
 * Plays several game starts over one file of unfinished purchases and checks what passes from one
 * start to the next. Each start puts a new store over the same file and initialises a buyer, whose
 * answer decides whether a purchase leaves the list or waits for the next start. Purchases are
 * made through the controller the buyer received, then confirmed or cancelled on an overlay card
 * as frames are stepped. Other tests put damaged or very long lists in place before the start and
 * watch the log, the file and the number of writes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
    StoreController* controller = nullptr;
    // Pending leaves the purchase on the store's list, to be handed over again at the next start;
    // Complete takes it off.
    PurchaseResult answer = PurchaseResult::Complete;
    void OnInitialized(StoreController& c, StoreExtensions&) override { controller = &c; }
    void OnInitializeFailed(InitFailureReason) override {}
    PurchaseResult ProcessPurchase(const PurchaseEvent& e) override {
        // Recorded as "product transaction", for example "rd_coin sim-1", so a test can tell a
        // purchase handed over again from a new one of the same product.
        heard.push_back(e.purchasedProduct.id + " " + e.purchasedProduct.transactionId);
        return answer;
    }
    void OnPurchaseFailed(const Product& p, PurchaseFailureReason) override { heard.push_back("failed " + p.id); }
};

// Stands in the scene as the shop's receiver. The names registered in Reflect are the ones
// messages are matched against, so they must be the names the store sends.
class ShopSpy : public Component {
public:
    std::vector<std::string> heard;
    void Products(const std::string& s) { heard.push_back("Products " + s); }
    void HideLoading() { heard.push_back("HideLoading"); }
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
        dir = std::filesystem::temp_directory_path() / ("ricochet-desktop-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        file = (dir / "store_unfinished.json").string();
    }
    void TearDown() override {
        // The deploy settings outlive a test, so the receiver that one test names is cleared here
        // before the next one starts.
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
        // Long enough for initialising to finish and for a short list of waiting purchases to be
        // handed over; the tests look at the buyer right after this returns.
        StepSeconds(0.6);
        return buyer;
    }
    // Confirms the purchase on its card.
    void Confirm() {
        // The card appears a frame after the purchase is asked for. Nothing is pressed on it: left
        // alone, it confirms within 1.6 s, whereas pressing its control cancels the purchase.
        Step(1);
        ASSERT_TRUE(Platform::Overlays().shown());
        StepSeconds(1.6);
    }

    TestHost* host = nullptr;
    std::unique_ptr<Reachability> network;
    std::filesystem::path dir;
    std::string file;
};

// Counts how often the list of unfinished purchases is written.
class CountingStore : public DesktopStore {
public:
    using DesktopStore::DesktopStore;
    int saves = 0;

protected:
    // Counts and then really saves, so the file can be checked as well as the number of writes.
    void SaveUnfinished(const std::vector<Unfinished>& purchases) override {
        ++saves;
        DesktopStore::SaveUnfinished(purchases);
    }
};

} // namespace

// Three starts over one file: the first leaves sim-1 pending, the second is handed sim-1 again and
// completes it along with a new sim-2, and the third finds nothing waiting.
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
        EXPECT_EQ(buyer->heard, (std::vector<std::string>{"rd_coin_2 sim-1"}));
        // New purchases do not reuse the identifier of the one still waiting.
        buyer->controller->InitiatePurchase("rd_coin");
        Confirm();
        EXPECT_EQ(buyer->heard.back(), "rd_coin sim-2");
    }
    auto buyer = Start();
    EXPECT_TRUE(buyer->heard.empty());
}

TEST_F(DesktopStoreTest, ADamagedRecordIsMovedAsideAndReported) {
    // This is valid JSON of the wrong shape: the product is a number and there is no transaction.
    // It must be treated as damage, not as an empty list.
    std::ofstream(file) << R"({"unfinished": [{"product": 5}]})";
    LogCapture log;
    auto buyer = Start();
    EXPECT_EQ(log.Count(LogLevel::Error, "store_unfinished.json"), 1);
    EXPECT_TRUE(std::filesystem::exists(file + ".damaged"));
    EXPECT_TRUE(buyer->heard.empty());
}

TEST_F(DesktopStoreTest, TellsTheShopReceiverThePricesAndWhenAPurchaseEnded) {
    DeployConfig deploy;
    deploy.shopReceiver = "ShopListener";
    SetDeploy(deploy);
    auto* shop = world().CreateObject("ShopListener")->AddComponent<ShopSpy>();
    auto buyer = Start();
    // One message carries all products as "id,price," pairs, and the last pair ends with a comma
    // too.
    EXPECT_EQ(shop->heard, (std::vector<std::string>{"Products rd_coin,$0.99,rd_coin_2,$4.99,"}));

    buyer->controller->InitiatePurchase("rd_coin");
    Step(1);
    // Pressing the control cancels: the buyer hears a failure, and the shop is still told to hide
    // its loading sign.
    Platform::Overlays().top()->PressControl();
    Step(2);
    EXPECT_EQ(buyer->heard, (std::vector<std::string>{"failed rd_coin"}));
    EXPECT_EQ(shop->heard.back(), "HideLoading");
    buyer->controller->InitiatePurchase("rd_coin");
    Confirm();
    EXPECT_EQ(buyer->heard.back(), "rd_coin sim-1");
    // The price list, then one HideLoading for the cancelled purchase and one for the confirmed
    // one.
    EXPECT_EQ(shop->heard.size(), 3u);
}

// Whatever stands in the place of the list, the game starts, says so once, puts it aside and
// keeps the next purchase: a folder once aborted every start, a FIFO blocked it for ever.
TEST_F(DesktopStoreTest, AnythingButAListInItsPlaceIsMovedAsideAndTheNextPurchaseKept) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a folder", [](const std::string& f) { std::filesystem::create_directories(f + "/inside"); }, "is a folder"},
        {"a FIFO", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, "is a FIFO"},
        {"not JSON", [](const std::string& f) { std::ofstream(f) << "{\"unfinished\": ["; }, "JSON error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left a purchase in the list and a ".damaged" entry beside it. Both go,
        // since either would change what this case sees; remove_all also copes with the folder.
        std::filesystem::remove_all(file);
        std::filesystem::remove_all(file + ".damaged");
        c.make(file);
        LogCapture log;
        auto buyer = Start();
        EXPECT_EQ(log.Count(LogLevel::Error, c.says), 1);
        EXPECT_TRUE(buyer->heard.empty());
        EXPECT_TRUE(std::filesystem::exists(file + ".damaged"));
        buyer->answer = PurchaseResult::Pending;
        buyer->controller->InitiatePurchase("rd_coin");
        Confirm();
        auto next = Start();
        // The second start proves that the purchase was written to a proper file after the bad one
        // was moved away.
        EXPECT_EQ(next->heard, (std::vector<std::string>{"rd_coin sim-1"}));
    }
}

// Thousands of unfinished purchases are handed over a few per frame with one write of the
// list per frame; 10,000 of them, each rewriting the whole list, once froze the game.
TEST_F(DesktopStoreTest, ManyUnfinishedPurchasesArriveOverFramesWithOneWritePerFrame) {
    // Far more than one frame may deliver, so the handover has to spread over many frames.
    constexpr int kWaiting = 2000;
    Json list = Json::array();
    for (int i = 1; i <= kWaiting; ++i) list.push_back({{"product", "rd_coin"}, {"transaction", "sim-" + std::to_string(i)}});
    std::ofstream(file) << Json{{"unfinished", list}}.dump();
    // The steps of Start() are repeated by hand, because it builds a plain store and runs many
    // frames at once, while this test counts after each one.
    network = std::make_unique<Reachability>(true);
    auto store = std::make_unique<CountingStore>(Platform::Overlays(), *network, "config/store", file);
    CountingStore* counting = store.get();
    Platform::SetStore(std::move(store));
    Buyer buyer;
    ProductConfig config(Purchasing::StandardModule());
    config.AddProduct("rd_coin", ProductType::Consumable);
    Purchasing::Initialize(buyer, config);
    size_t heard = 0;
    int frames = 0;
    // The limit on frames ends the loop if deliveries stall; the check of the total after it then
    // fails instead of the test hanging.
    while (heard < size_t(kWaiting) && frames < 2000) {
        int saves = counting->saves;
        Step(1);
        ++frames;
        // Both limits hold for this frame alone: the totals from before the step are subtracted
        // from those after it.
        EXPECT_LE(buyer.heard.size() - heard, SimulatedStore::kDeliveriesPerFrame);
        EXPECT_LE(counting->saves - saves, 1);
        heard = buyer.heard.size();
    }
    EXPECT_EQ(heard, size_t(kWaiting));
    EXPECT_EQ(buyer.heard.back(), "rd_coin sim-" + std::to_string(kWaiting));
    // All completed: the list on disk is empty, and a new purchase does not reuse a number.
    Json saved = Json::parse(std::ifstream(file));
    EXPECT_TRUE(saved["unfinished"].empty());
    buyer.controller->InitiatePurchase("rd_coin");
    Confirm();
    // Numbering goes on from the highest one seen, here 2000 to 2001, although the list is empty
    // by now.
    EXPECT_EQ(buyer.heard.back(), "rd_coin sim-" + std::to_string(kWaiting + 1));
}
