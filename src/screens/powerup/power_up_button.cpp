#include "screens/powerup/power_up_button.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "arena/cannon_manager.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_hooks.h"
#include "engine/ui/text.h"
#include "flow/platform_bridge/external_manager.h"
#include "flow/player_data/data_system.h"
#include "flow/player_data/game_tool.h"
#include "flow/player_data/res_manager.h"
#include "framework/localization/localization_manager.h"
#include "screens/powerup/power_up_ui.h"

eng::PointerHooks* PowerUpButton::buyControl() const { return _button.get(); }
eng::Text* PowerUpButton::costText() const { return _costText.get(); }

PowerUpUI* PowerUpButton::Screen() const { return sceneObject()->GetComponentInParent<PowerUpUI>(true); }

namespace {
// A price the coins do not reach: the control goes slate grey, so it does not look
// pressable while its white price stays readable (7.9 : 1).
constexpr eng::Color kUnaffordableBuyColor{0x4A / 255.0f, 0x50 / 255.0f, 0x68 / 255.0f, 1.0f};
} // namespace

void PowerUpButton::TintBuyControl(bool affordable) {
    eng::Image* image = _button ? _button->sceneObject()->GetComponent<eng::Image>() : nullptr;
    if (!image) return;
    if (!_buyColorTaken) {
        _buyColor = image->color();
        _buyColorTaken = true;
    }
    image->SetColor(affordable ? _buyColor : kUnaffordableBuyColor);
}

void PowerUpButton::Start() {
    Refresh();
    if (_button) _button->AddClick([this] { OnButtonClick(); });
}

void PowerUpButton::Refresh() {
    PowerUpUI* screen = Screen();
    CannonType kind = screen ? screen->CurCannonType() : CannonType::Single;
    if (_levelText)
        _levelText->SetText(Zeph::LocalizationManager::GetLocalizationText("powerup_ui_lv") +
                            std::to_string(CannonManager::GetCannonLevel(kind, _type)));
    if (GameTool::IsMax(kind, _type)) {
        if (_max) _max->SetActive(true);
        if (_noMax) _noMax->SetActive(false);
        if (_button) _button->SetEnabled(false);
        TintBuyControl(true); // the limit look covers it
        return;
    }
    if (_max) _max->SetActive(false);
    if (_noMax) _noMax->SetActive(true);
    int32_t cost = 0;
    if (CannonManager* cm = CannonManager::Instance()) cost = cm->GetPowerUpCost(kind, _type);
    if (_costText) _costText->SetText(std::to_string(cost));
    bool affordable = GameTool::IsEnoughCoinPowerUp(kind, _type);
    if (_button) _button->SetEnabled(affordable);
    TintBuyControl(affordable);
    if (eng::Image* icon = _icon.get()) {
        if (affordable) {
            icon->SetColor(eng::Color::White());
        } else {
            eng::Color c = icon->color();
            c.a = 0.5f;
            icon->SetColor(c);
        }
    }
}

void PowerUpButton::OnButtonClick() {
    // No second purchase while the animation runs: Refresh enables the row again.
    if (_button) _button->SetEnabled(false);
    if (_powerUpAnim) {
        // From its first frame even when the last purchase's animation is still showing.
        _powerUpAnim->SetActive(false);
        _powerUpAnim->SetActive(true);
    } else {
        OnPowerUpFrame();
    }
    ExternalManager::HapticFeedback();
    if (ResManager* res = ResManager::Instance()) res->PlaySFXButtonClick(1);
}

void PowerUpButton::OnPowerUpFrame() {
    CannonManager* cm = CannonManager::Instance();
    PowerUpUI* screen = Screen();
    // The coins may have dropped (or the level been raised) between the press and this frame:
    // never take the balance below zero or buy past the limit.
    if (!cm || GameTool::IsMax(CannonType::Single, _type) || !GameTool::IsEnoughCoinPowerUp(CannonType::Single, _type)) {
        if (screen) screen->Refresh(); else Refresh();
        return;
    }
    int32_t price = cm->GetPowerUpCost(CannonType::Single, _type);
    // Stored and broadcast before the level moves, so the coin text and markers follow now.
    // In 64 bits: a table with a negative price must not wrap the balance.
    DataSystem::SetCoin(int32_t(std::clamp<int64_t>(int64_t(DataSystem::Coin()) - price, 0, INT32_MAX)));
    cm->CannonPowerUp(CannonType::Single, _type);
    if (screen) screen->Refresh(); else Refresh();
    if (ResManager* res = ResManager::Instance()) res->PlaySFXPowerUpAudio(1);
}

ENG_COMPONENT(PowerUpButton);
