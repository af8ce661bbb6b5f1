#include "framework/helpers/color_helper.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace Zeph::Helpers {

namespace {
// Truncation toward zero without the undefined behaviour of converting an out-of-range float.
int32_t Truncate255(float channel) {
    float v = channel * 255.0f;
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v < -2147483648.0f) return INT32_MIN;
    return int32_t(v);
}
} // namespace

std::string ColorHelper::GetOctonaryByColor(eng::Color color) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", uint32_t(Truncate255(color.r)),
                  uint32_t(Truncate255(color.g)), uint32_t(Truncate255(color.b)), uint32_t(Truncate255(color.a)));
    return buffer;
}

} // namespace Zeph::Helpers
