#pragma once
// Holds a RotateControl still while its control is pressed (Down and Up are bound to the
// pointer hooks on the template). Regaining focus counts as a release, so a press cut short
// by leaving the app does not leave the decoration stopped.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "screens/widgets/rotate_control.h"

class RotateControlButton : public eng::Component {
public:
    void Down();
    void Up();
    void OnApplicationFocus(bool focused) override;

    template <class R> static void Reflect(R& r) {
        r.Field("_rotate", &RotateControlButton::_rotate);
        r.Method("Down", &RotateControlButton::Down);
        r.Method("Up", &RotateControlButton::Up);
    }

    eng::Handle<RotateControl> _rotate;
};
