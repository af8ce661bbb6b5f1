/*
 * Lights a marker on each power-up row whose price the stored coins cover, and the markers on the
 * buttons leading there when at least one row is lit. UpdateTip works from scratch: it copies
 * coins and prices into the fields, then lets UpdateRow judge each row. It runs at start, on a
 * coin message and after the power-up screen has refreshed its rows, whose limit looks UpdateRow
 * reads.
 */
#include "screens/powerup/tip_on_button.h"

#include "arena/cannon_manager.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "flow/player_data/data_system.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"

namespace {

Zeph::MessageEventHandler TipOnButtonMoneyHandler(TipOnButton* tip) {
    return Zeph::MessageEventHandler::Bind(tip, &TipOnButton::OnMoneyChanged);
}

} // namespace

void TipOnButton::Start() {
    Zeph::MessageCenter::Instance().AddListener(Zeph::MessageName::MoneyChanged, TipOnButtonMoneyHandler(this));
    _listening = true;
    UpdateTip();
}

void TipOnButton::OnDestroy() {
    if (_listening)
        Zeph::MessageCenter::Instance().RemoveListener(Zeph::MessageName::MoneyChanged, TipOnButtonMoneyHandler(this));
    _listening = false;
}

void TipOnButton::OnMoneyChanged(Zeph::Message&) { UpdateTip(); }

void TipOnButton::UpdateRow(eng::SceneObject* marker, int32_t price, const char* maxPath) {
    // A row without a marker cannot raise isEnough either.
    if (!marker) return;
    eng::SceneObject* parent = marker->parent();
    eng::SceneObject* max = parent ? parent->Find(maxPath) : nullptr;
    // Coins equal to the price are enough: 100 coins light a row priced 100, unless its limit
    // object is active. A limit object that is not found counts as below the limit.
    bool lit = money >= price && !(max && max->activeSelf());
    marker->SetActive(lit);
    if (lit) isEnough = true;
}

void TipOnButton::UpdateTip() {
    money = DataSystem::Coin();
    if (CannonManager* cm = CannonManager::Instance()) {
        auto price = [&](CannonPowerUpType t) { return cm->GetPowerUpCost(CannonType::Single, t); };
        powerUp_Price = price(CannonPowerUpType::Level);
        countUp_Price = price(CannonPowerUpType::ShellCount);
        sheildUp_Price = price(CannonPowerUpType::Shield);
        fireRateUp_Price = price(CannonPowerUpType::FireRate);
        itemChance_Price = price(CannonPowerUpType::Item_Chance);
        itemBoom_Price = price(CannonPowerUpType::Item_Boom);
        itemShellRecover_Price = price(CannonPowerUpType::Item_ShellRecover);
    }
    // UpdateRow only ever raises this flag, so it is cleared before the first row and read after
    // the last.
    isEnough = false;
    UpdateRow(tip_PowerUp.get(), powerUp_Price, kLevelMaxPath);
    UpdateRow(tip_CountUp.get(), countUp_Price, kPowerUpMaxPath);
    UpdateRow(tip_SheildUp.get(), sheildUp_Price, kPowerUpMaxPath);
    UpdateRow(tip_FireRateUp.get(), fireRateUp_Price, kPowerUpMaxPath);
    UpdateRow(tip_ItemChance.get(), itemChance_Price, kPowerUpMaxPath);
    UpdateRow(tip_ItemBoom.get(), itemBoom_Price, kPowerUpMaxPath);
    UpdateRow(tip_ItemShellRecover.get(), itemShellRecover_Price, kPowerUpMaxPath);
    if (tip_MainMenu) tip_MainMenu->SetActive(isEnough);
    if (tip_GameComplete) tip_GameComplete->SetActive(isEnough);
}

ENG_COMPONENT(TipOnButton);
