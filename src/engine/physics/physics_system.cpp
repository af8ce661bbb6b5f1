/*
 * Registers the factory through which the engine makes its physics system.
 */
#include "engine/physics/physics_system.h"

namespace eng {

ENG_ENGINE_MODULE("physics", PhysicsSystem::kOrder, [](Engine&) { return std::make_unique<PhysicsSystem>(); });

} // namespace eng
