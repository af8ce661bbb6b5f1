#pragma once
// The store on a computer, configured by content/config/store.json: the products with their
// store identifiers, titles and price texts, the delays, and an outcome to try failures by
// hand. A purchase shows a confirmation overlay that completes after the purchase delay (or
// is cancelled with its control). With the network unreachable initialisation fails.
// Like a phone's host it also tells the shop receiver of the deployment configuration: the
// price list once initialised (Products), and HideLoading when a purchase has ended.
// Unfinished purchases are kept in a file of the user's data folder, so a purchase paid for
// just before the game closed is handed over at the next start.
#include <string>

#include "engine/platform/overlay.h"
#include "engine/platform/reachability.h"
#include "engine/platform/simulated_store.h"

namespace eng {

class DesktopStore : public SimulatedStore {
public:
    // unfinishedPath: empty keeps unfinished purchases in memory only.
    DesktopStore(OverlayStack& overlays, const Reachability& network, const std::string& configPath = "config/store",
                 std::string unfinishedPath = {});

protected:
    std::vector<Listing> Catalogue() override { return listing_; }
    std::optional<InitFailureReason> InitOutcome() override;
    float InitDelay() override { return initDelay_; }
    void RunPurchase(const Product& product, Finish finish) override;
    std::vector<Unfinished> LoadUnfinished() override;
    void SaveUnfinished(const std::vector<Unfinished>& purchases) override;
    void Initialised() override;
    void PurchaseEnded(const std::string& productId, bool completed) override;

private:
    OverlayStack& overlays_;
    const Reachability& network_;
    std::string unfinishedPath_;
    std::vector<Listing> listing_;
    float initDelay_ = 0.5f, purchaseDelay_ = 1.5f;
    std::optional<InitFailureReason> initOutcome_;
    std::optional<PurchaseFailureReason> purchaseOutcome_;
};

} // namespace eng
