#pragma once
// Markers for power-ups the banked coins can buy: one on each power-up row that is affordable
// and not at its limit, and one on each button leading to the power-up screen while any row
// is lit. Every marker is optional.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "framework/message/message.h"

namespace eng {
class SceneObject;
}

class TipOnButton : public eng::Component {
public:
    // Next to each row marker, under the marker's parent.
    static constexpr const char* kLevelMaxPath = "Upgrade/Max";
    static constexpr const char* kPowerUpMaxPath = "PowerUP/Max";

    void UpdateTip();
    void OnMoneyChanged(Zeph::Message& message);

    void Start() override;
    void OnDestroy() override;

    eng::Handle<eng::SceneObject> tip_PowerUp, tip_CountUp, tip_SheildUp, tip_FireRateUp, tip_ItemChance, tip_ItemBoom,
        tip_ItemShellRecover;
    eng::Handle<eng::SceneObject> tip_MainMenu, tip_GameComplete;
    int32_t money = 0;
    int32_t powerUp_Price = 0, countUp_Price = 0, sheildUp_Price = 0, fireRateUp_Price = 0, itemChance_Price = 0,
            itemBoom_Price = 0, itemShellRecover_Price = 0;
    bool isEnough = false;

    template <class R> static void Reflect(R& r) {
        r.Field("tip_PowerUp", &TipOnButton::tip_PowerUp);
        r.Field("tip_CountUp", &TipOnButton::tip_CountUp);
        r.Field("tip_SheildUp", &TipOnButton::tip_SheildUp);
        r.Field("tip_FireRateUp", &TipOnButton::tip_FireRateUp);
        r.Field("tip_ItemChance", &TipOnButton::tip_ItemChance);
        r.Field("tip_ItemBoom", &TipOnButton::tip_ItemBoom);
        r.Field("tip_ItemShellRecover", &TipOnButton::tip_ItemShellRecover);
        r.Field("tip_MainMenu", &TipOnButton::tip_MainMenu);
        r.Field("tip_GameComplete", &TipOnButton::tip_GameComplete);
    }

private:
    void UpdateRow(eng::SceneObject* marker, int32_t price, const char* maxPath);

    bool _listening = false;
};
