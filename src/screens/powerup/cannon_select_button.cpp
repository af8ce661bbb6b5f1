/*
 * Switches a cannon button between its locked, unlocked, selected and unselected looks and handles
 * buying and choosing its kind. Awake puts it in Lock; SetUnlock, SetState or a purchase moves it
 * to Unlock, and from then on SetSelect switches it between Selected and UnSelect. Presses on
 * either control go up to the PowerUpUI above it in the hierarchy, which is asked to change the
 * selected kind.
 */
#include "screens/powerup/cannon_select_button.h"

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
#include "screens/powerup/power_up_ui.h"

void CannonSelectButton::Awake() {
    // The state starts as None, which SetUnlock ignores, so unlocking through it works from here
    // on. A state set before Awake is replaced by Lock.
    if (_state != CannonSelectButtonState::Lock) {
        LockLook();
        _state = CannonSelectButtonState::Lock;
    }
    if (_unlockButton) _unlockButton->AddClick([this] { OnUnlockButtonClick(); });
    if (_selectButton) _selectButton->AddClick([this] { OnSelectButtonClick(); });
}

void CannonSelectButton::Start() {
    Refresh();
    // The price is written once here; Refresh changes just whether the control takes presses.
    if (_costText)
        if (CannonManager* cm = CannonManager::Instance())
            _costText->SetText(std::to_string(cm->GetUnlcokCost(_cannonType)));
}

void CannonSelectButton::Refresh() {
    // The balance is compared at the moment of the call, so a later coin change needs another
    // Refresh to show.
    if (_unlockButton) _unlockButton->SetEnabled(GameTool::IsEnoughCoinUnlock(_cannonType));
}

void CannonSelectButton::LockLook() {
    if (_lockContainer) _lockContainer->SetActive(true);
    if (_unlockContainer) _unlockContainer->SetActive(false);
}

void CannonSelectButton::UnlockLook() {
    if (_lockContainer) _lockContainer->SetActive(false);
    if (_unlockContainer) _unlockContainer->SetActive(true);
}

void CannonSelectButton::SelectedLook() {
    // The selected kind cannot be pressed again, and its icon is fully opaque; UnSelectLook undoes
    // both, with the icon at half opacity.
    if (_selectButton) _selectButton->SetEnabled(false);
    if (_unlockIcon) _unlockIcon->SetColor(eng::Color::White());
}

void CannonSelectButton::UnSelectLook() {
    if (_selectButton) _selectButton->SetEnabled(true);
    if (_unlockIcon) _unlockIcon->SetColor({1, 1, 1, 0.5f});
}

void CannonSelectButton::SetState(CannonSelectButtonState value) {
    using S = CannonSelectButtonState;
    if (value == _state) return;
    switch (value) {
    case S::Unlock:
        // A refused change returns before the state is stored, so look and state stay in step:
        // asking for Unlock while Selected leaves it Selected.
        if (_state != S::Lock) return;
        UnlockLook();
        break;
    case S::Selected:
    case S::UnSelect:
        if (_state == S::Lock) return;
        value == S::Selected ? SelectedLook() : UnSelectLook();
        break;
    default: LockLook(); break;
    }
    _state = value;
}

void CannonSelectButton::SetUnlock(bool isUnlock) {
    // False does not lock a button again; it is simply ignored.
    if (!isUnlock || _state != CannonSelectButtonState::Lock) return;
    UnlockLook();
    _state = CannonSelectButtonState::Unlock;
}

void CannonSelectButton::SetSelect(CannonType type) {
    using S = CannonSelectButtonState;
    // A locked button ignores even its own kind being selected, so unlocking has to come first.
    if (_state == S::Lock) return;
    if (type == _cannonType) {
        if (_state == S::Selected) return;
        SelectedLook();
        _state = S::Selected;
    } else {
        if (_state == S::UnSelect) return;
        UnSelectLook();
        _state = S::UnSelect;
    }
}

void CannonSelectButton::OnUnlockButtonClick() {
    int32_t cost = 0;
    if (CannonManager* cm = CannonManager::Instance()) cost = cm->GetUnlcokCost(_cannonType);
    // The control is enabled only while the coins suffice; a change since then must still
    // not take the balance below zero.
    if (!GameTool::IsEnoughCoin(cost)) {
        // Brings the control back in line with the balance that has just proved too small.
        Refresh();
        return;
    }
    DataSystem::SetCoin(DataSystem::Coin() - cost);
    if (_cannonType == CannonType::Single) DataSystem::SetSingleCannonIsUnlock(true);
    // The button leaves Lock before the screen is told, because SetSelect would refuse a selection
    // of a locked button.
    if (_state == CannonSelectButtonState::Lock) {
        UnlockLook();
        _state = CannonSelectButtonState::Unlock;
    }
    if (PowerUpUI* ui = sceneObject()->GetComponentInParent<PowerUpUI>(true)) {
        ui->Refresh();
        ui->ChagneSelectCannon(_cannonType);
    }
    ExternalManager::HapticFeedback();
}

void CannonSelectButton::OnSelectButtonClick() {
    // The button's own state is left alone here; it changes when SetSelect or SetState is called
    // on it.
    if (PowerUpUI* ui = sceneObject()->GetComponentInParent<PowerUpUI>(true)) ui->ChagneSelectCannon(_cannonType);
    ExternalManager::HapticFeedback();
}

ENG_COMPONENT(CannonSelectButton);
