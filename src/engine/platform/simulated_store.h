#pragma once
// The common part of the desktop and test stores: a catalogue, answers queued with a delay
// and given at a later frame start, at most one purchase in progress, and unfinished
// purchases: paid for but not yet answered Complete (the answer never arrived, or Pending).
// Like a phone's store, it hands unfinished purchases to the next listener that initialises
// (a restarted game) until one completes them.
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

    struct Unfinished {
        std::string productId, transactionId;
    };

    // Unfinished purchases handed over at a frame start after initialisation; the rest wait
    // for the next frames, so thousands of them never hold up one frame.
    static constexpr size_t kDeliveriesPerFrame = 32;

    bool initialised() const { return initialised_; }
    // Product identifiers of the unfinished purchases, oldest first.
    std::vector<std::string> pendingPurchases() const;
    const std::vector<Unfinished>& unfinished() const { return unfinished_; }

protected:
    // Where unfinished purchases are kept between runs; the base keeps them in memory only.
    virtual std::vector<Unfinished> LoadUnfinished() { return {}; }
    virtual void SaveUnfinished(const std::vector<Unfinished>& purchases) {}
    // After the listener heard that initialisation succeeded, and after it heard the
    // outcome of a purchase.
    virtual void Initialised() {}
    virtual void PurchaseEnded(const std::string& productId, bool completed) {}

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
    // Hands one unfinished purchase to the listener; drops it when answered Complete.
    void Deliver(const Unfinished& purchase);
    void Forget(const std::string& transactionId);
    // Hands over up to kDeliveriesPerFrame of the waiting purchases, saving the list once,
    // and queues the next part for the next frame.
    void DeliverWaiting(std::vector<Unfinished> waiting, size_t from, int generation);
    struct Timed {
        float left;
        std::function<void()> fn;
    };
    PurchaseListener* Listener() const { return PurchaseListener::Find(listener_); }
    PurchaseListener::Token listener_ = 0;
    ProductCollection products_;
    std::vector<Timed> timers_;
    std::vector<Unfinished> unfinished_;
    bool unfinishedLoaded_ = false;
    bool batching_ = false, forgotInBatch_ = false;
    int deliveryGeneration_ = 0; // a new initialisation stops the handing over of an older one
    bool initialising_ = false, initialised_ = false;
    bool purchasing_ = false;
    int transactions_ = 0;
};

} // namespace eng
