/*
 * Checks in-app purchasing, simulated adverts, analytics, the address opener and the deployment
 * settings through what a caller can observe. The purchasing tests share a fixture that installs a
 * scripted store in Platform, starts purchasing with a recording listener and then steps the
 * engine; an answer must not arrive before such a step, so tests look for silence first and for
 * the answer afterwards. The advert tests need no engine and move time on by calling Tick
 * themselves. The analytics tests write to temporary files named after the process id, let the
 * writer go out of scope, then read the records back. Captured log lines serve as results too,
 * often with exact counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/platform/analytics.h"
#include "engine/platform/deploy_config.h"
#include "engine/platform/desktop_store.h"
#include "engine/platform/platform.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/simulated_ad_network.h"
#include "engine/platform/test_store.h"
#include "engine/platform/url_opener.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// Records every answer and the thread it came on.
class Listener : public PurchaseListener {
public:
    // Answers in the order they came. Tests mostly compare the whole list, so an extra or repeated
    // answer fails as surely as a missing one.
    std::vector<std::string> heard;
    // Null until OnInitialized has run, so a test must start purchasing and step the engine before
    // using it. Borrowed, not owned.
    StoreController* controller = nullptr;
    // What ProcessPurchase returns. A test sets it to Pending to make the store hold a purchase
    // until it is confirmed.
    PurchaseResult answer = PurchaseResult::Complete;
    // Sticky: one answer on a foreign thread leaves it true, whatever comes later.
    bool offThread = false;
    // Taken when the listener is constructed, so construct it on the thread that should receive
    // the answers.
    std::thread::id main = std::this_thread::get_id();
    void Note(std::string s) {
        offThread |= std::this_thread::get_id() != main;
        heard.push_back(std::move(s));
    }
    void OnInitialized(StoreController& c, StoreExtensions&) override {
        controller = &c;
        Note("initialised");
    }
    void OnInitializeFailed(InitFailureReason r) override { Note("init failed " + EnumName(r)); }
    PurchaseResult ProcessPurchase(const PurchaseEvent& e) override {
        Note("purchased " + e.purchasedProduct.id);
        return answer;
    }
    void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override {
        Note("failed " + p.id + " " + EnumName(r));
    }
};

// Runs a scripted TestStore inside a live engine. Each test starts from the same listing but calls
// Init itself, which leaves room to replace the store or change the listener's answer beforehand.
class StoreTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->AddSystem(std::make_unique<PlatformSystem>(*engine, false), PlatformSystem::kOrder);
        // Platform takes ownership and hands back a plain pointer for scripting. It refers to this
        // store only, not to one a test installs later.
        store = Platform::SetStore(std::make_unique<TestStore>());
        // Two products can be bought and "gone" is listed as unavailable. Init also asks for
        // "unlisted", which is left out here on purpose, so both ways of being unavailable are
        // covered.
        store->SetListing({{"rd_coin", "com.example.rd_coin", "Coins", "$0.99", true},
                           {"rd_coin_2", "com.example.rd_coin_2", "More coins", "$4.99", true},
                           {"gone", "", "Gone", "$1.99", false}});
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the platform state goes while the engine is still
        // there.
        Platform::Reset();
        EngineFixture::TearDown();
    }
    // Only sends the request; the listener hears the outcome during a later step. A test that
    // wants another store must install it before calling this.
    void Init() {
        ProductConfig config(Purchasing::StandardModule());
        config.AddProduct("rd_coin", ProductType::Consumable)
            .AddProduct("rd_coin_2", ProductType::Consumable)
            .AddProduct("gone", ProductType::Consumable)
            .AddProduct("unlisted", ProductType::Consumable);
        Purchasing::Initialize(listener, config);
    }
    TestStore* store = nullptr;
    Listener listener;
};

TEST_F(StoreTest, InitialisationAnswersLaterWithTheProducts) {
    Init();
    EXPECT_TRUE(listener.heard.empty());
    Step(1);
    ASSERT_EQ(listener.heard, (std::vector<std::string>{"initialised"}));
    EXPECT_FALSE(listener.offThread);
    auto& products = listener.controller->products();
    const Product* coin = products.WithId("rd_coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->storeSpecificId, "com.example.rd_coin");
    EXPECT_EQ(coin->localizedPriceString, "$0.99");
    EXPECT_TRUE(coin->availableToPurchase);
    // Three different absences: "gone" is listed but unavailable, "unlisted" was asked for but is
    // not in the listing and still gets a product entry, and "nothing" was never asked for, so its
    // lookup gives null.
    EXPECT_FALSE(products.WithId("gone")->availableToPurchase);
    EXPECT_FALSE(products.WithId("unlisted")->availableToPurchase);
    EXPECT_EQ(products.WithId("nothing"), nullptr);
}

TEST_F(StoreTest, InitialisationFailuresCarryTheirReason) {
    struct Case {
        std::optional<InitFailureReason> scripted;
        // Leaves the new store without a listing. With no scripted reason either, the failure has
        // to come from finding nothing to sell.
        bool emptyListing;
        const char* expected;
    } cases[] = {
        {InitFailureReason::PurchasingUnavailable, false, "init failed PurchasingUnavailable"},
        {InitFailureReason::AppNotKnown, false, "init failed AppNotKnown"},
        {std::nullopt, true, "init failed NoProductsAvailable"},
    };
    for (auto& c : cases) {
        auto* s = Platform::SetStore(std::make_unique<TestStore>());
        if (c.scripted) s->FailInitialization(*c.scripted);
        if (!c.emptyListing) s->SetListing({{"rd_coin", "", "Coins", "$0.99", true}});
        // The two steps below bracket this delay: at 0.4 s nothing may have been heard, and at 0.6
        // s in total the answer must be there.
        s->SetInitDelay(0.5f);
        Listener l;
        ProductConfig config(Purchasing::StandardModule());
        config.AddProduct("rd_coin", ProductType::Consumable);
        Purchasing::Initialize(l, config);
        StepSeconds(0.4);
        EXPECT_TRUE(l.heard.empty()) << c.expected;
        StepSeconds(0.2);
        EXPECT_EQ(l.heard, (std::vector<std::string>{c.expected}));
        EXPECT_FALSE(s->initialised());
    }
}

TEST_F(StoreTest, PurchaseOutcomesArriveLaterOnTheMainThread) {
    Init();
    Step(1);
    listener.heard.clear();
    // Three outcomes for five requests: the store starts a purchase for the first three ids only,
    // as the check of purchasesStarted at the end shows.
    store->QueuePurchaseOutcome(std::nullopt);
    store->QueuePurchaseOutcome(PurchaseFailureReason::DuplicateTransaction);
    store->QueuePurchaseOutcome(PurchaseFailureReason::UserCancelled);
    std::vector<std::string> expected = {"purchased rd_coin", "failed rd_coin_2 DuplicateTransaction",
                                         "failed rd_coin UserCancelled", "failed gone ProductUnavailable",
                                         "failed nothing ProductUnavailable"};
    for (const char* id : {"rd_coin", "rd_coin_2", "rd_coin", "gone", "nothing"}) {
        listener.controller->InitiatePurchase(id);
        // The list is cleared after each round, so any entry here would have been added during
        // InitiatePurchase itself.
        EXPECT_EQ(listener.heard.size(), 0u) << id << ": answered inside the call";
        Step(1);
        ASSERT_EQ(listener.heard.size(), 1u) << id;
        listener.heard.clear();
    }
    EXPECT_FALSE(listener.offThread);
    EXPECT_EQ(store->purchasesStarted(), (std::vector<std::string>{"rd_coin", "rd_coin_2", "rd_coin"}));
}

TEST_F(StoreTest, OnePurchaseAtATimeAndPendingPurchasesAreKeptUntilConfirmed) {
    Init();
    Step(1);
    listener.heard.clear();
    listener.answer = PurchaseResult::Pending;
    listener.controller->InitiatePurchase("rd_coin");
    // Requested before any step, so the first purchase is still under way. This one must be
    // refused rather than queued, and its refusal comes after the first one's success.
    listener.controller->InitiatePurchase("rd_coin_2");
    Step(1);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"purchased rd_coin", "failed rd_coin_2 ExistingPurchasePending"}));
    // The success has been delivered, but the listener answered Pending, so the store still holds
    // the purchase until the confirmation below.
    EXPECT_EQ(store->pendingPurchases(), (std::vector<std::string>{"rd_coin"}));
    listener.controller->ConfirmPendingPurchase(*listener.controller->products().WithId("rd_coin"));
    EXPECT_TRUE(store->pendingPurchases().empty());
}

TEST_F(StoreTest, AListenerGoneBeforeTheAnswerHearsNothing) {
    {
        // Destroyed before the first step, while its answer is still due. Nothing here cancels the
        // request, so the listener's destruction alone has to be enough.
        Listener shortLived;
        ProductConfig config(Purchasing::StandardModule());
        config.AddProduct("rd_coin", ProductType::Consumable);
        Purchasing::Initialize(shortLived, config);
    }
    Step(2); // would crash under the sanitizers if the answer reached it
    // Shows that initialisation did run to its end, so the silence is not just a request that was
    // never handled.
    EXPECT_TRUE(store->initialised());
}

TEST_F(StoreTest, DesktopStoreConfirmsWithAnOverlayAndFailsOffline) {
    Reachability network(true);
    auto* desktop = Platform::SetStore(std::make_unique<DesktopStore>(Platform::Overlays(), network));
    Init();
    StepSeconds(0.6); // the configured initialisation delay
    ASSERT_EQ(listener.heard, (std::vector<std::string>{"initialised"}));
    EXPECT_EQ(listener.controller->products().WithId("rd_coin_2")->localizedPriceString, "$4.99");
    listener.controller->InitiatePurchase("rd_coin");
    // The overlay has to be up before it can be checked here, or pressed in the second purchase
    // below; one step is enough for that.
    Step(1);
    EXPECT_TRUE(Platform::Overlays().shown());
    // Nobody presses anything this time: the overlay closes by itself within these 1.6 s and the
    // purchase succeeds.
    StepSeconds(1.6);
    EXPECT_FALSE(Platform::Overlays().shown());
    EXPECT_EQ(listener.heard.back(), "purchased rd_coin");
    listener.controller->InitiatePurchase("rd_coin");
    Step(1);
    // Pressing the control while the overlay is up ends the purchase as cancelled by the user.
    Platform::Overlays().top()->PressControl();
    Step(2);
    EXPECT_EQ(listener.heard.back(), "failed rd_coin UserCancelled");
    (void)desktop;

    network.SetReachable(false);
    Platform::SetStore(std::make_unique<DesktopStore>(Platform::Overlays(), network));
    // A new listener, so the offline answer is compared alone and not after those already heard
    // from the first store.
    Listener offline;
    ProductConfig config(Purchasing::StandardModule());
    config.AddProduct("rd_coin", ProductType::Consumable);
    Purchasing::Initialize(offline, config);
    StepSeconds(0.6);
    EXPECT_EQ(offline.heard, (std::vector<std::string>{"init failed PurchasingUnavailable"}));
}

TEST_F(StoreTest, DesktopStoreReportsWronglyTypedProductFieldsAndKeepsDefaults) {
    auto root = std::filesystem::temp_directory_path() / ("ricochet-store-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "config");
    // The first product has three fields of the wrong type: a number as title, a number as price
    // and a string as availability. The second omits "available", which must not count as an
    // error. The zero delay lets two steps finish initialisation.
    std::ofstream(root / "config/store.json") << R"({"initDelay": 0, "products": [
        {"id": "rd_coin", "title": 5, "price": 0.99, "available": "yes"},
        {"id": "rd_coin_2", "title": "More coins", "price": "$4.99"}]})";
    const std::string saved = Resources::ContentRoot();
    Resources::SetContentRoot(root.string());
    Reachability network(true);
    // Must be in place before the store is constructed, because the configuration is read, and its
    // errors logged, during construction.
    LogCapture log;
    Platform::SetStore(std::make_unique<DesktopStore>(Platform::Overlays(), network));
    // The root can be put back and the folder deleted already here, before Init, since the store
    // has finished reading. Later tests then find the usual content root.
    Resources::SetContentRoot(saved);
    std::filesystem::remove_all(root);
    // One error for each wrong field of the first product, and none for the field missing from the
    // second.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("products[0].price: expected a string"));
    Init();
    Step(2);
    ASSERT_EQ(listener.heard, (std::vector<std::string>{"initialised"}));
    const Product* coin = listener.controller->products().WithId("rd_coin");
    // Defaults at work: the title falls back to the product id, and availability to true.
    EXPECT_EQ(coin->localizedTitle, "rd_coin");
    EXPECT_TRUE(coin->availableToPurchase);
    EXPECT_EQ(listener.controller->products().WithId("rd_coin_2")->localizedPriceString, "$4.99");
}

TEST(AdNetwork, VideosLoadShowAndReportTheThreeEvents) {
    Reachability network(true);
    SimulatedAdNetwork ads({1.0f, 5, 15, 2}, network, nullptr);
    std::vector<std::string> events, errors;
    auto& video = ads.RewardVideo();
    video.SetLogEnabled(false);
    video.SetErrorListener([&](const std::string& m) { errors.push_back(m); });
    video.SetVideoListener([&](const std::string& e, const std::string& p) { events.push_back(e + " " + p); });
    video.Init("SECRETKEY00000000000", {"p1", "p2"});
    EXPECT_FALSE(video.IsAvailable("p1"));
    // One second of ticking completes loading; before it the placement was not available. "p3"
    // stays unavailable because it was not passed to Init.
    ads.Tick(1.0f);
    EXPECT_TRUE(video.IsAvailable("p1"));
    EXPECT_FALSE(video.IsAvailable("p3"));
    video.Show("p1");
    EXPECT_FALSE(video.IsAvailable("p2")); // one video at a time
    ads.FinishVideo(true);
    ads.Tick(0.1f);
    // The video just shown has to load again, and only 0.1 s has passed, so this request ends in
    // PlayVideoAdError. The ticks after it deliver that event and then complete the second of
    // loading needed for the third Show.
    video.Show("p1"); // reloading
    ads.Tick(0.1f);
    ads.Tick(1.0f);
    video.Show("p1");
    ads.FinishVideo(false);
    ads.Tick(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"AggregationVideoAdCanSendReward p1", "PlayVideoAdError p1",
                                                "AggregationVideoAdCannotSendReward p1"}));
    EXPECT_EQ(errors.size(), 1u);
    // Searches for the first nine letters of the key, so a call recorded with a shortened key
    // would fail as well.
    for (auto& c : ads.calls()) EXPECT_EQ(c.find("SECRETKEY"), std::string::npos);

    std::vector<std::string> inter;
    auto& interstitial = ads.Interstitial();
    interstitial.SetListener([&](const std::string& a, const std::string& b) { inter.push_back(a + " " + b); });
    interstitial.Init("SECRETKEY00000000000");
    interstitial.Preload("dead");
    interstitial.ValidateIntegration();
    // Preload has been called but no time has passed, so this fails. The same call after a
    // one-second tick succeeds, which gives the failed, shown, closed order checked below.
    interstitial.Show("dead");
    ads.Tick(1.0f);
    interstitial.Show("dead");
    ads.CloseInterstitial();
    ads.Tick(0.1f);
    EXPECT_EQ(inter, (std::vector<std::string>{"InterstitialShowFailed dead", "InterstitialShown dead",
                                               "InterstitialClosed dead"}));

    network.SetReachable(false);
    SimulatedAdNetwork offline({1.0f, 5, 15, 2}, network, nullptr);
    offline.RewardVideo().Init("k", {"p1"});
    // Ten times the loading time used above, so being unavailable is due to the network and not to
    // an early check.
    offline.Tick(10);
    EXPECT_FALSE(offline.RewardVideo().IsAvailable("p1"));
}

TEST(Analytics, RecordsJsonLinesAndNeverTheKey) {
    auto path = std::filesystem::temp_directory_path() / ("ricochet_analytics_" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(path);
    const std::string key = "5c2f9a17e4b03d68a1f7c2e9";
    LogCapture log;
    {
        Analytics a(path.string());
        a.SetLogEnabled(true);
        a.SetLogEncrypted(true);
        a.Start(key, "desktop");
        a.Event("OfflineADs", "Show");
        a.SetUserLevel(2);
        a.ProfileSignIn("probe");
        a.ProfileSignIn("probe", "local");
        a.ProfileSignOff();
    }
    std::ifstream f(path);
    std::vector<Json> lines;
    std::string text, line;
    while (std::getline(f, line)) {
        text += line + "\n";
        // Each line is parsed alone, so every record must be complete JSON that does not run over
        // onto the next line.
        lines.push_back(Json::parse(line));
    }
    // One record each for Start, Event, SetUserLevel, the two sign-ins and the sign-off; the two
    // log switches write none. Index 4 is therefore the sign-in that names a provider.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["channel"], "desktop");
    EXPECT_EQ(lines[1]["event"], "OfflineADs");
    EXPECT_EQ(lines[1]["label"], "Show");
    EXPECT_EQ(lines[2]["level"], 2);
    EXPECT_EQ(lines[4]["provider"], "local");
    EXPECT_TRUE(lines[5].contains("time"));
    EXPECT_EQ(text.find(key), std::string::npos);
    // Logging was switched on above, so the log is a second place where the key could show up.
    for (auto& l : log.lines()) EXPECT_EQ(l.text.find(key), std::string::npos) << l.text;
    EXPECT_GE(log.Count(LogLevel::Info, "Analytics:"), 6);
    std::filesystem::remove(path);
}

// A long session must not keep what is already on disk, and a file that cannot take the
// records says so once, not once a record.
TEST(Analytics, KeepsNothingWrittenAndWarnsOnceWhenTheFileFails) {
    auto path = std::filesystem::temp_directory_path() / ("ricochet_analytics_kept_" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(path);
    {
        Analytics a(path.string());
        for (int i = 0; i < 500; ++i) a.Event("Tick", std::to_string(i));
        // Checked while the object is still alive: records that went to the file are not held in
        // memory as well.
        EXPECT_TRUE(a.lines().empty());
    }
    std::ifstream f(path);
    int n = 0;
    for (std::string line; std::getline(f, line);) ++n;
    EXPECT_EQ(n, 500);
    std::filesystem::remove(path);

    LogCapture log;
    // A Linux device that can be opened but fails every write as if the disk were full, which
    // gives a steady write error without filling anything.
    Analytics full("/dev/full");
    for (int i = 0; i < 50; ++i) full.Event("Tick");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Analytics: cannot write '/dev/full'"), 1);
    // Records that could not be written are dropped too, so a failing file does not make memory
    // grow.
    EXPECT_TRUE(full.lines().empty());

    // Without a path the records stay in memory, up to kMemoryLines. Ten more than that are sent,
    // so ten must be dropped; labels count from 0, so the newest is kMemoryLines + 9, and it must
    // still be there.
    Analytics memory;
    for (std::size_t i = 0; i < Analytics::kMemoryLines + 10; ++i) memory.Event("Tick", std::to_string(i));
    ASSERT_EQ(memory.lines().size(), Analytics::kMemoryLines);
    EXPECT_NE(memory.lines().back().find("\"label\":\"" + std::to_string(Analytics::kMemoryLines + 9) + "\""), std::string::npos);
}

TEST(Analytics, BytesThatAreNotUtf8AreWrittenAsReplacements) {
    auto path = std::filesystem::temp_directory_path() / ("ricochet_analytics_utf8_" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(path);
    LogCapture log;
    {
        Analytics a(path.string());
        // The bad bytes differ in kind: 0xff can never occur in UTF-8, 0xc3 below starts a
        // sequence that does not continue, 0xe9 0x80 is a three-byte sequence cut short, and 0xed
        // 0xa0 0x80 encodes a surrogate, which UTF-8 forbids.
        a.Start("", "desk\xff");
        a.Event("Shop\xc3", "label \xe9\x80");
        a.ProfileSignIn("user\xfe", "\xed\xa0\x80");
    }
    std::ifstream f(path);
    std::vector<Json> lines;
    for (std::string line; std::getline(f, line);) lines.push_back(Json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    // The three bytes are U+FFFD, the replacement character, standing in for the single bad byte.
    EXPECT_EQ(lines[0]["channel"], "desk\xef\xbf\xbd");
    // Only the valid start is compared, which leaves open how many replacements a cut sequence
    // turns into.
    EXPECT_EQ(lines[1]["label"].get<std::string>().substr(0, 6), "label ");
    EXPECT_EQ(lines[2]["user"], "user\xef\xbf\xbd");
    std::filesystem::remove(path);
}

TEST(UrlOpener, OnlyListedHttpsAddressesAreAccepted) {
    const std::string listed = "https://apps.example.com/store/ricochet";
    UrlOpener urls({listed, "http://plain.example.com/"}, false);
    LogCapture log;
    struct Case {
        std::string url;
        bool accepted;
    } cases[] = {
        {listed, true},
        {listed + "?x=1", false},
        {"https://evil.example.com/", false},
        {"http://plain.example.com/", false}, // listed, but not https
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (auto& c : cases) EXPECT_EQ(urls.Open(c.url), c.accepted) << c.url;
    EXPECT_EQ(urls.accepted(), (std::vector<std::string>{listed}));
    // Seven addresses are tried and each request is logged, accepted or not. Only the first
    // passes, which leaves six refusals and a single mention of the command-line switch.
    EXPECT_EQ(log.Count(LogLevel::Info, "Open address requested"), int(std::size(cases)));
    EXPECT_EQ(log.Count(LogLevel::Warning, "refused"), int(std::size(cases)) - 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "--open-urls"), 1);
}

TEST(DeployConfig, TheShippedFileHasEveryValueAndBadValuesAreLogged) {
    DeployConfig c = DeployConfig::Load();
    // Keys and placements are checked by length alone, so they can be exchanged for others of the
    // same length without changing this test.
    EXPECT_EQ(c.analyticsKey.size(), 24u);
    EXPECT_EQ(c.adAppKey.size(), 20u);
    for (const char* role : {"gift", "revive", "deadVideo", "getCoin"}) EXPECT_EQ(c.Placement(role).size(), 22u) << role;
    // rfind with position 0 can match only at the start, so this asks whether the address begins
    // with https, which UrlOpener also demands.
    for (const char* role : {"rate", "facebook", "twitter", "weibo"}) EXPECT_EQ(c.Address(role).rfind("https://", 0), 0u) << role;
    EXPECT_FALSE(c.adsReceiver.empty());
    EXPECT_FALSE(c.shopReceiver.empty());
    EXPECT_FLOAT_EQ(c.adLoadSeconds, 1.5f);

    // Starts after the shipped file has been loaded, so the count below covers the missing file
    // only. That load still returns an object, with an empty key and one logged error.
    LogCapture log;
    DeployConfig missing = DeployConfig::Load("config/no_such_file");
    EXPECT_TRUE(missing.analyticsKey.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "Deployment configuration"), 1);
}

} // namespace
