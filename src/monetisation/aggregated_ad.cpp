/*
 * Runs reward videos and interstitials through the ad network and passes the outcome of a video on
 * to AdsManager. Init sets up both kinds from the deployment configuration, where placements are
 * looked up by role. Later events reach the listeners above the class's methods, and OnVideoEvent
 * turns the two reward events into the "1" or "0" that RewardVideoCallback takes. The reward
 * itself is granted there, not here.
 */
#include "monetisation/aggregated_ad.h"

#include "engine/core/log.h"
#include "engine/platform/deploy_config.h"
#include "engine/platform/platform.h"
#include "monetisation/ads_manager.h"

namespace {
// Made once and kept, as the network holds on to whatever it is given.
const eng::RewardVideoAds::ErrorListener& ErrorListener() {
    static const eng::RewardVideoAds::ErrorListener l = [](const std::string& message) {
        eng::Log::Warning("Ad network error: " + message);
    };
    return l;
}
const eng::RewardVideoAds::VideoListener& VideoListener() {
    // OnVideoEvent is static, so the listener is tied to no AggregatedAd object and looks up the
    // current AdsManager at each event.
    static const eng::RewardVideoAds::VideoListener l = &AggregatedAd::OnVideoEvent;
    return l;
}
const eng::InterstitialAds::Listener& InterstitialListener() {
    static const eng::InterstitialAds::Listener l = [](const std::string& event, const std::string& detail) {
        eng::Log::Info("Ad network interstitial: " + event + " " + detail);
    };
    return l;
}
} // namespace

std::string AggregatedAd::gift_ad_id() { return eng::Deploy().Placement(gift_ad_role); }
std::string AggregatedAd::revive_ad_id() { return eng::Deploy().Placement(revive_ad_role); }
std::string AggregatedAd::dead_video_ad_id() { return eng::Deploy().Placement(dead_video_ad_role); }
std::string AggregatedAd::get_coin_ad_id() { return eng::Deploy().Placement(get_coin_ad_role); }

void AggregatedAd::Init() {
    InitRewardAd();
    InitIntersAd();
}

void AggregatedAd::InitRewardAd() {
    auto& video = eng::Platform::Ads().RewardVideo();
    video.SetLogEnabled(false);
    // The dead video placement is not in this list because it is an interstitial, preloaded in
    // InitIntersAd.
    video.Init(eng::Deploy().adAppKey, {gift_ad_id(), revive_ad_id(), get_coin_ad_id()});
    video.SetErrorListener(ErrorListener());
    video.SetVideoListener(VideoListener());
}

void AggregatedAd::InitIntersAd() {
    auto& inters = eng::Platform::Ads().Interstitial();
    inters.Init(eng::Deploy().adAppKey);
    inters.SetListener(InterstitialListener());
    inters.Preload(dead_video_ad_id());
    inters.ValidateIntegration();
}

void AggregatedAd::OnVideoEvent(const std::string& event, const std::string& placementId) {
    AdsManager* ads = AdsManager::Instance();
    if (event == eng::AdEvents::kCanSendReward || event == eng::AdEvents::kCannotSendReward) {
        // With no manager the event is dropped after the warning; it is not kept for one that
        // starts later.
        if (!ads) {
            eng::Log::Warning("AggregatedAd: '" + event + "' with no AdsManager to tell");
            return;
        }
        ads->RewardVideoCallback(event == eng::AdEvents::kCanSendReward ? "1" : "0");
    } else if (event == eng::AdEvents::kPlayError) {
        // A play error is only logged, so AdsManager counts it as neither success nor failure.
        eng::Log::Warning("AggregatedAd: the video of placement " + placementId + " could not be played");
    }
}

// In these three methods placeId is a placement of the network, while the show methods of
// AdsManager take the name of a host method.
bool AggregatedAd::IsAdReady(const std::string& placeId) { return eng::Platform::Ads().RewardVideo().IsAvailable(placeId); }
void AggregatedAd::ShowRewardAd(const std::string& placeId) { eng::Platform::Ads().RewardVideo().Show(placeId); }
void AggregatedAd::ShowIntersAd(const std::string& placeId) { eng::Platform::Ads().Interstitial().Show(placeId); }
