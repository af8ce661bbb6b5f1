/*
 * Passes ad requests to the host and holds at most one reward until the host answers.
 * OfferRewardVideo checks the flag set by AdCached, stores the callback under a new ticket and
 * calls the host; RewardVideoCallback then takes the callback out and runs it on a yes, unless
 * DropReward has cleared it first. Analytics events mark the showing and its result.
 */
#include "monetisation/ads_manager.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/platform/platform.h"
#include "flow/platform_bridge/android_ad_system.h"
#include "flow/platform_bridge/host_protocol.h"
#include "framework/localization/localization_manager.h"
#include "framework/wiring/toasts.h"

ENG_COMPONENT(AdsManager);

namespace {
constexpr const char* kEvent = "OfflineADs";
}

void AdsManager::Start() {
    if (AdsManager* other = _instance.get(); other && other != this)
        eng::Log::Warning("AdsManager: a second manager took over from '" + other->sceneObject()->name() + "'");
    _instance = this;
    AndroidAdSystem::Instance().CallHost(HostMethod::AdInit);
}

void AdsManager::OnDestroy() {
    // A manager already replaced by a newer one leaves the newer one registered.
    if (_instance.get() == this || !_instance.get()) _instance = nullptr;
}

bool AdsManager::IsAdReady(const std::string& placeId) {
    if (!_AdInstance) {
        eng::Log::Warning("AdsManager.IsAdReady: no ad back end is set; readiness comes from AdCached");
        return false;
    }
    return _AdInstance->IsAdReady(placeId);
}

void AdsManager::ShowRewardAd(const std::string& placeId) {
    eng::Platform::Analytics().Event(kEvent, "Show");
    AndroidAdSystem::Instance().CallHost(placeId);
}

void AdsManager::ShowRewardAd(const std::string& placeId, std::function<void(bool)> callback) {
    // Stored before the host is called, so an answer during the call finds it. A reward still
    // waiting is replaced without being run, and its ticket goes stale: after tickets 1 and 2,
    // DropReward(1) does nothing.
    _rewardCallback = std::move(callback);
    _rewardTicket = ++_lastTicket;
    ShowRewardAd(placeId);
}

void AdsManager::ShowIntersAd(const std::string& placeId) {
    eng::Platform::Analytics().Event(kEvent, "Show");
    AndroidAdSystem::Instance().CallHost(placeId);
}

AdsManager::RewardTicket AdsManager::OfferRewardVideo(std::function<void(bool)> callback) {
    if (!isAdCached) {
        Zeph::Toasts::Show(Zeph::LocalizationManager::GetLocalizationText("ad_tip"), false);
        return 0;
    }
    ShowRewardAd(HostMethod::ShowRewardAd, std::move(callback));
    return _rewardTicket;
}

void AdsManager::DropReward(RewardTicket ticket) {
    if (ticket == 0 || ticket != PendingReward()) return;
    _rewardCallback = nullptr;
    _rewardTicket = 0;
    eng::Log::Info("AdsManager: the screen that asked for a reward video has moved on; its request is dropped");
}

void AdsManager::AdCached(const std::string& s) { isAdCached = s == HostReceiver::Yes; }

void AdsManager::RewardVideoCallback(const std::string& argStr) {
    // Either answer ends the request: a skipped video's reward must not wait for a later "1".
    // Taken out before the call: the reward may itself ask for the next video.
    auto reward = std::move(_rewardCallback);
    _rewardCallback = nullptr;
    _rewardTicket = 0;
    // The reward is discarded without being called, so a skipped video never reaches the caller as
    // false.
    if (argStr != HostReceiver::Yes) {
        eng::Platform::Analytics().Event(kEvent, "Failure");
        return;
    }
    // Cleared before the reward runs, so an offer made inside it needs a new yes from AdCached.
    isAdCached = false;
    if (!reward) {
        eng::Log::Info("AdsManager: a reward video ended with no reward waiting; nothing granted");
        return;
    }
    reward(true);
    eng::Platform::Analytics().Event(kEvent, "Success");
}
