/*
 * Converts an argument to the type a method takes. Float stores the number as int, float and text
 * at once, so AsString can return the stored text, while AsInt and AsFloat choose by kind and
 * parse strings on each call. ok starts as true and is cleared only for a string that does not
 * parse; None gives 0 with ok true.
 */
#include "engine/core/method_arg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>

namespace eng {

namespace {
// Out-of-range numbers (from data or a host message) stop at the ends of int instead of
// being cast, which would be undefined.
int ToIntSaturated(double d) {
    // NaN would pass through clamp unchanged, so it is caught here; infinities also become 0
    // rather than an end of the range.
    if (!std::isfinite(d)) return 0;
    return int(std::clamp(d, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}
} // namespace

MethodArg MethodArg::Float(float v) {
    MethodArg a;
    a.kind = Kind::Float;
    a.f = v;
    a.i = ToIntSaturated(v);
    char buf[32];
    // %g keeps six significant digits: 0.1 gives "0.1", 1234567 gives "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%g", v);
    a.s = buf;
    return a;
}

int MethodArg::AsInt(bool* ok) const {
    if (ok) *ok = true;
    switch (kind) {
    case Kind::None: return 0;
    case Kind::Int: return i;
    case Kind::Float: return ToIntSaturated(f);
    case Kind::String: {
        char* end = nullptr;
        long v = std::strtol(s.c_str(), &end, 10);
        // strtol has to use up the whole text. "2.5" stops at the point, is read again as a double
        // and is cut to 2. An empty string needs its own test because its end is also '\0'.
        if (s.empty() || *end != '\0') {
            double d = std::strtod(s.c_str(), &end);
            if (!s.empty() && *end == '\0' && std::isfinite(d)) return ToIntSaturated(d);
            if (ok) *ok = false;
            return 0;
        }
        // long can be wider than int, so the value is clamped here as well.
        return ToIntSaturated(double(v));
    }
    }
    return 0;
}

float MethodArg::AsFloat(bool* ok) const {
    if (ok) *ok = true;
    switch (kind) {
    case Kind::None: return 0;
    case Kind::Int: return float(i);
    case Kind::Float: return f;
    case Kind::String: {
        char* end = nullptr;
        float v = std::strtof(s.c_str(), &end);
        if (s.empty() || *end != '\0') {
            if (ok) *ok = false;
            return 0;
        }
        return v;
    }
    }
    return 0;
}

std::string MethodArg::AsString() const { return kind == Kind::None ? std::string() : s; }

} // namespace eng
