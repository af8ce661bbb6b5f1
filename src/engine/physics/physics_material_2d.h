#pragma once
// How a collider bounces: friction and bounciness (restitution). Bounces happen at any
// impact speed (the restitution threshold is 0), which fast shells need.
namespace eng {

struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;

    template <class R> static void Reflect(R& r) {
        r.Field("friction", &PhysicsMaterial2D::friction);
        r.Field("bounciness", &PhysicsMaterial2D::bounciness);
    }
};

} // namespace eng
