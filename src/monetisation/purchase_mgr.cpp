/*
 * Carries one shop purchase at a time, remembered in curBuyID, _awaiting and _grantedByHost, and
 * settles it on the first word from the store or the host. OnInit asks the service to start, and
 * OnInitialized fills the two static handles that buying and price reading depend on.
 * ProcessPurchase and GrantHostTransaction both pay through Grant, with the flags keeping one
 * purchase from being paid by both. State is changed before a callback runs, because that callback
 * may call BuyProduct again.
 */
#include "monetisation/purchase_mgr.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/platform/platform.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/value_define.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"

ENG_COMPONENT(PurchaseMgr);

// Both lists hold the packs in the same order. The identifiers are what the store is given and
// what curBuyID is compared with; the prices stay empty until WaitForGetPrice fills them.
PurchaseMgr::PurchaseMgr() {
    productDic = {{PruductName::金币礼包1, "rd_coin"}, {PruductName::金币礼包2, "rd_coin_2"}};
    priceDic = {{PruductName::金币礼包1, ""}, {PruductName::金币礼包2, ""}};
}

void PurchaseMgr::ResetForTesting() {
    m_StoreController = nullptr;
    m_StoreExtensionProvider = nullptr;
    Zeph::SceneSingleton<PurchaseMgr>::ResetForTesting();
}

void PurchaseMgr::OnInit() { InitializePurchasing(); }

void PurchaseMgr::OnDestroyed() {
    // The store may outlive the scene; nothing may reach it through a manager that is gone.
    m_StoreController = nullptr;
    m_StoreExtensionProvider = nullptr;
}

// Both handles are static and are set together, so they must be cleared together when the manager
// goes.
bool PurchaseMgr::IsInitialized() const { return m_StoreController && m_StoreExtensionProvider; }

void PurchaseMgr::InitializePurchasing() {
    if (IsInitialized() || _initRequested) return;
    // Set before the request, so a second call made while the answer is outstanding does not
    // register the packs twice. It is not cleared on failure.
    _initRequested = true;
    eng::ProductConfig builder(eng::Purchasing::StandardModule());
    // Consumable, so the same pack can be bought again and again.
    for (auto& [pack, id] : productDic) builder.AddProduct(id, eng::ProductType::Consumable);
    eng::Purchasing::Initialize(*this, builder);
}

void PurchaseMgr::OnInitialized(eng::StoreController& controller, eng::StoreExtensions& extensions) {
    // An answer that arrives after destruction must not refill the handles OnDestroyed has
    // cleared.
    if (!eng::Object::IsAlive()) return;
    m_StoreController = &controller;
    m_StoreExtensionProvider = &extensions;
    // A store that started is good news: logged as information, so a clean run has no error lines.
    eng::Log::Info(logTag + "IAP Init!!!");
}

void PurchaseMgr::OnInitializeFailed(eng::InitFailureReason reason) {
    // No retry: every later purchase fails at once as not initialised.
    eng::Log::Error(logTag + "OnInitializeFailed InitializationFailureReason:" + eng::EnumName(reason));
    eng::Log::Error(logTag + "内购初始化失败");
    switch (reason) {
    case eng::InitFailureReason::PurchasingUnavailable: eng::Log::Info(logTag + "禁止购买"); break;
    case eng::InitFailureReason::NoProductsAvailable: eng::Log::Info(logTag + "没有商品"); break;
    case eng::InitFailureReason::AppNotKnown: eng::Log::Error(logTag + "一个未知错误，请检查后台配置"); break;
    }
}

