#pragma once
#include <cstdint>

#include "engine/core/enum_traits.h"

// What a ButtonAnim does while its control is held.
enum class ButtonAnimType : int32_t { Scale = 0, Rotate = 1, All = 2 };

ENG_REFLECT_ENUM(ButtonAnimType, {"Scale", 0}, {"Rotate", 1}, {"All", 2});
