#pragma once
// The ad network on a computer and in tests. Placements named at Init (and interstitials at
// Preload) become available after a load time; showing one plays a simulated video overlay
// (desktop) or waits for the test to finish it, then the placement loads again. With the
// network unreachable nothing loads. Listener calls are queued to the next frame start.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/ad_network.h"
#include "engine/platform/overlay.h"
#include "engine/platform/reachability.h"

namespace eng {

class SimulatedAdNetwork : public AdNetwork {
public:
    struct Settings {
        float loadSeconds = 1.5f;
        float videoSeconds = 5;
        float interstitialSeconds = 15;
        float interstitialCloseAfter = 2;
    };
    // overlays: null for tests, which end showings with FinishVideo / CloseInterstitial.
    SimulatedAdNetwork(Settings settings, const Reachability& network, OverlayStack* overlays);

    RewardVideoAds& RewardVideo() override { return video_; }
    InterstitialAds& Interstitial() override { return interstitial_; }
    void Tick(float realSeconds) override;

    // Tests: end the video being shown (true: watched to the end) or the interstitial.
    void FinishVideo(bool watched);
    void CloseInterstitial();
    bool videoShowing() const { return !showingVideo_.empty(); }
    bool interstitialShowing() const { return !showingInterstitial_.empty(); }
    // What was asked, without keys.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    struct Slot {
        float loadLeft = -1; // < 0: not loading
        bool ready = false;
    };
    class Video : public RewardVideoAds {
    public:
        explicit Video(SimulatedAdNetwork& n) : n_(n) {}
        void SetLogEnabled(bool enabled) override;
        void Init(const std::string& appKey, const std::vector<std::string>& placementIds) override;
        void SetErrorListener(ErrorListener l) override { n_.errorListener_ = std::move(l); }
        void SetVideoListener(VideoListener l) override { n_.videoListener_ = std::move(l); }
        bool IsAvailable(const std::string& placementId) const override;
        void Show(const std::string& placementId) override;

    private:
        SimulatedAdNetwork& n_;
    };
    class Inter : public InterstitialAds {
    public:
        explicit Inter(SimulatedAdNetwork& n) : n_(n) {}
        void Init(const std::string& appKey) override;
        void SetListener(Listener l) override { n_.interstitialListener_ = std::move(l); }
        void Preload(const std::string& placementId) override;
        void ValidateIntegration() override;
        void Show(const std::string& placementId) override;

    private:
        SimulatedAdNetwork& n_;
    };

    void Call(const std::string& line);
    void Later(std::function<void()> fn) { queued_.push_back(std::move(fn)); }
    void Load(Slot& slot) {
        slot.ready = false;
        slot.loadLeft = settings_.loadSeconds;
    }
    void VideoEnded(bool watched);
    void InterstitialClosed();

    Settings settings_;
    const Reachability& network_;
    OverlayStack* overlays_;
    Video video_{*this};
    Inter interstitial_{*this};
    bool logEnabled_ = true;
    bool videoInit_ = false, interstitialInit_ = false;
    std::map<std::string, Slot> videos_, interstitials_;
    RewardVideoAds::ErrorListener errorListener_;
    RewardVideoAds::VideoListener videoListener_;
    InterstitialAds::Listener interstitialListener_;
    std::vector<std::function<void()>> queued_;
    std::string showingVideo_, showingInterstitial_;
    std::vector<std::string> calls_;
};

} // namespace eng
