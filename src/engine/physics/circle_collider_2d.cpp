/*
 * Builds a circle from radius, offset and scale; radius 0.5 at scale (2, 3) becomes 1.5, while the
 * centre scales per axis.
 */
#include "engine/physics/circle_collider_2d.h"

#include <algorithm>

#include "engine/core/reflection.h"

namespace eng {

ENG_COMPONENT(CircleCollider2D);

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    Reshape();
}

Collider2D::Shape CircleCollider2D::BuildShape(Vec2 scale) const {
    Shape s;
    s.circle = true;
    s.center = offset_ * scale;
    s.radius = radius_ * std::max(scale.x, scale.y);
    return s;
}

} // namespace eng
