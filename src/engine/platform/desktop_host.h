#pragma once
// The host on a computer: simulates what the phone's host does. "AdInit" loads a reward video
// and an interstitial (a setting, 1.5 s of real time by default), then sends AdCached("1");
// "ShowRewardAd" sends AdCached("0"), shows a simulated video with a countdown and a Skip
// control, answers RewardVideoCallback("1") when it ran out or ("0") when skipped, then loads
// the next one. Without a network nothing loads: AdInit answers AdCached("0"), a loaded video
// is dropped with AdCached("0"), and loading resumes when the network is back;
// "ShowIntersAd" shows an interstitial that can be closed after 2 s and answers nothing;
// "hapticFeedback" flashes the screen edge and is counted. Receivers come from the
// deployment configuration.
#include <string>

#include "engine/platform/deploy_config.h"
#include "engine/platform/host.h"
#include "engine/platform/overlay.h"
#include "engine/platform/reachability.h"

namespace eng {

class DesktopHost : public Host {
public:
    // network: null means always reachable.
    DesktopHost(const DeployConfig& config, OverlayStack& overlays, const Reachability* network = nullptr);

    void CallHost(const std::string& method) override;
    void Tick(float realSeconds) override;

    bool videoReady() const { return videoReady_; }
    int hapticCount() const { return hapticCount_; }
    // 1 right after a pulse, falling to 0 (the edge flash's strength).
    float hapticPulse() const { return pulse_; }

private:
    void LoadVideo();
    void ShowRewardVideo();
    void ShowInterstitial();
    bool Online() const { return !network_ || network_->reachable(); }

    DeployConfig config_;
    OverlayStack& overlays_;
    const Reachability* network_;
    bool initialised_ = false;
    bool videoReady_ = false;
    bool interstitialReady_ = false;
    float videoLoad_ = -1;        // seconds left until a video is ready; < 0: not loading
    float interstitialLoad_ = -1;
    int hapticCount_ = 0;
    float pulse_ = 0;
};

} // namespace eng
