#pragma once
// A button whose idle pulse ("revive_button") holds while it is pressed; regaining focus
// releases it.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class AnimationPlayer;
}

class CannonButton : public eng::Component {
public:
    static constexpr const char* kPulseClip = "revive_button";

    void Down();
    void Up();
    void OnApplicationFocus(bool focused) override;

    template <class R> static void Reflect(R& r) {
        r.Field("_anim", &CannonButton::_anim);
        r.Method("Down", &CannonButton::Down);
        r.Method("Up", &CannonButton::Up);
    }

    eng::Handle<eng::AnimationPlayer> _anim;

private:
    void SetPulseSpeed(float speed);
};
