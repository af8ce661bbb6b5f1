/*
 * Launches a body at a set angle and resets its speed in each physics step, so that bounces change
 * only its heading.
 */
#include "game/sandbox/sandbox_shell.h"

#include <cmath>

#include "engine/core/collision.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody_2d.h"

ENG_COMPONENT(SandboxShell);

void SandboxShell::Start() {
    if (auto* rb = GetComponent<eng::Rigidbody2D>()) {
        float a = direction_ * eng::kDeg2Rad;
        // The defaults, 30 degrees and speed 50, give about (43.3, 25).
        rb->SetVelocity(eng::Vec2{std::cos(a), std::sin(a)} * speed_);
    }
}

void SandboxShell::FixedUpdate() {
    // Perfect bounces still drift in speed; hold it.
    auto* rb = GetComponent<eng::Rigidbody2D>();
    if (!rb) return;
    eng::Vec2 v = rb->velocity();
    // A velocity near zero has no usable direction, so a stopped shell is left alone.
    if (v.SqrLength() > 1e-6f) rb->SetVelocity(v.Normalized() * speed_);
}

void SandboxShell::OnCollisionEnter2D(const eng::Collision2D& c) {
    if (!sparks_) return;
    sparks_->transform()->SetPosition(c.point);
    sparks_->Emit(8);
}
