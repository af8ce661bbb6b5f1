#pragma once
// The store on a computer, configured by content/config/store.json: the products with their
// store identifiers, titles and price texts, the delays, and an outcome to try failures by
// hand. A purchase shows a confirmation overlay that completes after the purchase delay (or
// is cancelled with its control). With the network unreachable initialisation fails.
#include <string>

#include "engine/platform/overlay.h"
#include "engine/platform/reachability.h"
#include "engine/platform/simulated_store.h"

namespace eng {

class DesktopStore : public SimulatedStore {
public:
    DesktopStore(OverlayStack& overlays, const Reachability& network, const std::string& configPath = "config/store");

protected:
    std::vector<Listing> Catalogue() override { return listing_; }
    std::optional<InitFailureReason> InitOutcome() override;
    float InitDelay() override { return initDelay_; }
    void RunPurchase(const Product& product, Finish finish) override;

private:
    OverlayStack& overlays_;
    const Reachability& network_;
    std::vector<Listing> listing_;
    float initDelay_ = 0.5f, purchaseDelay_ = 1.5f;
    std::optional<InitFailureReason> initOutcome_;
    std::optional<PurchaseFailureReason> purchaseOutcome_;
};

} // namespace eng
