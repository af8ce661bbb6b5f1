#pragma once
// The common part of the desktop and test stores: a catalogue, answers queued with a delay
// and given at a later frame start, at most one purchase in progress, pending purchases.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/purchasing.h"

namespace eng {

class SimulatedStore : public PurchaseModule, public StoreController, public StoreExtensions {
public:
    struct Listing {
        std::string id, storeSpecificId, title, price;
        bool available = true;
    };

    void Initialize(PurchaseListener& listener, const ProductConfig& config) override;
    void Tick(float realSeconds) override;

    const ProductCollection& products() const override { return products_; }
    void InitiatePurchase(const Product& product) override { InitiatePurchase(product.id); }
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const Product& product) override;

    bool initialised() const { return initialised_; }
    const std::vector<std::string>& pendingPurchases() const { return pending_; }

protected:
    // The store's listing; products of the configuration absent from it are not offered.
    virtual std::vector<Listing> Catalogue() = 0;
    // An outcome for the initialisation; none means success.
    virtual std::optional<InitFailureReason> InitOutcome() { return std::nullopt; }
    virtual float InitDelay() { return 0; }
    // Runs the purchase of an available product; calls finish(nullopt) for success or with a
    // reason, now or later.
    using Finish = std::function<void(std::optional<PurchaseFailureReason>)>;
    virtual void RunPurchase(const Product& product, Finish finish) = 0;
    // Queues fn to run at a frame start at least 'seconds' from now (0: the next one).
    void After(float seconds, std::function<void()> fn);

private:
    void Complete(const std::string& productId, std::optional<PurchaseFailureReason> reason);
    struct Timed {
        float left;
        std::function<void()> fn;
    };
    PurchaseListener* listener_ = nullptr;
    ProductCollection products_;
    std::vector<Timed> timers_;
    std::vector<std::string> pending_;
    bool initialising_ = false, initialised_ = false;
    bool purchasing_ = false;
    int transactions_ = 0;
};

} // namespace eng
