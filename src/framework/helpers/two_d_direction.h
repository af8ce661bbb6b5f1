#pragma once
// The side or corner a 2D contact normal points to.
#include <cstdint>

#include "engine/core/enum_traits.h"

namespace Zeph::Defines {

enum class TwoDDirection : int32_t {
    None = 0,
    Upper = 1,
    UpperRight = 2,
    Right = 3,
    LowerRight = 4,
    Lower = 5,
    LowerLeft = 6,
    Left = 7,
    UpperLeft = 8,
};

} // namespace Zeph::Defines

ENG_REFLECT_ENUM(Zeph::Defines::TwoDDirection, {"None", 0}, {"Upper", 1}, {"UpperRight", 2}, {"Right", 3},
                 {"LowerRight", 4}, {"Lower", 5}, {"LowerLeft", 6}, {"Left", 7}, {"UpperLeft", 8});

namespace Zeph {
using Defines::TwoDDirection;
} // namespace Zeph
