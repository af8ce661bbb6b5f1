#pragma once
// One field's value from text, in the invariant form: numbers with '.' whatever the locale,
// booleans "true"/"false" in any case, enumerations by member name (or number), strings as
// they stand. False, with the value untouched, when the text does not convert.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/enum_traits.h"

namespace Zeph::Helpers {

// Without surrounding blanks (spaces, tabs, line ends).
std::string_view TrimBlanks(std::string_view text);
bool ParseFloatInvariant(std::string_view text, double& out);
bool ParseBool(std::string_view text, bool& out);

template <class T>
constexpr bool kTextConvertible = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>;

template <class T>
bool FromText(std::string_view text, T& out) {
    if constexpr (std::is_same_v<T, std::string>) {
        out.assign(text);
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        return ParseBool(text, out);
    } else if constexpr (std::is_integral_v<T>) {
        std::string_view t = TrimBlanks(text);
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        T v{};
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return false;
        out = v;
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        double v = 0;
        if (!ParseFloatInvariant(text, v)) return false;
        if (std::fabs(v) > double(std::numeric_limits<T>::max())) return false; // would not fit
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::string_view t = TrimBlanks(text);
        if constexpr (eng::ReflectedEnum<T>) {
            if (auto v = eng::EnumFromName<T>(t)) {
                out = *v;
                return true;
            }
        }
        std::underlying_type_t<T> n{};
        if (!FromText(t, n)) return false;
        out = static_cast<T>(n);
        return true;
    } else {
        return false;
    }
}

} // namespace Zeph::Helpers
