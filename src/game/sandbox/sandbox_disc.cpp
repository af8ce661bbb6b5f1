/*
 * Moves a body in a straight line to a centre point and, once within 0.5 of it, puts it back on an
 * ellipse at a random angle and aims again.
 */
#include "game/sandbox/sandbox_disc.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody_2d.h"

ENG_COMPONENT(SandboxDisc);

void SandboxDisc::Start() { Aim(); }

void SandboxDisc::Aim() {
    auto* rb = GetComponent<eng::Rigidbody2D>();
    if (!rb) return;
    eng::Vec2 to = center_ - transform()->position().xy();
    rb->SetVelocity(to.Normalized() * speed_);
}

void SandboxDisc::Update() {
    eng::Vec2 p = transform()->position().xy();
    if (eng::Vec2::Distance(p, center_) > 0.5f) return;
    float a = eng::Random::Range(0.0f, 2 * eng::kPi);
    // With reach 4 by 2, angle 0 gives center_ + (4, 0).
    transform()->SetPosition(center_ + eng::Vec2{std::cos(a) * reach_.x, std::sin(a) * reach_.y});
    Aim();
}
