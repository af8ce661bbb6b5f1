#pragma once
// One cannon kind on the power-up screen: locked (with its unlock price) until bought, then
// selectable. The screen tells every button which kind is selected.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/enum_traits.h"
#include "engine/core/handle.h"
#include "flow/player_data/cannon_type.h"

namespace eng {
class Image;
class PointerHooks;
class SceneObject;
class Text;
} // namespace eng

enum class CannonSelectButtonState : int32_t { None = 0, Lock = 1, Unlock = 2, Selected = 3, UnSelect = 4 };

ENG_REFLECT_ENUM(CannonSelectButtonState, {"None", 0}, {"Lock", 1}, {"Unlock", 2}, {"Selected", 3},
                 {"UnSelect", 4});

class CannonSelectButton : public eng::Component {
public:
    CannonType GetCannonType() const { return _cannonType; }
    CannonSelectButtonState State() const { return _state; }
    // Unlock only from Lock; Selected and UnSelect are refused while locked; anything else
    // locks. A refused value leaves the state as it was.
    void SetState(CannonSelectButtonState value);
    void SetUnlock(bool isUnlock);
    void SetSelect(CannonType type);
    // The unlock control takes presses only while the coins reach the unlock price.
    void Refresh();

    void OnUnlockButtonClick();
    void OnSelectButtonClick();

    void Awake() override;
    void Start() override;

    template <class R> static void Reflect(R& r) {
        r.Field("_cannonType", &CannonSelectButton::_cannonType);
        r.Field("_lockContainer", &CannonSelectButton::_lockContainer);
        r.Field("_unlockContainer", &CannonSelectButton::_unlockContainer);
        r.Field("_unlockButton", &CannonSelectButton::_unlockButton);
        r.Field("_selectButton", &CannonSelectButton::_selectButton);
        r.Field("_unlockIcon", &CannonSelectButton::_unlockIcon);
        r.Field("_costText", &CannonSelectButton::_costText);
    }

private:
    void LockLook();
    void UnlockLook();
    void SelectedLook();
    void UnSelectLook();

    CannonType _cannonType = CannonType::Single;
    eng::Handle<eng::SceneObject> _lockContainer, _unlockContainer;
    eng::Handle<eng::PointerHooks> _unlockButton, _selectButton;
    eng::Handle<eng::Image> _unlockIcon;
    eng::Handle<eng::Text> _costText;
    CannonSelectButtonState _state = CannonSelectButtonState::None;
};
