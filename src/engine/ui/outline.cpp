/*
 * Registers Outline, which only holds the colour and distance settings.
 */
#include "engine/ui/outline.h"

#include "engine/core/reflection.h"

namespace eng {
ENG_COMPONENT(Outline);
} // namespace eng
