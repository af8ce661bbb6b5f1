/*
 * Follows a purchase from BuyProduct through a scripted store to the coins, messages and callbacks
 * it produces, with ShopListener as a second way in for the host's reports. Buy starts a purchase,
 * Step lets the store answer, and the tests compare the coin balance, outcomes and the recorder's
 * messages. StartGame and CloseGame act out a restart: the managers are replaced while the store
 * and its unfinished purchases remain. The rule behind many of the tests is that one payment
 * grants coins once, whichever side reports it and however often.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/test_store.h"
#include "framework/message/message_names.h"
#include "monetisation/monetisation_fixture.h"
#include "monetisation/purchase_mgr.h"
#include "monetisation/shop_listener.h"

namespace {

using eng::PurchaseFailureReason;

class PurchaseTest : public test::MonetisationFixture {
protected:
    void SetUp() override {
        MonetisationFixture::SetUp();
        // SetStore takes ownership and returns a plain pointer, which the tests use to script the
        // store. It must be installed before StartGame, since Init asks the store for its
        // products.
        store = eng::Platform::SetStore(std::make_unique<eng::TestStore>());
        store->SetListing({{"rd_coin", "", "Coins", "$0.99", true}, {"rd_coin_2", "", "More coins", "$4.99", true}});
        Listen({Zeph::MessageName::IAP_Transaction, Zeph::MessageName::IAP_HideLoading,
                Zeph::MessageName::GotProducts});
        StartGame();
    }
    void TearDown() override {
        PurchaseMgr::ResetForTesting();
        Zeph::SceneSingleton<ShopListener>::ResetForTesting();
        MonetisationFixture::TearDown();
    }
    // The start-up steps of the main scene that concern purchases, as after a launch.
    void StartGame() {
        // The singletons are cleared first so that a second call in one test behaves like a new
        // launch.
        PurchaseMgr::ResetForTesting();
        Zeph::SceneSingleton<ShopListener>::ResetForTesting();
        mgr = world().CreateObject("PurchaseMgr")->AddComponent<PurchaseMgr>();
        shop = world().CreateObject("ShopListener")->AddComponent<ShopListener>();
        mgr->Init();
        // The store answers during a frame, so the managers are ready after this step unless the
        // store was given a longer delay.
        Step();
    }
    // The game closes: its objects go, the store stays.
    void CloseGame() {
        world().Destroy(mgr->sceneObject());
        world().Destroy(shop->sceneObject());
        // Destruction completes in this frame, before a later StartGame makes new managers.
        Step();
    }
    // Starts the purchase only. Apart from purchases refused at once, the outcome arrives in a
    // later frame.
    void Buy(const std::string& id) {
        mgr->BuyProduct(id, [this] { outcomes.push_back("success"); }, [this] { outcomes.push_back("failure"); });
    }
    void HostSays(const char* method, std::optional<std::string> arg) {
        host->Send("ShopListener", method, std::move(arg));
        Step();
    }

    eng::TestStore* store = nullptr;
    PurchaseMgr* mgr = nullptr;
    ShopListener* shop = nullptr;
    std::vector<std::string> outcomes;
};

} // namespace

TEST_F(PurchaseTest, CoinPacksGrowEveryTenStagesAtTheMomentOfGranting) {
    // The pack is multiplied by 1 + stage / 10 in whole numbers: stage 9 gives 1, stage 10 gives
    // 2, and stage 25 gives 3, so 5000 becomes 15000.
    struct Case {
        int stage;
        int coin, coin2;
    } cases[] = {{0, 5000, 25000}, {9, 5000, 25000}, {10, 10000, 50000}, {25, 15000, 75000}};
    for (auto& c : cases) {
        DataSystem::SetStage(c.stage);
        for (auto [id, expected] : {std::pair{"rd_coin", c.coin}, std::pair{"rd_coin_2", c.coin2}}) {
            int before = DataSystem::Coin();
            Buy(id);
            Step();
            EXPECT_EQ(DataSystem::Coin() - before, expected) << id << " at stage " << c.stage;
        }
    }
    // Four stages with two packs each.
    EXPECT_EQ(outcomes, std::vector<std::string>(8, "success"));

    // The stage changes while the store is confirming: the new stage counts.
    DataSystem::SetStage(9);
    int before = DataSystem::Coin();
    Buy("rd_coin");
    DataSystem::SetStage(10);
    Step();
    // 5000 * 2: had the amount been fixed when the purchase began, at stage 9, it would be 5000.
    EXPECT_EQ(DataSystem::Coin() - before, 10000);
}

TEST_F(PurchaseTest, SuccessAndFailuresReachTheirCallbacks) {
    struct Case {
        const char* name;
        // No value means that the purchase goes through.
        std::optional<PurchaseFailureReason> outcome;
        const char* expected;
        int coins;
    } cases[] = {
        {"completed", std::nullopt, "success", 5000},
        {"cancelled on the card", PurchaseFailureReason::UserCancelled, "failure", 0},
        {"declined", PurchaseFailureReason::PaymentDeclined, "failure", 0},
        {"a duplicate transaction", PurchaseFailureReason::DuplicateTransaction, "failure", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.heard.clear();
        outcomes.clear();
        store->QueuePurchaseOutcome(c.outcome);
        int before = DataSystem::Coin();
        eng::LogCapture log;
        Buy("rd_coin");
        EXPECT_TRUE(outcomes.empty()) << "answered before the store did";
        Step();
        EXPECT_EQ(outcomes, (std::vector<std::string>{c.expected}));
        EXPECT_EQ(DataSystem::Coin() - before, c.coins);
        // The balance must already be saved when the callback has run. The default of -1 would
        // expose a missing key.
        EXPECT_EQ(eng::Store().GetInt("coin", -1), DataSystem::Coin());
        if (c.coins) EXPECT_EQ(recorder.heard, (std::vector<std::string>{"IAP_Transaction:5000"}));
        else EXPECT_TRUE(recorder.heard.empty());
        // A duplicate transaction is logged as a restored purchase, yet it still ends in the
        // failure callback and grants no coins.
        EXPECT_EQ(log.Contains("恢复购买成功"), c.outcome == PurchaseFailureReason::DuplicateTransaction);
    }

    // A product the store does not offer fails at once.
    outcomes.clear();
    // There is no step before the check, so the failure callback has to run inside BuyProduct.
    Buy("rd_gold");
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failure"}));
}

TEST_F(PurchaseTest, WithoutAnInitialisedStorePurchasesFailAtOnce) {
    // Offline the store refuses to initialise; there is no retry.
    CloseGame();
    // The new store goes in between closing and starting, because the managers turn to the current
    // store when Init is called.
    store = eng::Platform::SetStore(std::make_unique<eng::TestStore>());
    store->FailInitialization(eng::InitFailureReason::PurchasingUnavailable);
    eng::LogCapture log;
    StartGame();
    EXPECT_TRUE(log.Contains("内购初始化失败"));
    EXPECT_TRUE(log.Contains("禁止购买"));
    Buy("rd_coin");
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failure"}));
    EXPECT_TRUE(log.Contains("BuyProductID FAIL. Not initialized."));
    // The refusal comes from the manager itself; the store never hears of the purchase.
    EXPECT_TRUE(store->purchasesStarted().empty());

    // Asked before the store has answered its initialisation.
    CloseGame();
    store = eng::Platform::SetStore(std::make_unique<eng::TestStore>());
    store->SetListing({{"rd_coin", "", "Coins", "$0.99", true}});
    // StartGame steps a single frame, far less than this delay of one second, so Buy meets a store
    // that is still starting.
    store->SetInitDelay(1);
    outcomes.clear();
    StartGame();
    Buy("rd_coin");
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failure"}));
}

TEST_F(PurchaseTest, HostTransactionsGrantOnlyThePurchaseBeingWaitedFor) {
    int start = DataSystem::Coin();
    eng::LogCapture log;
    // Nobody bought anything; an unknown product.
    HostSays("Transaction", "rd_coin");
    HostSays("Transaction", "rd_gold");
    EXPECT_EQ(DataSystem::Coin(), start);
    // An unwanted report still hides the loading screen, so the player isn't left waiting, but it
    // carries no grant message.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"IAP_HideLoading", "IAP_HideLoading"}));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "ShopListener.Transaction"), 2);

    // A purchase under way, reported by the host twice before the store's own answer.
    recorder.heard.clear();
    Buy("rd_coin");
    // Called directly and without a step, so both reports arrive ahead of the store's answer. The
    // first one grants the coins and ends the wait; the second finds nothing to grant.
    shop->Transaction("rd_coin");
    shop->Transaction("rd_coin");
    Step(2);
    EXPECT_EQ(DataSystem::Coin(), start + 5000);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"success"}));
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"IAP_Transaction:5000", "IAP_HideLoading", "IAP_HideLoading"}));
    // The store's own answer came last and was completed without a second grant, so nothing is
    // left to be handed over again.
    EXPECT_TRUE(store->unfinished().empty());

    // The store's answer first, then the host's word for the same purchase.
    outcomes.clear();
    Buy("rd_coin_2");
    host->Send("ShopListener", "Transaction", "rd_coin_2");
    Step(2);
    // 5000 from the first purchase plus 25000 from this one, with the host's report adding
    // nothing.
    EXPECT_EQ(DataSystem::Coin(), start + 30000);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"success"}));
}

TEST_F(PurchaseTest, TheSameTransactionHandedOverTwiceIsGrantedOnce) {
    int start = DataSystem::Coin();
    eng::Product product;
    product.id = "rd_coin";
    product.transactionId = "t-7";
    EXPECT_EQ(mgr->ProcessPurchase({product}), eng::PurchaseResult::Complete);
    // The repeat is recognised by its transaction id and answered with Complete as well, but
    // without coins.
    EXPECT_EQ(mgr->ProcessPurchase({product}), eng::PurchaseResult::Complete);
    EXPECT_EQ(DataSystem::Coin(), start + 5000);
    // Nobody asked for it, so nobody is called back; the toast still comes from the message.
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"IAP_Transaction:5000"}));
    product.id = "rd_gold";
    product.transactionId = "t-8";
    // An unknown product is also completed, under a new transaction id, so that the result can't
    // come from the duplicate check.
    EXPECT_EQ(mgr->ProcessPurchase({product}), eng::PurchaseResult::Complete);
    EXPECT_EQ(DataSystem::Coin(), start + 5000);
}

TEST_F(PurchaseTest, APurchasePaidForAsTheGameClosedIsGrantedOnceAfterARestart) {
    int start = DataSystem::Coin();
    Buy("rd_coin_2");
    CloseGame(); // before the store's answer could arrive
    // The step inside CloseGame ran with the managers gone, so nobody completed the purchase and
    // the store still holds it.
    ASSERT_EQ(store->pendingPurchases(), (std::vector<std::string>{"rd_coin_2"}));
    EXPECT_EQ(DataSystem::Coin(), start);

    // Rereads the player data as a launch would, so the balance checked later doesn't rest on
    // values left in memory.
    DataSystem::Load();
    StartGame();
    // No Buy precedes this: the store hands the pending purchase over while it initialises. The
    // callbacks of the first run are gone, so the grant depends on the product id alone.
    EXPECT_EQ(DataSystem::Coin(), start + 25000);
    EXPECT_TRUE(store->unfinished().empty());
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"IAP_Transaction:25000"}));

    // The coins are in the player's store; the next start brings nothing more.
    CloseGame();
    DataSystem::Load();
    // Checked right after loading and before the managers exist, which proves that the coins were
    // saved and not granted anew.
    EXPECT_EQ(DataSystem::Coin(), start + 25000);
    StartGame();
    EXPECT_EQ(DataSystem::Coin(), start + 25000);
}

TEST_F(PurchaseTest, HostProductListsArePairsEachFollowedByAComma) {
    // An id without a price after it is dropped, as rd_coin_2 is in the second list. When an id is
    // repeated the later price wins, so the third list leaves rd_coin at $1.99.
    struct Case {
        const char* list;
        std::vector<std::pair<std::string, std::string>> entries;
    } cases[] = {
        {"rd_coin,$0.99,rd_coin_2,$4.99,", {{"rd_coin", "$0.99"}, {"rd_coin_2", "$4.99"}}},
        {"rd_coin,¥120,rd_coin_2,", {{"rd_coin", "¥120"}}},
        {"rd_coin,$0.99,rd_coin,$1.99,", {{"rd_coin", "$1.99"}}},
    };
    // GetPrice takes a position in this list and looks up the price under the id found there.
    // Before any product list has arrived the answer is empty.
    shop->itemsID = {"rd_coin", "rd_coin_2"};
    EXPECT_EQ(shop->GetPrice(0), "");
    for (auto& c : cases) {
        recorder.heard.clear();
        HostSays("Products", c.list);
        ASSERT_TRUE(shop->ProductsDict().has_value()) << c.list;
        EXPECT_EQ(*shop->ProductsDict(), c.entries) << c.list;
        EXPECT_EQ(recorder.heard, (std::vector<std::string>{"GotProducts"}));
    }
    EXPECT_EQ(shop->GetPrice(0), "$1.99");
    // A new list replaces the one before it, so rd_coin_2 from the first list has no price now.
    // Position 5 lies outside itemsID and also gives an empty text.
    EXPECT_EQ(shop->GetPrice(1), "");
    EXPECT_EQ(shop->GetPrice(5), "");
    // An empty list changes nothing and says nothing.
    recorder.heard.clear();
    HostSays("Products", "");
    EXPECT_TRUE(recorder.heard.empty());
    // The last good list survives the empty message.
    EXPECT_EQ(shop->ProductsDict()->size(), 1u);
    EXPECT_TRUE(shop->GotProducts);
    HostSays("HideLoading", std::nullopt);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"IAP_HideLoading"}));
}

TEST_F(PurchaseTest, PricesAreReadOnceTheStoreIsReadyAndNotWithoutANetwork) {
    // Returns "?" for a pack missing from priceDic, which keeps that case apart from a pack that
    // is present with an empty price.
    auto price = [&](PruductName pack) {
        for (auto& [p, text] : mgr->priceDic)
            if (p == pack) return text;
        return std::string("?");
    };
    mgr->GetPrice();
    // The store is ready by now, so the prices are read and announced within the call, without a
    // step.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"GotProducts"}));
    EXPECT_EQ(price(PruductName::金币礼包1), "$0.99");
    EXPECT_EQ(price(PruductName::金币礼包2), "$4.99");

    recorder.heard.clear();
    eng::Platform::Reachability().SetReachable(false);
    mgr->GetPrice();
    // Long enough for a delayed read to show itself; without a network none is started and the old
    // price stays.
    StepSeconds(2);
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_EQ(price(PruductName::金币礼包1), "$0.99");
    eng::Platform::Reachability().SetReachable(true);

    // A store slow to start: the read waits, in real time, and two reads each report.
    CloseGame();
    store = eng::Platform::SetStore(std::make_unique<eng::TestStore>());
    store->SetListing({{"rd_coin", "", "Coins", "$1.29", true}});
    store->SetInitDelay(1.5f);
    StartGame();
    recorder.heard.clear();
    // Stopped game time proves that the wait for the store runs on real time.
    eng::Time::SetTimeScale(0);
    mgr->GetPrice();
    mgr->GetPrice();
    StepSeconds(1);
    EXPECT_TRUE(recorder.heard.empty());
    // About 2.2 s in all, past the store's delay of 1.5 s; the first second ended before it.
    StepSeconds(1.2);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"GotProducts", "GotProducts"}));
    EXPECT_EQ(price(PruductName::金币礼包1), "$1.29");
    EXPECT_EQ(price(PruductName::金币礼包2), ""); // not in the store's listing
    // The time scale is global, like the reachability above, and is put back for later tests.
    eng::Time::SetTimeScale(1);
}
