#pragma once
// One power-up row of the power-up screen: level, price, the limit look, and the buy control
// that plays the purchase animation; the animation's event applies the purchase.
#include "arena/cannon_power_up_type.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class Image;
class PointerHooks;
class SceneObject;
class Text;
} // namespace eng

class PowerUpUI;

class PowerUpButton : public eng::Component {
public:
    CannonPowerUpType type() const { return _type; }
    // The buy control and the price as shown, for a player looking at the row.
    eng::PointerHooks* buyControl() const;
    eng::Text* costText() const;
    // The row as the screen's cannon kind has it: level, limit look or price, and the buy
    // control enabled only while affordable and below the limit.
    void Refresh();
    void OnButtonClick();
    // Called by the purchase animation's event: takes the price, raises the level.
    void OnPowerUpFrame();

    void Start() override;

    template <class R> static void Reflect(R& r) {
        r.Field("_type", &PowerUpButton::_type);
        r.Field("_levelText", &PowerUpButton::_levelText);
        r.Field("_costText", &PowerUpButton::_costText);
        r.Field("_icon", &PowerUpButton::_icon);
        r.Field("_button", &PowerUpButton::_button);
        r.Field("_max", &PowerUpButton::_max);
        r.Field("_noMax", &PowerUpButton::_noMax);
        r.Field("_powerUpAnim", &PowerUpButton::_powerUpAnim);
        r.Method("OnPowerUpFrame", &PowerUpButton::OnPowerUpFrame);
    }

private:
    PowerUpUI* Screen() const;
    void TintBuyControl(bool affordable);

    CannonPowerUpType _type = CannonPowerUpType::Level;
    eng::Handle<eng::Text> _levelText, _costText;
    eng::Handle<eng::Image> _icon;
    eng::Handle<eng::PointerHooks> _button;
    eng::Handle<eng::SceneObject> _max, _noMax, _powerUpAnim;
    // The buy control's authored colour, taken on the first refresh.
    eng::Color _buyColor{1, 1, 1, 1};
    bool _buyColorTaken = false;
};
