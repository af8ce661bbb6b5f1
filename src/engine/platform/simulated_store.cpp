/*
 * Runs the store's life on a list of timers: initialisation, purchases and the handing over of
 * unfinished purchases are steps queued with After and run by Tick. Initialize matches the
 * configured products with the catalogue, reports to the listener and then starts DeliverWaiting.
 * A purchase goes from InitiatePurchase through the subclass's RunPurchase to Complete, which
 * records it in unfinished_ before Deliver offers it to the listener. It leaves that list only
 * through Forget, after a Complete answer or a ConfirmPendingPurchase. The listener is held as a
 * token and looked up before use, so one destroyed meanwhile is simply not called.
 */
#include "engine/platform/simulated_store.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "engine/core/log.h"

namespace eng {

namespace {
// Maps the tokens of living listeners to their addresses. The constructor adds an entry and the
// destructor removes it, so a lookup never yields a destroyed listener. Being a function's static,
// the map exists before its first use.
std::unordered_map<PurchaseListener::Token, PurchaseListener*>& LivePurchaseListeners() {
    static std::unordered_map<PurchaseListener::Token, PurchaseListener*> s;
    return s;
}
// Tokens start at 1 and are not reused, so 0, the store's initial listener_, finds nobody.
PurchaseListener::Token NextListenerToken() {
    static PurchaseListener::Token last = 0;
    return ++last;
}
} // namespace

PurchaseListener::PurchaseListener() : token_(NextListenerToken()) { LivePurchaseListeners()[token_] = this; }
PurchaseListener::~PurchaseListener() { LivePurchaseListeners().erase(token_); }
PurchaseListener* PurchaseListener::Find(Token token) {
    auto it = LivePurchaseListeners().find(token);
    return it == LivePurchaseListeners().end() ? nullptr : it->second;
}

const Product* ProductCollection::WithId(const std::string& id) const {
    for (auto& p : products_)
        if (p.id == id) return &p;
    return nullptr;
}
Product* ProductCollection::WithId(const std::string& id) {
    for (auto& p : products_)
        if (p.id == id) return &p;
    return nullptr;
}

ProductConfig& ProductConfig::AddProduct(const std::string& id, ProductType type) {
    // The first definition of an identifier wins; a repeat is ignored even if its type differs.
    for (auto& p : products_)
        if (p.id == id) return *this;
    products_.push_back({id, type});
    return *this;
}

void SimulatedStore::After(float seconds, std::function<void()> fn) { timers_.push_back({seconds, std::move(fn)}); }

void SimulatedStore::Tick(float dt) {
    // A timer may add timers: run what is due from a copy.
    std::vector<std::function<void()>> due;
    std::vector<Timed> waiting;
    for (auto& t : timers_) {
        t.left -= dt;
        if (t.left <= 0) due.push_back(std::move(t.fn));
        else waiting.push_back(std::move(t));
    }
    timers_.swap(waiting);
    // By now timers_ holds just what is still waiting, so a timer added here with 0 seconds runs
    // at the next Tick, not in this loop.
    for (auto& fn : due) fn();
}

std::vector<std::string> SimulatedStore::pendingPurchases() const {
    std::vector<std::string> ids;
    for (auto& u : unfinished_) ids.push_back(u.productId);
    return ids;
}

void SimulatedStore::Initialize(PurchaseListener& listener, const ProductConfig& config) {
    // A listener that is gone (a game that was restarted) may be followed by a new one.
    if ((initialising_ || initialised_) && Listener()) {
        Log::Warning("Store: initialise was asked again; ignored");
        return;
    }
    initialised_ = false;
    if (!unfinishedLoaded_) {
        // Loaded once per store: on a later initialisation unfinished_ is already the current
        // list.
        unfinishedLoaded_ = true;
        // With sim-3 and sim-12 in the list, the loop below leaves transactions_ at 12 and the
        // next purchase becomes sim-13.
        unfinished_ = LoadUnfinished();
        // New transactions must not reuse the identifier of one still waiting.
        for (auto& u : unfinished_)
            if (u.transactionId.rfind("sim-", 0) == 0)
                transactions_ = std::max(transactions_, std::atoi(u.transactionId.c_str() + 4));
    }
    initialising_ = true;
    listener_ = listener.token();
    ProductCollection products;
    auto listing = Catalogue();
    for (auto& def : config.products()) {
        Product p;
        p.id = def.id;
        p.type = def.type;
        p.storeSpecificId = def.id;
        for (auto& l : listing)
            if (l.id == def.id) {
                p.storeSpecificId = l.storeSpecificId.empty() ? l.id : l.storeSpecificId;
                p.localizedTitle = l.title;
                p.localizedPriceString = l.price;
                p.availableToPurchase = l.available;
            }
        products.Add(p);
    }
    auto outcome = InitOutcome();
    bool any = std::any_of(products.all().begin(), products.all().end(),
                           [](const Product& p) { return p.availableToPurchase; });
    // A failure chosen by InitOutcome takes precedence over this one.
    if (!outcome && !any) outcome = InitFailureReason::NoProductsAvailable;
    After(InitDelay(), [this, products, outcome, token = listener_] {
        // Returning before initialising_ is cleared matters, as the flag now belongs to the newer
        // initialisation.
        if (token != listener_) return; // a newer listener's initialisation has taken over
        initialising_ = false;
        if (outcome) {
            Log::Info("Store: initialisation failed: " + EnumName(*outcome));
            if (PurchaseListener* l = Listener()) l->OnInitializeFailed(*outcome);
            return;
        }
        products_ = products;
        initialised_ = true;
        PurchaseListener* l = Listener();
        if (!l) return;
        l->OnInitialized(*this, *this);
        // The list is passed by value because Forget erases from unfinished_ while the copy is
        // being walked.
        DeliverWaiting(unfinished_, 0, ++deliveryGeneration_);
        Initialised();
    });
}

void SimulatedStore::DeliverWaiting(std::vector<Unfinished> waiting, size_t from, int generation) {
    if (generation != deliveryGeneration_) return;
    // With 70 waiting, the parts are 0 to 31, 32 to 63 and 64 to 69, spread over three frames.
    size_t to = std::min(waiting.size(), from + kDeliveriesPerFrame);
    batching_ = true;
    forgotInBatch_ = false;
    for (size_t i = from; i < to; ++i)
        if (Listener()) Deliver(waiting[i]);
    batching_ = false;
    if (forgotInBatch_) SaveUnfinished(unfinished_);
    if (to < waiting.size() && Listener())
        After(0, [this, waiting = std::move(waiting), to, generation]() mutable {
            DeliverWaiting(std::move(waiting), to, generation);
        });
}

void SimulatedStore::InitiatePurchase(const std::string& productId) {
    Product* p = products_.WithId(productId);
    Product unknown;
    unknown.id = unknown.storeSpecificId = productId;
    // The product is captured by value, since unknown is gone by the time the timer runs.
    auto failLater = [&](const Product& product, PurchaseFailureReason reason) {
        After(0, [this, product, reason] {
            if (PurchaseListener* l = Listener()) l->OnPurchaseFailed(product, reason);
        });
    };
    if (!initialised_) return failLater(unknown, PurchaseFailureReason::PurchasingUnavailable);
    if (!p || !p->availableToPurchase) return failLater(p ? *p : unknown, PurchaseFailureReason::ProductUnavailable);
    if (purchasing_) return failLater(*p, PurchaseFailureReason::ExistingPurchasePending);
    // Set before RunPurchase, which may call finish at once. Complete clears the flag only from a
    // timer, so a second request in the same frame is still refused.
    purchasing_ = true;
    std::string id = productId;
    RunPurchase(*p, [this, id](std::optional<PurchaseFailureReason> reason) { Complete(id, reason); });
}

void SimulatedStore::Complete(const std::string& productId, std::optional<PurchaseFailureReason> reason) {
    // Answers reach the listener at a frame start, never inside the caller's own call.
    After(0, [this, productId, reason] {
        // Cleared before the listener is told, so it can start another purchase from within its
        // callback.
        purchasing_ = false;
        Product* p = products_.WithId(productId);
        if (!p) return;
        if (reason) {
            Log::Info("Store: purchase of " + productId + " failed: " + EnumName(*reason));
            if (PurchaseListener* l = Listener()) l->OnPurchaseFailed(*p, *reason);
            PurchaseEnded(productId, false);
            return;
        }
        // Paid for: it stays unfinished until a listener completes it, even if nobody hears
        // of it now.
        Unfinished u{productId, "sim-" + std::to_string(++transactions_)};
        unfinished_.push_back(u);
        // Saved before delivery, so a run that ends while the listener is handling the purchase
        // still leaves it on record for a subclass that stores the list.
        SaveUnfinished(unfinished_);
        Log::Info("Store: purchase of " + productId + " completed (" + u.transactionId + ")");
        if (Listener()) Deliver(u);
        PurchaseEnded(productId, true);
    });
}

void SimulatedStore::Deliver(const Unfinished& u) {
    Product* p = products_.WithId(u.productId);
    if (!p) {
        Log::Warning("Store: an unfinished purchase of " + u.productId + " is no longer offered; kept");
        return;
    }
    // Stamped on the stored product so that the event carries it and ConfirmPendingPurchase can
    // later tell two purchases of one product apart.
    p->transactionId = u.transactionId;
    PurchaseListener* l = Listener();
    if (!l) return;
    // Any other answer leaves the entry in unfinished_, to be confirmed later or handed over at
    // the next initialisation.
    if (l->ProcessPurchase(PurchaseEvent{*p}) == PurchaseResult::Complete) Forget(u.transactionId);
}

void SimulatedStore::Forget(const std::string& transactionId) {
    auto it = std::find_if(unfinished_.begin(), unfinished_.end(),
                           [&](const Unfinished& u) { return u.transactionId == transactionId; });
    // Reached when the listener confirms inside ProcessPurchase and then also answers Complete:
    // the second call finds nothing and saves nothing.
    if (it == unfinished_.end()) return;
    unfinished_.erase(it);
    // During DeliverWaiting only the flag is set, and the list is saved once after the whole part.
    if (batching_) forgotInBatch_ = true;
    else SaveUnfinished(unfinished_);
}

// Without a transaction identifier the oldest unfinished purchase of the product is dropped. The
// loop must end with Forget, which erases from the vector being walked.
void SimulatedStore::ConfirmPendingPurchase(const Product& product) {
    // The product carries the transaction it was last handed over with.
    for (auto& u : unfinished_)
        if (u.productId == product.id && (product.transactionId.empty() || u.transactionId == product.transactionId))
            return Forget(u.transactionId);
}

} // namespace eng
