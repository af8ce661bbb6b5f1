/*
 * Registers the marker component; its fields are in the header.
 */
#include "flow/empty_marker.h"

#include "engine/core/reflection.h"

ENG_COMPONENT(EmptyMarker);
