/*
 * Forwards a ray cast to the current physics world, or gives an empty hit without one.
 */
#include "engine/physics/physics_2d.h"

namespace eng::Physics2D {

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, const RaycastOptions& options) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->Raycast(origin, direction, options) : RaycastHit2D{};
}

} // namespace eng::Physics2D
