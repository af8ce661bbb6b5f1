/*
 * Runs two endless animations, a scale pulse between 1 and 1.3 and a bar fill between 0.1 and 1,
 * with each finished leg starting the opposite one. Start also plays the shake, if one is set.
 */
#include "game/sandbox/sandbox_animation_demo.h"

#include "animation/simple_animator.h"
#include "engine/core/reflection.h"

void SandboxAnimationDemo::Start() {
    Pulse(true);
    Fill(false);
    if (ShakeAnim* s = shake_.get()) s->Play();
}

// Each leg starts the next from its callback, so the loop ends with the target.
void SandboxAnimationDemo::Pulse(bool grow) {
    SimpleAnimator* a = SimpleAnimator::Instance();
    if (!a || !pulse_) return;
    // The callback can run after this component is gone, so it holds a handle and checks it.
    eng::Handle<SandboxAnimationDemo> self(this);
    const float s = grow ? 1.3f : 1.0f;
    a->PlayScaleAnim(pulse_.get(), {s, s, 1}, 0.4f, 0, TimeType::UnScale, [self, grow] {
        if (self) self->Pulse(!grow);
    });
}

void SandboxAnimationDemo::Fill(bool up) {
    SimpleAnimator* a = SimpleAnimator::Instance();
    if (!a || !bar_) return;
    eng::Handle<SandboxAnimationDemo> self(this);
    a->PlayBossBlood(bar_.get(), up ? 1.0f : 0.1f, up, [self, up] {
        if (self) self->Fill(!up);
    });
}

ENG_COMPONENT(SandboxAnimationDemo);
