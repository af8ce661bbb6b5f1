/*
 * Applies the engine's component macro to a bookmark list without run-time code.
 */
#include "framework/diagnostics/favorite.h"

#include "engine/core/reflection.h"

using Zeph::Diagnostics::Favorite;
ENG_COMPONENT(Favorite);
