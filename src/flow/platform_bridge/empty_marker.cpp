/*
 * Registers EmptyMarker as an engine component; it has no behaviour here.
 */
#include "flow/platform_bridge/empty_marker.h"

#include "engine/core/reflection.h"

ENG_COMPONENT(EmptyMarker);
