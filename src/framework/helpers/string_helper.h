#pragma once
// Text helpers for data written by hand.
#include <string_view>

#include "engine/core/math.h"

namespace Zeph::Helpers {

class StringHelper {
public:
    // "50|100" -> (50, 100); "7" -> (7, 7); any other number of pieces -> (0, 0). A piece
    // that is not a number is logged and gives (0, 0).
    static eng::Vec2 ConvertToVector2(std::string_view rangeStr, std::string_view separator);
};

} // namespace Zeph::Helpers

namespace Zeph {
using Helpers::StringHelper;
} // namespace Zeph
