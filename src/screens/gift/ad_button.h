#pragma once
// A reward-video button whose idle clip "ad" freezes while the finger holds it. The video may
// take the focus before the release arrives; regaining the focus lets the clip go on.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class AnimationPlayer;
}

class AdButton : public eng::Component {
public:
    static constexpr const char* kClip = "ad";

    void Down();
    void Up();
    void Awake() override;
    void OnApplicationFocus(bool focused) override;

    template <class R> static void Reflect(R& r) {
        r.Method("Down", &AdButton::Down);
        r.Method("Up", &AdButton::Up);
    }

private:
    void SetClipSpeed(float speed);
    eng::Handle<eng::AnimationPlayer> _anim;
};
