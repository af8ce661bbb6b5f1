#pragma once
// Sandbox scene: keeps a few of the game's animations running so they can be watched in a
// headless frame sequence: a pulsing badge, a filling and draining bar, a shaking icon (its
// own ShakeAnim) and turning rays (their own RotateControl).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "screens/widgets/shake_anim.h"

class SandboxAnimationDemo : public eng::Component {
public:
    void Start() override;

    template <class R> static void Reflect(R& r) {
        r.Field("pulse", &SandboxAnimationDemo::pulse_);
        r.Field("bar", &SandboxAnimationDemo::bar_);
        r.Field("shake", &SandboxAnimationDemo::shake_);
    }

private:
    void Pulse(bool grow);
    void Fill(bool up);

    eng::Handle<eng::Transform> pulse_;
    eng::Handle<eng::Image> bar_;
    eng::Handle<ShakeAnim> shake_;
};
