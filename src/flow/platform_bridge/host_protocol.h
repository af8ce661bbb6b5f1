#pragma once
// What passes between the game and the phone's host activity (docs/HOST_PROTOCOL.md).

// Host methods the game calls by name, with no arguments; nothing waits for an answer.
namespace HostMethod {
inline constexpr const char* AdInit = "AdInit";             // start loading videos and interstitials
inline constexpr const char* ShowRewardAd = "ShowRewardAd"; // answered by RewardVideoCallback
inline constexpr const char* ShowIntersAd = "ShowIntersAd"; // no answer
inline constexpr const char* hapticFeedback = "hapticFeedback"; // one short vibration
} // namespace HostMethod

// Components the host's messages reach (through the scene object that carries them) and the
// methods it calls on them, each with at most one string argument.
namespace HostReceiver {
inline constexpr const char* AdsManager = "AdsManager";
inline constexpr const char* ShopListener = "ShopListener";

// AdsManager: "1" when a reward video is ready, anything else when not.
inline constexpr const char* AdCached = "AdCached";
// AdsManager: "1" when the reward may be granted, anything else when not.
inline constexpr const char* RewardVideoCallback = "RewardVideoCallback";
// ShopListener: product identifiers and price texts, each followed by ",".
inline constexpr const char* Products = "Products";
// ShopListener: the identifier of the product bought.
inline constexpr const char* Transaction = "Transaction";
// ShopListener: no argument.
inline constexpr const char* HideLoading = "HideLoading";

// The argument that means yes for AdCached and RewardVideoCallback.
inline constexpr const char* Yes = "1";
} // namespace HostReceiver
