#include "engine/core/method_arg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {

MethodArg MethodArg::Float(float v) {
    MethodArg a;
    a.kind = Kind::Float;
    a.f = v;
    a.i = std::isfinite(v) ? int(v) : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    a.s = buf;
    return a;
}

int MethodArg::AsInt(bool* ok) const {
    if (ok) *ok = true;
    switch (kind) {
    case Kind::None: return 0;
    case Kind::Int: return i;
    case Kind::Float: return std::isfinite(f) ? int(f) : 0;
    case Kind::String: {
        char* end = nullptr;
        long v = std::strtol(s.c_str(), &end, 10);
        if (s.empty() || *end != '\0') {
            double d = std::strtod(s.c_str(), &end);
            if (!s.empty() && *end == '\0' && std::isfinite(d)) return int(d);
            if (ok) *ok = false;
            return 0;
        }
        return int(v);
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
