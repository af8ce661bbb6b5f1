#include "framework/helpers/math_extension.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace Zeph::Extension::Math {

namespace {
// Boxed float or double as a float; nothing for any other type.
bool AsFloat(const std::any& value, float& out) {
    if (const float* f = std::any_cast<float>(&value)) {
        out = *f;
        return true;
    }
    if (const double* d = std::any_cast<double>(&value)) {
        out = float(*d);
        return true;
    }
    return false;
}
} // namespace

int MathExtension::GetDigits(int digits) {
    if (digits > 9) {
        eng::Log::Warning("MathExtension.GetDigits: " + std::to_string(digits) +
                          " digits do not fit 32 bits, using 9");
        digits = 9;
    }
    int p = 1;
    for (int i = 0; i < digits; ++i) p *= 10;
    return p;
}

float MathExtension::UnRound(float v, int digits) {
    if (digits < 1) return v;
    float p = float(GetDigits(digits));
    return std::floor(v * p) / p;
}

float MathExtension::Round(float v, int digits) {
    if (digits < 0 || digits > 15) {
        eng::Log::Warning("MathExtension.ToDecimalRound: digits " + std::to_string(digits) +
                          " outside 0 to 15, clamped");
        digits = digits < 0 ? 0 : 15;
    }
    if (digits == 0) return v;
    double d = v;
    // Values this large have no decimals left to round in a double.
    if (std::fabs(d) >= 1e16) return v;
    double p = std::pow(10.0, digits);
    // nearbyint rounds halves to even in the default rounding mode.
    return float(std::nearbyint(d * p) / p);
}

float MathExtension::ToDecimalUnRound(const std::any& value, int digits) {
    float v;
    return AsFloat(value, v) ? UnRound(v, digits) : -1.0f;
}

float MathExtension::ToDecimalRound(const std::any& value, int digits) {
    float v;
    return AsFloat(value, v) ? Round(v, digits) : -1.0f;
}

} // namespace Zeph::Extension::Math
