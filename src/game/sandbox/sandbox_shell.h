#pragma once
// Sandbox arena: a shell that keeps its speed and throws sparks where it hits something.
#include "engine/anim/particle_emitter.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

class SandboxShell : public eng::Component {
public:
    template <class R> static void Reflect(R& r) {
        r.Field("speed", &SandboxShell::speed_);
        r.Field("direction", &SandboxShell::direction_);
        r.Field("sparks", &SandboxShell::sparks_);
    }
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const eng::Collision2D& c) override;

private:
    float speed_ = 50;
    float direction_ = 30; // degrees from +X
    eng::Handle<eng::ParticleEmitter> sparks_;
};
