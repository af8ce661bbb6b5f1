#pragma once
// Queries on the current 2D simulation.
#include "engine/physics/physics_world.h"

namespace eng {

namespace Physics2D {
// The first collider a ray from origin along direction meets (empty hit without a
// simulation or without a hit).
RaycastHit2D Raycast(Vec2 origin, Vec2 direction, const RaycastOptions& options = {});
inline RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float maxDistance) {
    RaycastOptions o;
    o.maxDistance = maxDistance;
    return Raycast(origin, direction, o);
}
} // namespace Physics2D

} // namespace eng
