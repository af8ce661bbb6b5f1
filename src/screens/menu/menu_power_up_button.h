#pragma once
// The menu's power-up button: its turning rays and its idle animation hold still while it is
// pressed. Regaining focus releases it, so a press cut short by leaving the app cannot leave
// it frozen.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class AnimationPlayer;
}
class RotateControl;

class MenuPowerUpButton : public eng::Component {
public:
    void Down();
    void Up();
    void OnApplicationFocus(bool focused) override;

    template <class R> static void Reflect(R& r) {
        r.Field("_rotate", &MenuPowerUpButton::_rotate);
        r.Field("_animation", &MenuPowerUpButton::_animation);
        r.Method("Down", &MenuPowerUpButton::Down);
        r.Method("Up", &MenuPowerUpButton::Up);
    }

    eng::Handle<RotateControl> _rotate;
    eng::Handle<eng::AnimationPlayer> _animation;
};
