#pragma once
// The in-app purchase service as the game uses it: obtain the standard module, build a
// product configuration of consumable products over it, initialise with a listener (answered
// later, once, by OnInitialized or OnInitializeFailed), look products up by identifier, and
// initiate purchases (answered later by ProcessPurchase or OnPurchaseFailed). Every answer
// arrives at the start of a later frame, on the main thread. A listener that is destroyed
// before its answer simply hears nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/enum_traits.h"

namespace eng {

enum class ProductType { Consumable, NonConsumable, Subscription };
enum class InitFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
enum class PurchaseResult { Complete, Pending };

struct Product {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
    std::string localizedTitle;
    std::string localizedPriceString;
    bool availableToPurchase = false;
    std::string transactionId; // of the latest purchase
};

class ProductCollection {
public:
    // Null when absent.
    const Product* WithId(const std::string& id) const;
    Product* WithId(const std::string& id);
    const std::vector<Product>& all() const { return products_; }
    void Add(Product p) { products_.push_back(std::move(p)); }

private:
    std::vector<Product> products_;
};

class StoreController {
public:
    virtual ~StoreController() = default;
    virtual const ProductCollection& products() const = 0;
    virtual void InitiatePurchase(const Product& product) = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Completes a purchase the listener answered with Pending.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// Store-specific extras; the simulated stores have none.
class StoreExtensions {
public:
    virtual ~StoreExtensions() = default;
};

struct PurchaseEvent {
    const Product& purchasedProduct;
};

class PurchaseListener {
public:
    PurchaseListener();
    virtual ~PurchaseListener();
    PurchaseListener(const PurchaseListener&) = delete;
    PurchaseListener& operator=(const PurchaseListener&) = delete;

    virtual void OnInitialized(StoreController& controller, StoreExtensions& extensions) = 0;
    virtual void OnInitializeFailed(InitFailureReason reason) = 0;
    virtual PurchaseResult ProcessPurchase(const PurchaseEvent& e) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;

    // Stores know a listener by its token, never by its address: a new listener may be
    // built where a destroyed one stood, and must not inherit its answers.
    using Token = uint64_t;
    Token token() const { return token_; }
    // The live listener with this token; null once it is destroyed (or for 0).
    static PurchaseListener* Find(Token token);

private:
    Token token_;
};

class PurchaseModule;

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

class ProductConfig {
public:
    explicit ProductConfig(PurchaseModule& module) : module_(&module) {}
    ProductConfig& AddProduct(const std::string& id, ProductType type);
    const std::vector<ProductDefinition>& products() const { return products_; }
    PurchaseModule& module() const { return *module_; }

private:
    PurchaseModule* module_;
    std::vector<ProductDefinition> products_;
};

// A store back end (desktop simulation or test script).
class PurchaseModule {
public:
    virtual ~PurchaseModule() = default;
    virtual void Initialize(PurchaseListener& listener, const ProductConfig& config) = 0;
    virtual void Tick(float realSeconds) {}
};

namespace Purchasing {
// The standard module: the store the platform set up.
PurchaseModule& StandardModule();
inline void Initialize(PurchaseListener& listener, const ProductConfig& config) {
    config.module().Initialize(listener, config);
}
} // namespace Purchasing

} // namespace eng

ENG_REFLECT_ENUM(eng::ProductType, {"Consumable", 0}, {"NonConsumable", 1}, {"Subscription", 2});
ENG_REFLECT_ENUM(eng::InitFailureReason, {"PurchasingUnavailable", 0}, {"NoProductsAvailable", 1},
                 {"AppNotKnown", 2});
ENG_REFLECT_ENUM(eng::PurchaseFailureReason, {"PurchasingUnavailable", 0}, {"ExistingPurchasePending", 1},
                 {"ProductUnavailable", 2}, {"SignatureInvalid", 3}, {"UserCancelled", 4},
                 {"PaymentDeclined", 5}, {"DuplicateTransaction", 6}, {"Unknown", 7});
