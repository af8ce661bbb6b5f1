#pragma once
// A store for tests: its listing and every outcome are scripted; answers come at the next
// frame start (or after a set delay).
#include <deque>

#include "engine/platform/simulated_store.h"

namespace eng {

class TestStore : public SimulatedStore {
public:
    void SetListing(std::vector<Listing> listing) { listing_ = std::move(listing); }
    void FailInitialization(InitFailureReason reason) { initOutcome_ = reason; }
    void SetInitDelay(float seconds) { initDelay_ = seconds; }
    // Outcomes of the next purchases, in order; success when none is queued.
    void QueuePurchaseOutcome(std::optional<PurchaseFailureReason> reason) { outcomes_.push_back(reason); }
    const std::vector<std::string>& purchasesStarted() const { return started_; }

protected:
    std::vector<Listing> Catalogue() override { return listing_; }
    std::optional<InitFailureReason> InitOutcome() override { return initOutcome_; }
    float InitDelay() override { return initDelay_; }
    void RunPurchase(const Product& product, Finish finish) override {
        started_.push_back(product.id);
        std::optional<PurchaseFailureReason> r;
        if (!outcomes_.empty()) {
            r = outcomes_.front();
            outcomes_.pop_front();
        }
        finish(r);
    }

private:
    std::vector<Listing> listing_;
    std::optional<InitFailureReason> initOutcome_;
    float initDelay_ = 0;
    std::deque<std::optional<PurchaseFailureReason>> outcomes_;
    std::vector<std::string> started_;
};

} // namespace eng
