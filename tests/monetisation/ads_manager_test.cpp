/*
 * Drives AdsManager from both ends: tests request videos as the screens do, then play the host's
 * part by sending it messages by object name. Outcomes are read from the callbacks' running total,
 * the host's call list and the analytics counts. The rule behind most tests is that a request pays
 * at most once, on a success answer, and that a failed or dropped one leaves nothing for a later
 * answer to pay. The last test swaps the host for an ad network back end feeding the same reward
 * callback.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/platform/deploy_config.h"
#include "engine/platform/simulated_ad_network.h"
#include "monetisation/ads_manager.h"
#include "monetisation/aggregated_ad.h"
#include "framework/localization/localization_manager.h"
#include "monetisation/monetisation_fixture.h"
#include "screens/manager/popup_manager.h"

namespace {

class AdsManagerTest : public test::MonetisationFixture {
protected:
    // The base set-up comes first because it installs the test host and loads the player data. The
    // step afterwards runs the manager's first frame, in which it registers its instance and sends
    // AdInit.
    void SetUp() override {
        MonetisationFixture::SetUp();
        ads = world().CreateObject("AdsManager")->AddComponent<AdsManager>();
        Step();
    }
    // A request as the screens make it, counting the rewards granted.
    void Request() {
        // A callback given false would add 100, so a total of 1 proves one grant with a true
        // result, not just one call.
        ads->ShowRewardAd("ShowRewardAd", [this](bool ok) { granted += ok ? 1 : 100; });
    }
    // The name must match the object created in SetUp. An empty optional sends the message without
    // an argument, and the step lets it be delivered before the caller checks anything.
    void HostSays(const char* method, std::optional<std::string> arg) {
        host->Send("AdsManager", method, std::move(arg));
        Step();
    }
    AdsManager* ads = nullptr;
    int granted = 0;
};

} // namespace

TEST_F(AdsManagerTest, FirstFrameMakesTheInstanceAndAsksTheHostToLoadAds) {
    EXPECT_EQ(AdsManager::Instance(), ads);
    EXPECT_EQ(host->calls(), (std::vector<std::string>{"AdInit"}));
    EXPECT_FALSE(ads->isAdCached);
    world().Destroy(ads->sceneObject());
    Step();
    EXPECT_EQ(AdsManager::Instance(), nullptr);
}

TEST_F(AdsManagerTest, OnlyTheExactStringOneMeansCached) {
    struct Case {
        std::optional<std::string> arg;
        // The "1" entries in between switch the flag back on, so "0", "" and "true" are each seen
        // to clear it. The last three start from a cleared flag and show that near misses and a
        // missing argument don't set it.
        bool cached;
    } cases[] = {{"1", true}, {"0", false}, {"1", true}, {"", false}, {"1", true}, {"true", false},
                 {"11", false}, {" 1", false}, {std::nullopt, false}};
    for (auto& c : cases) {
        HostSays("AdCached", c.arg);
        EXPECT_EQ(ads->isAdCached, c.cached) << c.arg.value_or("(none)");
    }
}

TEST_F(AdsManagerTest, WithNoVideoCachedTheOfferIsATipAndNothingElse) {
    PopupManager::ResetForTesting();
    // The tip is shown through PopupManager, so a minimal scene with one is built before the offer
    // is made.
    auto scene = eng::Json::parse(R"({"objects": [{"name": "Popup", "transform": {"type": "RectTransform"},
        "components": [{"type": "Canvas"}, {"type": "PopupManager", "_popupUI": "ui/Toast"}]}]})");
    ASSERT_TRUE(eng::SceneLoader::BuildScene(world(), scene, "test"));
    EXPECT_FALSE(ads->OfferRewardVideo([this](bool) { ++granted; }));
    ASSERT_TRUE(PopupManager::temp);
    EXPECT_EQ(PopupManager::temp->Content(), Zeph::LocalizationManager::GetLocalizationText("ad_tip"));
    EXPECT_EQ(host->calls(), (std::vector<std::string>{"AdInit"}));
    // A refused offer must not count as a shown ad, and the unchanged call list above shows that
    // the host wasn't asked either.
    EXPECT_EQ(Events("OfflineADs", "Show"), 0);
    // A stray "1" from the host finds no reward waiting.
    HostSays("RewardVideoCallback", "1");
    EXPECT_EQ(granted, 0);

    HostSays("AdCached", "1");
    EXPECT_TRUE(ads->OfferRewardVideo([this](bool) { ++granted; }));
    EXPECT_EQ(host->calls().back(), "ShowRewardAd");
    HostSays("RewardVideoCallback", "1");
    EXPECT_EQ(granted, 1);
    PopupManager::ResetForTesting();
}

TEST_F(AdsManagerTest, AFailedVideoOnlyRecordsTheFailure) {
    HostSays("AdCached", "1");
    Request();
    EXPECT_EQ(host->calls().back(), "ShowRewardAd");
    EXPECT_EQ(Events("OfflineADs", "Show"), 1);
    HostSays("RewardVideoCallback", "0");
    EXPECT_EQ(granted, 0);
    // A failure leaves the cached flag set, whereas a granted reward clears it.
    EXPECT_TRUE(ads->isAdCached);
    EXPECT_EQ(Events("OfflineADs", "Failure"), 1);
    EXPECT_EQ(Events("OfflineADs", "Success"), 0);
    // The skipped video's request is over: a later "1" has nothing to pay.
    HostSays("RewardVideoCallback", "1");
    EXPECT_EQ(granted, 0);
}

TEST_F(AdsManagerTest, ADroppedRequestGrantsNothingAndLeavesANewerOneAlone) {
    HostSays("AdCached", "1");
    const auto first = ads->OfferRewardVideo([this](bool) { granted += 1; });
    // Zero is the result of a refused offer, so an accepted one needs a nonzero id, which
    // DropReward takes to pick out its request.
    ASSERT_NE(first, 0u);
    ads->DropReward(first);
    HostSays("RewardVideoCallback", "1");
    EXPECT_EQ(granted, 0);

    // Announced again so that the second offer finds a cached video, whatever the first answer did
    // to the flag.
    HostSays("AdCached", "1");
    const auto second = ads->OfferRewardVideo([this](bool) { granted += 10; });
    ASSERT_NE(second, first);
    ads->DropReward(first); // the old screen closing late takes nothing from the new request
    HostSays("RewardVideoCallback", "1");
    // The two callbacks add different amounts: 10 means the second request alone paid, while 11
    // would mean the dropped one had paid too.
    EXPECT_EQ(granted, 10);
}

TEST_F(AdsManagerTest, ARewardIsGrantedOncePerRequest) {
    HostSays("AdCached", "1");
    Request();
    HostSays("RewardVideoCallback", "1");
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(ads->isAdCached);
    EXPECT_EQ(Events("OfflineADs", "Success"), 1);

    // The same answer again, with no new request: nothing more.
    HostSays("RewardVideoCallback", "1");
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(Events("OfflineADs", "Success"), 1);

    // The HUD's way: it writes the reward itself and uses the one-argument form. A message
    // without an argument counts as "1".
    ads->_rewardCallback = [this](bool) { granted += 10; };
    // No new AdCached message has come since the reward cleared the flag, yet this request goes
    // through and is counted: the flag decides offers, not direct calls to ShowRewardAd.
    ads->ShowRewardAd("ShowRewardAd");
    HostSays("RewardVideoCallback", std::nullopt);
    // The 1 from the first request plus 10 from this one.
    EXPECT_EQ(granted, 11);
    EXPECT_EQ(Events("OfflineADs", "Success"), 2);
    EXPECT_EQ(Events("OfflineADs", "Show"), 2);
}

TEST_F(AdsManagerTest, AnInterstitialIsAskedForWithItsShowEvent) {
    ads->ShowIntersAd("ShowIntersAd");
    EXPECT_EQ(host->calls().back(), "ShowIntersAd");
    EXPECT_EQ(Events("OfflineADs", "Show"), 1);
    // No back end is set in the game: not ready, and said so.
    eng::LogCapture log;
    EXPECT_FALSE(ads->IsAdReady());
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "IsAdReady"), 1);
}

TEST_F(AdsManagerTest, TheNetworkBackEndPassesRewardsToTheManager) {
    eng::DeployConfig deploy;
    deploy.adAppKey = "7ED0E49E530367F68995";
    deploy.placements = {{"gift", "g"}, {"revive", "r"}, {"deadVideo", "d"}, {"getCoin", "c"}};
    // The configuration has to be set before Init, which takes its placements from it. It is
    // global, so the test puts an empty one back at its end.
    eng::SetDeploy(deploy);
    auto& network = dynamic_cast<eng::SimulatedAdNetwork&>(eng::Platform::Ads());
    AggregatedAd backEnd;
    ads->_AdInstance = &backEnd;
    backEnd.Init();
    // Of the four placements, three go to the reward videos, and "d", the deadVideo one, is
    // preloaded as the interstitial.
    EXPECT_EQ(network.calls(), (std::vector<std::string>{"reward video init with 3 placements", "interstitial init",
                                                         "interstitial preload d", "interstitial integration is valid"}));
    EXPECT_FALSE(ads->IsAdReady("c"));
    // Loading takes simulated time: "c" isn't ready straight after Init but is after 1.6 seconds.
    StepSeconds(1.6);
    EXPECT_TRUE(ads->IsAdReady("c"));

    ads->_rewardCallback = [this](bool) { ++granted; };
    backEnd.ShowRewardAd("c");
    network.FinishVideo(true);
    Step();
    EXPECT_EQ(granted, 1);
    // Gives the next video time to load, so that the second showing fails because of
    // FinishVideo(false) and not for want of a video.
    StepSeconds(1.6);
    ads->_rewardCallback = [this](bool) { ++granted; };
    backEnd.ShowRewardAd("c");
    network.FinishVideo(false);
    Step();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(Events("OfflineADs", "Failure"), 1);

    eng::LogCapture log;
    // An unknown placement ends in a warning and leaves the total at 1.
    backEnd.ShowRewardAd("nothing-loaded");
    Step();
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "could not be played"), 1);
    EXPECT_EQ(granted, 1);
    eng::SetDeploy({});
}
