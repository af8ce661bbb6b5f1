#pragma once
// The cannon kinds; the stored "using_cannon" entry holds one of these numbers.
#include "engine/core/enum_traits.h"

enum class CannonType : int {
    Single = 0,
};

ENG_REFLECT_ENUM(CannonType, {"Single", 0});
