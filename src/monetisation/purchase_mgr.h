#pragma once
// The game's side of in-app purchases: registers the coin packs with the platform's purchase
// service, starts a purchase for the shop and tells it the outcome, and reads the localized
// prices.
//
// Coins are granted here, once per completed transaction, at the moment the purchase is
// reported (the stage of that moment sets the amount), followed by "IAP_Transaction". That
// covers purchases the shop started, purchases the store hands over again after a restart
// (paid for before the game closed), and the host's Transaction message for the purchase
// being waited for. The shop's success callback grants nothing itself.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/routine.h"
#include "engine/platform/purchasing.h"
#include "framework/singleton/scene_singleton.h"
#include "monetisation/pruduct_name.h"

class PurchaseMgr : public Zeph::SceneSingleton<PurchaseMgr>, public eng::PurchaseListener {
public:
    template <class R> static void Reflect(R&) {}

    inline static const std::string logTag = "IAP: ";

    PurchaseMgr();

    void InitializePurchasing();
    bool IsInitialized() const;
    // failedAct may run before this returns (store not ready, product not offered);
    // successAct always runs later, once the coins have been added.
    void BuyProduct(const std::string& productId, std::function<void()> successAct, std::function<void()> failedAct);
    // Starts a price read; "GotProducts" follows once the prices are in.
    void GetPrice();
    eng::Routine WaitForGetPrice();

    // The host's Transaction for productId: grants it when it is the purchase being waited
    // for and no coins were given for it yet. False: nothing was granted.
    bool GrantHostTransaction(const std::string& productId, const std::any& sender);

    // Purchase service answers.
    void OnInitialized(eng::StoreController& controller, eng::StoreExtensions& extensions) override;
    void OnInitializeFailed(eng::InitFailureReason reason) override;
    eng::PurchaseResult ProcessPurchase(const eng::PurchaseEvent& e) override;
    void OnPurchaseFailed(const eng::Product& product, eng::PurchaseFailureReason reason) override;

    // In pack order.
    std::vector<std::pair<PruductName, std::string>> productDic;
    std::vector<std::pair<PruductName, std::string>> priceDic;
    std::string curBuyID;
    std::function<void()> successCallBack, failedCallback;

    inline static eng::StoreController* m_StoreController = nullptr;
    inline static eng::StoreExtensions* m_StoreExtensionProvider = nullptr;

    // Tests: forget the store handles (a new store is installed for each test).
    static void ResetForTesting();

protected:
    void OnInit() override;
    void OnDestroyed() override;

private:
    // Adds the product's coins at today's stage and sends "IAP_Transaction"; -1 for a
    // product that grants nothing.
    int32_t Grant(const std::string& productId, const std::string& source, const std::any& sender);
    void CallSuccess();
    void CallFailure();

    // The purchase started by BuyProduct has not been answered by the store yet.
    bool _awaiting = false;
    // ...and the host has already reported it, so the store's answer brings no more coins.
    bool _grantedByHost = false;
    std::set<std::string> _grantedTransactions;
    bool _initRequested = false;
};
