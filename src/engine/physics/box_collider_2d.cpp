/*
 * Builds a box shape from size, offset and scale; size 2 at scale 3 gives a half extent of 3.
 */
#include "engine/physics/box_collider_2d.h"

#include "engine/core/reflection.h"

namespace eng {

ENG_COMPONENT(BoxCollider2D);

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    Reshape();
}

Collider2D::Shape BoxCollider2D::BuildShape(Vec2 scale) const {
    Shape s;
    s.circle = false;
    s.center = offset_ * scale;
    s.halfExtents = size_ * scale * 0.5f;
    return s;
}

} // namespace eng
