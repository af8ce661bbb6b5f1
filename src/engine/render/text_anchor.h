#pragma once
// Where a text sits in its rectangle: nine anchors.
#include "engine/core/enum_traits.h"

namespace eng {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// 0, 0.5 or 1 across (left to right) and down (top to bottom).
inline float AnchorX(TextAnchor a) { return float(int(a) % 3) * 0.5f; }
inline float AnchorY(TextAnchor a) { return float(int(a) / 3) * 0.5f; }

} // namespace eng

ENG_REFLECT_ENUM(eng::TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                 {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8});
