/*
 * Simulates loading, showing and reporting of reward videos and interstitials. Video and Inter are
 * thin faces over one SimulatedAdNetwork, which holds the slots, the listeners and the name of the
 * ad being shown. Load starts a countdown that Tick runs down until the slot is ready; Show uses
 * that readiness up, and the end of the showing comes from the overlay's callback or, without
 * overlays, from FinishVideo or CloseInterstitial. Results pass through Later, so listeners hear
 * them from Tick and not inside the call that caused them.
 */
#include "engine/platform/simulated_ad_network.h"

#include "engine/core/log.h"

namespace eng {

SimulatedAdNetwork::SimulatedAdNetwork(Settings settings, const Reachability& network, OverlayStack* overlays)
    : settings_(settings), network_(network), overlays_(overlays) {}

void SimulatedAdNetwork::Call(const std::string& line) {
    calls_.push_back(line);
    if (logEnabled_) Log::Info("Ad network: " + line);
}

void SimulatedAdNetwork::Tick(float dt) {
    // The queue is emptied before it runs, so a listener that calls Show again adds to a fresh
    // list, which waits for the next Tick.
    auto due = std::move(queued_);
    queued_.clear();
    for (auto& fn : due) fn();
    // Countdowns pause here rather than restart: a slot with 0.5 seconds left still has 0.5 when
    // the network returns. Queued listener calls above run regardless.
    if (!network_.reachable()) return; // nothing loads without a network
    for (auto* slots : {&videos_, &interstitials_})
        for (auto& [id, s] : *slots)
            if (s.loadLeft >= 0) {
                // With loadSeconds at 1.5 and dt at 0.5, the slot becomes ready on the third Tick;
                // -1 then takes it out of the countdown.
                s.loadLeft -= dt;
                if (s.loadLeft <= 0) {
                    s.loadLeft = -1;
                    s.ready = true;
                }
            }
}

void SimulatedAdNetwork::Video::SetLogEnabled(bool enabled) { n_.logEnabled_ = enabled; }

void SimulatedAdNetwork::Video::Init(const std::string& appKey, const std::vector<std::string>& placementIds) {
    n_.Call("reward video init with " + std::to_string(placementIds.size()) + " placements" +
            (appKey.empty() ? " and no application key" : ""));
    n_.videoInit_ = true;
    // Load also clears ready, so a second Init makes the placements it names load afresh.
    for (auto& id : placementIds) n_.Load(n_.videos_[id]);
}

bool SimulatedAdNetwork::Video::IsAvailable(const std::string& placementId) const {
    auto it = n_.videos_.find(placementId);
    // A video being shown makes every placement unavailable, not just its own.
    return n_.videoInit_ && n_.showingVideo_.empty() && it != n_.videos_.end() && it->second.ready;
}

void SimulatedAdNetwork::Video::Show(const std::string& placementId) {
    n_.Call("reward video show " + placementId);
    if (!IsAvailable(placementId)) {
        std::string why = !n_.videoInit_ ? "not initialised" : "no video loaded for " + placementId;
        n_.Later([this, placementId, why] {
            if (n_.errorListener_) n_.errorListener_(why);
            if (n_.videoListener_) n_.videoListener_(AdEvents::kPlayError, placementId);
        });
        return;
    }
    // Readiness is used up and the showing recorded before the overlay is pushed, because
    // VideoEnded relies on showingVideo_ to know which placement ended.
    n_.videos_[placementId].ready = false;
    n_.showingVideo_ = placementId;
    if (n_.overlays_) {
        auto s = TimedOverlay::Settings::RewardVideo(n_.settings_.videoSeconds, "ad network placement " + placementId);
        s.detailKey = "overlay_placement";
        s.detailArg = placementId;
        n_.overlays_->Push(s, [this](bool finished) { n_.VideoEnded(finished); });
    }
}

void SimulatedAdNetwork::VideoEnded(bool watched) {
    std::string id = showingVideo_;
    showingVideo_.clear();
    // The next load starts at once, before the listener has heard how this showing ended.
    Load(videos_[id]);
    Later([this, id, watched] {
        if (videoListener_) videoListener_(watched ? AdEvents::kCanSendReward : AdEvents::kCannotSendReward, id);
    });
}

void SimulatedAdNetwork::FinishVideo(bool watched) {
    // With overlays present this does nothing, as the overlay's own callback ends the showing.
    if (!showingVideo_.empty() && !overlays_) VideoEnded(watched);
}

void SimulatedAdNetwork::Inter::Init(const std::string& appKey) {
    n_.Call(std::string("interstitial init") + (appKey.empty() ? " with no application key" : ""));
    n_.interstitialInit_ = true;
}

void SimulatedAdNetwork::Inter::Preload(const std::string& placementId) {
    n_.Call("interstitial preload " + placementId);
    if (!n_.interstitialInit_) {
        n_.Later([this, placementId] {
            if (n_.interstitialListener_) n_.interstitialListener_("InterstitialLoadFailed", placementId);
        });
        return;
    }
    Slot& s = n_.interstitials_[placementId];
    // A slot that is ready or already loading is left alone, so repeated calls do not restart its
    // countdown.
    if (!s.ready && s.loadLeft < 0) n_.Load(s);
}

void SimulatedAdNetwork::Inter::ValidateIntegration() { n_.Call("interstitial integration is valid"); }

void SimulatedAdNetwork::Inter::Show(const std::string& placementId) {
    n_.Call("interstitial show " + placementId);
    auto it = n_.interstitials_.find(placementId);
    if (it == n_.interstitials_.end() || !it->second.ready || !n_.showingInterstitial_.empty()) {
        n_.Later([this, placementId] {
            if (n_.interstitialListener_) n_.interstitialListener_("InterstitialShowFailed", placementId);
        });
        return;
    }
    it->second.ready = false;
    n_.showingInterstitial_ = placementId;
    // Queued before the overlay is pushed, so InterstitialShown precedes InterstitialClosed
    // however soon the overlay ends.
    n_.Later([this, placementId] {
        if (n_.interstitialListener_) n_.interstitialListener_("InterstitialShown", placementId);
    });
    if (n_.overlays_) {
        auto s = TimedOverlay::Settings::Interstitial(n_.settings_.interstitialSeconds,
                                                      n_.settings_.interstitialCloseAfter,
                                                      "ad network placement " + placementId);
        s.detailKey = "overlay_placement";
        s.detailArg = placementId;
        n_.overlays_->Push(s, [this](bool) { n_.InterstitialClosed(); });
    }
}

// Unlike VideoEnded, this starts no new load: the slot stays empty until Preload is called for it
// again.
void SimulatedAdNetwork::InterstitialClosed() {
    std::string id = showingInterstitial_;
    showingInterstitial_.clear();
    Later([this, id] {
        if (interstitialListener_) interstitialListener_("InterstitialClosed", id);
    });
}

void SimulatedAdNetwork::CloseInterstitial() {
    if (!showingInterstitial_.empty() && !overlays_) InterstitialClosed();
}

} // namespace eng
