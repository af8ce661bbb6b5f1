/*
 * Registers a system that hands the scaled frame time to everything on the animated list.
 */
#include "engine/anim/animation_system.h"

#include "engine/anim/animated.h"

namespace eng {

void AnimationSystem::OnAnimate(float dt) { AnimatedList::Advance(dt); }

ENG_ENGINE_MODULE("animation", AnimationSystem::kOrder, [](Engine&) { return std::make_unique<AnimationSystem>(); });

} // namespace eng