void PurchaseMgr::BuyProduct(const std::string& productId, std::function<void()> successAct,
                             std::function<void()> failedAct) {
    // The callbacks are stored before any check, so the early exits below reach the new caller.
    // Those of an earlier purchase are dropped here.
    successCallBack = std::move(successAct);
    failedCallback = std::move(failedAct);
    curBuyID = productId;
    // Cleared ahead of the early exits: after a refused start, a host message finds nothing
    // waiting and grants nothing.
    _awaiting = false;
    _grantedByHost = false;
    if (!IsInitialized()) {
        eng::Log::Info(logTag + "BuyProductID FAIL. Not initialized.");
        CallFailure();
        return;
    }
    const eng::Product* product = m_StoreController->products().WithId(productId);
    if (!product || !product->availableToPurchase) {
        eng::Log::Info(logTag +
                       "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        CallFailure();
        return;
    }
    eng::Log::Info(logTag + "Purchasing product asychronously: '" + product->id + "'");
    // Must precede InitiatePurchase. A store answering from inside that call would otherwise be
    // treated as a restored purchase, and the shop would not hear of its success.
    _awaiting = true;
    m_StoreController->InitiatePurchase(*product);
}

eng::PurchaseResult PurchaseMgr::ProcessPurchase(const eng::PurchaseEvent& e) {
    const eng::Product& product = e.purchasedProduct;
    const std::string& tx = product.transactionId;
    eng::Log::Info(logTag + "ProcessPurchase  id:" + product.id);
    if (!eng::Object::IsAlive()) {
        // The scene is closing: leave the purchase unfinished for the next start.
        eng::Log::Info(logTag + product.id + " arrived as the game closed; left for the next start");
        return eng::PurchaseResult::Pending;
    }
    // The store may hand the same transaction over again; it is completed without coins.
    if (!tx.empty() && !_grantedTransactions.insert(tx).second) {
        eng::Log::Info(logTag + "transaction " + tx + " was granted already; completed without coins");
        return eng::PurchaseResult::Complete;
    }
    // With rd_coin awaited, an arriving rd_coin_2 is not the requested one: its coins are granted
    // as restored, no callback runs, and the wait for rd_coin goes on.
    bool requested = _awaiting && product.id == curBuyID;
    if (requested) _awaiting = false;
    if (requested && _grantedByHost) {
        _grantedByHost = false;
        eng::Log::Info(logTag + product.id + " was granted on the host's word; completed without more coins");
        return eng::PurchaseResult::Complete;
    }
    // Also a purchase nobody here asked for: paid for before a restart, or after another
    // purchase replaced it. It is the player's either way.
    Grant(product.id, requested ? "purchase" : "restored purchase", std::any(this));
    // Runs after Grant, so the shop's callback already sees the new balance.
    if (requested) CallSuccess();
    return eng::PurchaseResult::Complete;
}

void PurchaseMgr::OnPurchaseFailed(const eng::Product& product, eng::PurchaseFailureReason reason) {
    eng::Log::Info(logTag + "OnPurchaseFailed: FAIL. Product: '" + product.storeSpecificId +
                   "', PurchaseFailureReason: " + eng::EnumName(reason));
    if (reason == eng::PurchaseFailureReason::DuplicateTransaction)
        eng::Log::Info(logTag + "恢复购买成功: '" + product.storeSpecificId + "'");
    // Past this point the callbacks may belong to a closed scene, so a late failure is only
    // logged.
    if (!eng::Object::IsAlive()) return;
    if (_awaiting && _grantedByHost && product.id == curBuyID) {
        // The player has the coins already; a failure now would only contradict the toast.
        _awaiting = _grantedByHost = false;
        eng::Log::Warning(logTag + "the store failed " + product.id + " after the host reported it; coins kept");
        return;
    }
    if (product.id == curBuyID) _awaiting = false;
    CallFailure();
}

bool PurchaseMgr::GrantHostTransaction(const std::string& productId, const std::any& sender) {
    // _awaiting stays true after a host grant, so the store's later answer is still recognised as
    // this purchase and closed without coins. A second host report is stopped by _grantedByHost.
    if (!_awaiting || _grantedByHost || productId != curBuyID) return false;
    if (Grant(productId, "host transaction", sender) < 0) return false;
    // Set only after Grant succeeded, and before CallSuccess: if the callback starts another
    // purchase, BuyProduct clears the flag, and setting it afterwards would mark the new purchase
    // as already paid.
    _grantedByHost = true;
    CallSuccess();
    return true;
}

int32_t PurchaseMgr::Grant(const std::string& productId, const std::string& source, const std::any& sender) {
    int32_t coins = ValueDefine::GetPurchaseInf(productId);
    if (coins < 0) {
        eng::Log::Warning(logTag + source + " of unknown product '" + productId + "'; nothing granted");
        return -1;
    }
    // Summed in 64 bits and capped: a balance of 2147483000 plus 1000 would overflow int32_t, so
    // 2147483647 is stored. The message below still carries the full 1000.
    int64_t balance = int64_t(DataSystem::Coin()) + coins;
    DataSystem::SetCoin(int32_t(std::min<int64_t>(balance, std::numeric_limits<int32_t>::max())));
    eng::Log::Info(logTag + source + " of " + productId + ": " + std::to_string(coins) + " coins, balance " +
                   std::to_string(DataSystem::Coin()));
    // Sent after SetCoin, so a receiver that reads the balance finds the new coins included.
    Zeph::Message message(Zeph::MessageName::IAP_Transaction, sender);
    message.Set(Zeph::MessageKey::coin, coins);
    Zeph::MessageCenter::Instance().SendMessage(message);
    return coins;
}

void PurchaseMgr::CallSuccess() {
    // Copied: the callback may start the next purchase, which replaces it.
    if (auto fn = successCallBack) fn();
}

void PurchaseMgr::CallFailure() {
    // Copied for the same reason as in CallSuccess: the callback may start another purchase.
    if (auto fn = failedCallback) fn();
}

void PurchaseMgr::GetPrice() { StartRoutine(WaitForGetPrice()); }

eng::Routine PurchaseMgr::WaitForGetPrice() {
    // The network is checked once, before waiting; a call made offline ends without sending
    // GotProducts.
    if (eng::Platform::Reachability().status() == eng::NetworkStatus::NotReachable) {
        eng::Log::Info(logTag + "no network; prices not read");
        co_return;
    }
    // Real seconds: the shop is open while the game's clocks stand still.
    while (!IsInitialized()) co_await eng::Wait::RealSeconds(1);
    for (auto& [pack, id] : productDic) {
        const eng::Product* product = m_StoreController->products().WithId(id);
        // A pack the store does not list keeps its previous price text, which is empty at first.
        if (!product) continue;
        eng::Log::Info(logTag + "IAPManager: price " + product->localizedPriceString);
        for (auto& entry : priceDic)
            if (entry.first == pack) entry.second = product->localizedPriceString;
    }
    // Sent once after the whole pass, even if a pack was skipped. The sender is empty here,
    // whereas ShopListener names itself when it sends the same message.
    Zeph::MessageCenter::Instance().SendMessage(Zeph::MessageName::GotProducts, std::any{});
}
