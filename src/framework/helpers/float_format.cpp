/*
 * Turns a float into text with snprintf, spelling NaN and the infinities itself because %G would
 * write NAN and INF.
 */
#include "framework/helpers/float_format.h"

#include <cmath>
#include <cstdio>

namespace Zeph::Utilities {

std::string FormatGeneral(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", double(value));
    return buffer;
}

} // namespace Zeph::Utilities
