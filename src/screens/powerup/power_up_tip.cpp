#include "screens/powerup/power_up_tip.h"

#include "arena/cannon_power_up_type.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "flow/player_data/game_tool.h"
#include "framework/message/message_center.h"
#include "framework/message/message_names.h"

namespace {

Zeph::MessageEventHandler PowerUpTipHandler(PowerUpTip* tip) {
    return Zeph::MessageEventHandler::Bind(tip, &PowerUpTip::OnChanged);
}

} // namespace

bool PowerUpTip::AnyAffordable() {
    for (int i = 0; i < 7; ++i) {
        auto type = CannonPowerUpType(i);
        if (!GameTool::IsMax(CannonType::Single, type) && GameTool::IsEnoughCoinPowerUp(CannonType::Single, type))
            return true;
    }
    return false;
}

void PowerUpTip::Start() {
    auto& center = Zeph::MessageCenter::Instance();
    // A purchase moves the coins first and the level after: both are heard so the marker
    // ends on the state after the purchase.
    center.AddListener(Zeph::MessageName::MoneyChanged, PowerUpTipHandler(this));
    center.AddListener(Zeph::MessageName::CannonUpgrade, PowerUpTipHandler(this));
    _listening = true;
    UpdateTip();
}

// The stage-complete panel is hidden between stages: it shows the coins of the moment.
void PowerUpTip::OnEnable() { UpdateTip(); }

void PowerUpTip::OnDestroy() {
    if (!_listening) return;
    auto& center = Zeph::MessageCenter::Instance();
    center.RemoveListener(Zeph::MessageName::MoneyChanged, PowerUpTipHandler(this));
    center.RemoveListener(Zeph::MessageName::CannonUpgrade, PowerUpTipHandler(this));
    _listening = false;
}

void PowerUpTip::OnChanged(Zeph::Message&) { UpdateTip(); }

void PowerUpTip::SetMarker(eng::SceneObject* marker) {
    _marker = marker;
    UpdateTip();
}

void PowerUpTip::UpdateTip() {
    if (_marker) _marker->SetActive(AnyAffordable());
}

ENG_COMPONENT(PowerUpTip);
