/*
 * Runs the coin shop: it shows the balance and the pack prices, and turns a button press into a
 * purchase through PurchaseMgr. Prices come from ShopListener's table at creation or from
 * PurchaseMgr's when GotProducts arrives, and both end in SetProductInf. A purchase raises the
 * loading indicator, which the purchase callbacks or an IAP_HideLoading message take down again.
 * The balance and the success toast follow from messages, not from the purchase callbacks.
 */
#include "screens/iap/iap_ui.h"

#include <string>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/platform_bridge/external_manager.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_tool.h"
#include "flow/player_data/res_manager.h"
#include "flow/player_data/value_define.h"
#include "framework/localization/localization_manager.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"
#include "monetisation/purchase_mgr.h"
#include "monetisation/shop_listener.h"
#include "screens/manager/popup_manager.h"
#include "screens/manager/ui_manager.h"

namespace {

using IAPUIHandler = void (IAPUI::*)(Zeph::Message&);

// The four messages the shop hears, registered when it is created and kept while closed.
const std::pair<const char*, IAPUIHandler> kIAPUIListeners[] = {
    {Zeph::MessageName::GotProducts, &IAPUI::OnGotProducts},
    {Zeph::MessageName::MoneyChanged, &IAPUI::OnMoneyChagned},
    {Zeph::MessageName::IAP_HideLoading, &IAPUI::OnHideLoading},
    {Zeph::MessageName::IAP_Transaction, &IAPUI::OnTransaction},
};

} // namespace

// BaseUI::Awake calls this once, before OnAwake, and only when ScreenControl::IsiPhoneX() holds.
void IAPUI::iPhoneX() {
    if (eng::RectTransform* back = _backButtonRT.get())
        GameTool::MoveAnchorPosition(*back, {0, -ValueDefine::iPhoneXOffsetTop});
}

void IAPUI::OnAwake() {
    auto& center = Zeph::MessageCenter::Instance();
    for (const auto& [name, handler] : kIAPUIListeners) center.AddListener(name, Zeph::MessageEventHandler::Bind(this, handler));
    _listening = true;
    // The products may have arrived before this screen was listening, in which case their message
    // was missed; the prices are then taken from the stored table.
    if (ShopListener* shop = ShopListener::InstanceIfCreated(); shop && shop->GotProducts && shop->ProductsDict())
        SetProductInf(*shop->ProductsDict());
}

void IAPUI::OnDestroy() {
    // Makes a second call, or one without an earlier OnAwake, do nothing.
    if (!_listening) return;
    auto& center = Zeph::MessageCenter::Instance();
    // Walks the same table as OnAwake, so an entry added there is registered and removed without
    // further changes.
    for (const auto& [name, handler] : kIAPUIListeners)
        center.RemoveListener(name, Zeph::MessageEventHandler::Bind(this, handler));
    _listening = false;
}

void IAPUI::OnOpen(const UIArgs&) {
    // OnMoneyChagned updates this text between openings; reading the balance here gives it a value
    // even if no such message has come yet.
    if (_coinText) _coinText->SetText(std::to_string(DataSystem::Coin()));
    // What a purchase would grant right now.
    if (coinText1) coinText1->SetText(std::to_string(ValueDefine::GetPurchaseInf(ValueDefine::PurchaseItems[0])));
    if (coinText2) coinText2->SetText(std::to_string(ValueDefine::GetPurchaseInf(ValueDefine::PurchaseItems[1])));
    if (PurchaseMgr* mgr = PurchaseMgr::Instance()) mgr->GetPrice();
}

void IAPUI::SetLoading(bool shown) {
    if (_loading) _loading->SetActive(shown);
}

bool IAPUI::LoadingShown() const { return _loading && _loading->activeSelf(); }

void IAPUI::OnPurchaseButtonClick(const std::string& name) {
    // Raised before anything else, so each way out has to lower it: the missing-manager branch
    // below and both purchase callbacks do.
    SetLoading(true);
    if (ResManager* res = ResManager::Instance()) res->PlaySFXButtonClick(1);
    ExternalManager::HapticFeedback();
    PurchaseMgr* mgr = PurchaseMgr::Instance();
    if (!mgr) {
        SetLoading(false);
        PopupManager::Create(kFailedToast);
        return;
    }
    // PurchaseMgr grants the coins and sends "IAP_Transaction" (the toast) before calling
    // back; adding them here as well would pay the pack twice.
    eng::Handle<eng::SceneObject> self = sceneObject();
    mgr->BuyProduct(
        name,
        [this, self] {
            // The callback can come after the screen is gone, and the captured this is a bare
            // pointer. The handle to the scene object is therefore tested before any member is
            // touched.
            if (self) SetLoading(false);
        },
        [this, self] {
            // Leaving here skips the toast as well as the indicator when the screen no longer
            // exists.
            if (!self) return;
            SetLoading(false);
            PopupManager::Create(kFailedToast);
        });
}

void IAPUI::OnBackButtonClick() {
    if (UIManager* m = UIManager::Instance()) m->CloseUI(UIType::IAP);
    if (ResManager* res = ResManager::Instance()) res->PlaySFXButtonClick(1);
    ExternalManager::HapticFeedback();
}

void IAPUI::OnGotProducts(Zeph::Message&) {
    // Uses the manager only if it already exists; handling this message does not create one.
    if (PurchaseMgr* mgr = PurchaseMgr::InstanceIfCreated()) SetProductInf(mgr->priceDic);
}

void IAPUI::OnMoneyChagned(Zeph::Message& message) {
    // A message that carries no Coin value falls back to the balance held by DataSystem.
    if (_coinText) _coinText->SetText(std::to_string(message.Get<int32_t>(Zeph::MessageKey::Coin, DataSystem::Coin())));
}

void IAPUI::OnHideLoading(Zeph::Message&) { SetLoading(false); }

void IAPUI::OnTransaction(Zeph::Message& message) {
    // Without a coin value in the message the toast reads 0.
    int32_t coin = message.Get<int32_t>(Zeph::MessageKey::coin, 0);
    PopupManager::Create(Zeph::LocalizationManager::GetLocalizationText("iap_transaction") + " " + std::to_string(coin));
}

// Prices are matched to buttons by position alone; the product in each pair is ignored, so both
// lists must be in the same order. The shorter list sets the limit: 3 prices and 2 buttons fill
// both buttons and drop the third price, while 1 price leaves the second button's text as it was.
void IAPUI::SetProductInf(const std::vector<std::pair<PruductName, std::string>>& prices) {
    for (size_t k = 0; k < prices.size() && k < _purchaseButtons.size(); ++k) _purchaseButtons[k].SetCost(prices[k].second);
}

// Same matching by position for the table keyed by identifier strings; the identifiers are not
// compared with anything.
void IAPUI::SetProductInf(const std::vector<std::pair<std::string, std::string>>& prices) {
    for (size_t k = 0; k < prices.size() && k < _purchaseButtons.size(); ++k) _purchaseButtons[k].SetCost(prices[k].second);
}

ENG_COMPONENT(IAPUI);
