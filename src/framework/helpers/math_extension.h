#pragma once
// Decimal cutting and rounding of floats.
#include <any>
#include <type_traits>

namespace Zeph::Extension::Math {

class MathExtension {
public:
    // 10^digits; 1 for digits <= 0. 10^9 is the largest power in 32 bits: digits above 9
    // give 10^9 with a warning.
    static int GetDigits(int digits);

    // Cut (toward minus infinity) to `digits` decimals, in float arithmetic; digits < 1
    // returns the value. Only float and double values are numbers here: anything else gives -1.
    template <typename T>
    static float ToDecimalUnRound(T value, int digits) {
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return UnRound(float(value), digits);
        else return -1;
    }
    static float ToDecimalUnRound(const std::any& value, int digits);

    // Rounded to `digits` decimals in double, halves to the even digit; digits 0 returns the
    // value. Digits are kept within 0 .. 15 (outside, a warning and the nearest end).
    // Non-floats give -1 as above.
    template <typename T>
    static float ToDecimalRound(T value, int digits) {
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return Round(float(value), digits);
        else return -1;
    }
    static float ToDecimalRound(const std::any& value, int digits);

private:
    static float UnRound(float v, int digits);
    static float Round(float v, int digits);
};

} // namespace Zeph::Extension::Math

namespace Zeph {
using Extension::Math::MathExtension;
} // namespace Zeph
