#pragma once
// The game's side of advertising. Screens ask it for reward videos and interstitials; it
// asks the host activity by method name and receives the host's answers AdCached and
// RewardVideoCallback on its scene object. Readiness is known only from AdCached.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/method_arg.h"
#include "monetisation/i_ad.h"

class AdsManager : public eng::Component, public IAd {
public:
    // Set on the manager's first frame; null before it and after the manager is gone.
    static AdsManager* Instance() { return _instance.get(); }

    void Start() override;
    void OnDestroy() override;

    void Init() override {}
    // Asks the back end; nothing in the game relies on it, readiness comes from AdCached.
    bool IsAdReady(const std::string& placeId = "") override;
    // Sends "OfflineADs"/"Show" and calls the host method named placeId.
    void ShowRewardAd(const std::string& placeId = "") override;
    void ShowRewardAd(const std::string& placeId, std::function<void(bool)> callback);
    void ShowIntersAd(const std::string& placeId = "") override;

    // A reward request; 0 is none.
    using RewardTicket = uint64_t;

    // The reward-video offer of every screen: without a cached video, the "ad_tip" toast and
    // nothing else (0); otherwise the request is made with this reward and its ticket returned.
    RewardTicket OfferRewardVideo(std::function<void(bool)> callback);
    // The screen that asked closed or the run moved on: the request, if it still waits, is
    // dropped, so a late answer grants nothing. Another request's reward is left alone.
    void DropReward(RewardTicket ticket);

    // Host messages.
    void AdCached(const std::string& s);
    // No argument counts as "1".
    void RewardVideoCallback(const std::string& argStr = "1");

    template <class R> static void Reflect(R& r) {
        r.Method("AdCached", &AdsManager::AdCached);
        r.MethodFn("RewardVideoCallback", eng::MethodArg::Kind::String, [](AdsManager& m, const eng::MethodArg& a) {
            m.RewardVideoCallback(a.kind == eng::MethodArg::Kind::None ? "1" : a.AsString());
        });
    }

    // The back end IsAdReady consults; the game shows through the host and never sets it.
    IAd* _AdInstance = nullptr;
    // The reward of the request being shown. It is granted once: a second "1" from the host
    // without a new request grants nothing.
    std::function<void(bool)> _rewardCallback;
    bool isAdCached = false;

    // The ticket of the request being shown; 0 when none waits.
    RewardTicket PendingReward() const { return _rewardCallback ? _rewardTicket : 0; }

private:
    RewardTicket _rewardTicket = 0;
    RewardTicket _lastTicket = 0;
    inline static eng::Handle<AdsManager> _instance;
};
