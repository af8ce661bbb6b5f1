/*
 * Stands in for a phone's ad and haptic services with countdowns and overlays. Calls arrive by
 * method name, Tick moves the loads along, and answers are queued with Send rather than given on
 * the spot. Showing an ad uses up its ready flag, and the overlay's closing callback starts the
 * next load.
 */
#include "engine/platform/desktop_host.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

namespace {
constexpr float kPulseSeconds = 0.15f;
}

DesktopHost::DesktopHost(const DeployConfig& config, OverlayStack& overlays, const Reachability* network)
    : config_(config), overlays_(overlays), network_(network) {}

void DesktopHost::CallHost(const std::string& method) {
    if (method == "AdInit") {
        // A repeated AdInit must not restart the countdowns or drop a video that is already
        // loaded.
        if (initialised_) return;
        initialised_ = true;
        LoadVideo();
        interstitialLoad_ = config_.adLoadSeconds;
        // The phone's host says so at once when it cannot load anything.
        if (!Online()) Send(config_.adsReceiver, "AdCached", "0");
    } else if (method == "ShowRewardAd") {
        ShowRewardVideo();
    } else if (method == "ShowIntersAd") {
        ShowInterstitial();
    } else if (method == "hapticFeedback") {
        ++hapticCount_;
        pulse_ = 1;
    } else {
        Log::Warning("Desktop host: no method '" + method + "'");
    }
}

void DesktopHost::LoadVideo() {
    videoReady_ = false;
    videoLoad_ = config_.adLoadSeconds;
}

void DesktopHost::ShowRewardVideo() {
    if (!videoReady_) {
        Log::Info("Desktop host: no reward video is loaded");
        Send(config_.adsReceiver, "RewardVideoCallback", "0");
        return;
    }
    // Cleared before the overlay goes up, so a second ShowRewardAd during the video is answered
    // with 0 and stacks no second one.
    videoReady_ = false;
    Send(config_.adsReceiver, "AdCached", "0");
    auto s = TimedOverlay::Settings::RewardVideo(config_.rewardVideoSeconds, "a reward video would play here");
    s.detailKey = "overlay_video_detail";
    overlays_.Push(s, [this](bool finished) {
        Send(config_.adsReceiver, "RewardVideoCallback", finished ? "1" : "0");
        LoadVideo();
    });
}

void DesktopHost::ShowInterstitial() {
    if (!interstitialReady_) {
        Log::Info("Desktop host: no interstitial is loaded");
        return;
    }
    interstitialReady_ = false;
    auto s = TimedOverlay::Settings::Interstitial(config_.interstitialSeconds, config_.interstitialCloseAfter);
    overlays_.Push(s, [this](bool) { interstitialLoad_ = config_.adLoadSeconds; });
}

void DesktopHost::Tick(float dt) {
    // Ahead of the network check, so the flash fades offline too; a frame of 0.03 s takes 0.2 off
    // the pulse.
    pulse_ = std::max(0.0f, pulse_ - dt / kPulseSeconds);
    if (!Online()) {
        if (videoReady_) {
            LoadVideo();
            Send(config_.adsReceiver, "AdCached", "0");
        }
        interstitialReady_ = false;
        // Armed only when idle; the return below then holds both countdowns still until the
        // network is back.
        if (initialised_ && interstitialLoad_ < 0) interstitialLoad_ = config_.adLoadSeconds;
        return;
    }
    if (videoLoad_ >= 0) {
        videoLoad_ -= dt;
        // With 1.5 s to load and frames of 0.5 s, the third frame gets here; -1 then marks the
        // countdown idle.
        if (videoLoad_ <= 0) {
            videoLoad_ = -1;
            videoReady_ = true;
            Send(config_.adsReceiver, "AdCached", "1");
        }
    }
    if (interstitialLoad_ >= 0) {
        interstitialLoad_ -= dt;
        if (interstitialLoad_ <= 0) {
            interstitialLoad_ = -1;
            interstitialReady_ = true;
        }
    }
}

} // namespace eng
