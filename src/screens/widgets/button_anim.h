#pragma once
// Makes a control react to being held: it grows and/or turns on pointer down and returns on
// pointer up. Every press and release starts from the scale and rotation the control had
// when created, so quick repeated presses never drift.
#include <vector>

#include "animation/simple_animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_hooks.h"
#include "screens/widgets/button_anim_type.h"

class ButtonAnim : public eng::Component {
public:
    void Down();
    void Up();
    // Drops the running animations where they are.
    void Stop();
    void StopAndReset();
    // Back to the remembered scale; the rotation is left alone.
    void Reset();
    void ClearAnimAll();

    // While true, presses and releases are ignored.
    bool Active = false;

    void Awake() override;
    void OnEnable() override;

    template <class R> static void Reflect(R& r) {
        r.Field("_animType", &ButtonAnim::_animType);
        r.Field("Active", &ButtonAnim::Active);
        r.Method("Down", &ButtonAnim::Down);
        r.Method("Up", &ButtonAnim::Up);
        r.Method("Stop", &ButtonAnim::Stop);
        r.Method("StopAndReset", &ButtonAnim::StopAndReset);
        r.Method("Reset", &ButtonAnim::Reset);
    }

    ButtonAnimType _animType = ButtonAnimType::Scale;

private:
    // The press (zoom in, turn) or release (zoom out, turn back) animations.
    void Play(bool pressed);

public:

private:
    eng::Handle<eng::PointerHooks> _et;
    eng::Handle<eng::Transform> _rt;
    eng::Vec3 _originalScale{1, 1, 1};
    eng::Quat _originalRot;
    std::vector<SimpleAnimator::AnimHandle> _anims;
};
