#pragma once
// The coin shop: the banked coins, the two coin packs with what each grants at today's stage
// and its store price, and a back button. A pack's button starts its purchase behind the
// loading indicator. The coins themselves are granted by PurchaseMgr when the store reports
// the purchase; this screen shows the "IAP_Transaction" that follows, also while closed.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "framework/message/message.h"
#include "monetisation/pruduct_name.h"
#include "screens/iap/purchase_button.h"
#include "screens/manager/base_ui.h"

namespace eng {
class RectTransform;
class SceneObject;
class Text;
} // namespace eng

class IAPUI : public BaseUI {
public:
    // Fixed, not localized: the store's own failure text.
    static constexpr const char* kFailedToast = "Purchase Failed,Try Again Later Plz.";

    UIType GetUIType() const override { return UIType::IAP; }

    void OnPurchaseButtonClick(const std::string& name);
    void OnBackButtonClick();
    void OnGotProducts(Zeph::Message& message);
    void OnMoneyChagned(Zeph::Message& message);
    void OnHideLoading(Zeph::Message& message);
    void OnTransaction(Zeph::Message& message);
    // Pack -> price, in pack order (PurchaseMgr's table).
    void SetProductInf(const std::vector<std::pair<PruductName, std::string>>& prices);
    // Product identifier -> price, in the host's order (ShopListener's table).
    void SetProductInf(const std::vector<std::pair<std::string, std::string>>& prices);
    // Nothing in the game calls this; purchases go through OnPurchaseButtonClick.
    void Purchase(const std::string&) {}

    bool LoadingShown() const;

    void OnDestroy() override;

    template <class R> static void Reflect(R& r) {
        BaseUI::Reflect(r);
        r.Field("_loading", &IAPUI::_loading);
        r.Field("_backButtonRT", &IAPUI::_backButtonRT);
        r.Field("_coinText", &IAPUI::_coinText);
        r.Field("_purchaseButtons", &IAPUI::_purchaseButtons);
        r.Field("coinText1", &IAPUI::coinText1);
        r.Field("coinText2", &IAPUI::coinText2);
        r.Method("OnPurchaseButtonClick", &IAPUI::OnPurchaseButtonClick);
        r.Method("OnBackButtonClick", &IAPUI::OnBackButtonClick);
    }

protected:
    void iPhoneX() override;
    void OnAwake() override;
    void OnOpen(const UIArgs& args) override;

private:
    void SetLoading(bool shown);

    eng::Handle<eng::SceneObject> _loading;
    eng::Handle<eng::RectTransform> _backButtonRT;
    eng::Handle<eng::Text> _coinText;
    std::vector<PurchaseButton> _purchaseButtons;
    eng::Handle<eng::Text> coinText1, coinText2;
    bool _listening = false;
};
