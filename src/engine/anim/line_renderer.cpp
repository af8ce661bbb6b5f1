/*
 * Registers the line component, whose data and behaviour sit in the header.
 */
#include "engine/anim/line_renderer.h"

#include "engine/core/reflection.h"

namespace eng {
ENG_COMPONENT(LineRenderer);
}
