#pragma once
// The advertising aggregation SDK as the game calls it, with a reward-video module and an
// interstitial module. Listeners are called at a frame start on the main thread. The video
// listener hears "AggregationVideoAdCanSendReward", "AggregationVideoAdCannotSendReward" or
// "PlayVideoAdError" with the placement. Keys are never logged.
#include <functional>
#include <string>
#include <vector>

namespace eng {

namespace AdEvents {
inline constexpr const char* kCanSendReward = "AggregationVideoAdCanSendReward";
inline constexpr const char* kCannotSendReward = "AggregationVideoAdCannotSendReward";
inline constexpr const char* kPlayError = "PlayVideoAdError";
} // namespace AdEvents

class RewardVideoAds {
public:
    using ErrorListener = std::function<void(const std::string& message)>;
    using VideoListener = std::function<void(const std::string& event, const std::string& placementId)>;
    virtual ~RewardVideoAds() = default;
    virtual void SetLogEnabled(bool enabled) = 0;
    virtual void Init(const std::string& appKey, const std::vector<std::string>& placementIds) = 0;
    virtual void SetErrorListener(ErrorListener listener) = 0;
    virtual void SetVideoListener(VideoListener listener) = 0;
    virtual bool IsAvailable(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;
};

class InterstitialAds {
public:
    using Listener = std::function<void(const std::string& event, const std::string& detail)>;
    virtual ~InterstitialAds() = default;
    virtual void Init(const std::string& appKey) = 0;
    virtual void SetListener(Listener listener) = 0;
    virtual void Preload(const std::string& placementId) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void Show(const std::string& placementId) = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual RewardVideoAds& RewardVideo() = 0;
    virtual InterstitialAds& Interstitial() = 0;
    virtual void Tick(float realSeconds) {}
};

} // namespace eng
