#pragma once
#include <string>

#include "engine/core/math.h"

namespace Zeph::Helpers {

class ColorHelper {
public:
    // "#RRGGBBAA": each channel x 255 truncated to an integer, upper-case hex, at least two
    // digits. Out-of-range channels are written as they come (2.0 gives 1FE, negatives in
    // 32-bit two's complement), saturated at the 32-bit limits; NaN counts as 0.
    static std::string GetOctonaryByColor(eng::Color color);
};

} // namespace Zeph::Helpers

namespace Zeph {
using Helpers::ColorHelper;
} // namespace Zeph
