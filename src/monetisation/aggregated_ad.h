#pragma once
// An ad back end that drives the ad aggregation network from the game instead of through
// the host activity. Placements and the application key come from the deployment
// configuration. Nothing selects it today: the game shows its ads through the host.
#include <string>

#include "monetisation/i_ad.h"

class AggregatedAd : public IAd {
public:
    // Placement roles in the deployment configuration.
    static constexpr const char* gift_ad_role = "gift";
    static constexpr const char* revive_ad_role = "revive";
    static constexpr const char* dead_video_ad_role = "deadVideo";
    static constexpr const char* get_coin_ad_role = "getCoin";

    static std::string gift_ad_id();
    static std::string revive_ad_id();
    static std::string dead_video_ad_id();
    static std::string get_coin_ad_id();

    void Init() override;
    bool IsAdReady(const std::string& placeId = "") override;
    void ShowRewardAd(const std::string& placeId = "") override;
    void ShowIntersAd(const std::string& placeId = "") override;

    // The video listener: a reward is passed to AdsManager as the host would pass it.
    static void OnVideoEvent(const std::string& event, const std::string& placementId);

private:
    void InitRewardAd();
    void InitIntersAd();
};
