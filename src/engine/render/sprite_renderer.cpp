/*
 * Applies ENG_COMPONENT to SpriteRenderer; the drawing happens in scene_renderer.cpp.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/reflection.h"

namespace eng {
ENG_COMPONENT(SpriteRenderer);
} // namespace eng
