/*
 * Implements quaternion rotations, taking and returning Euler angles in degrees, and converts
 * colours from hex text and to packed bytes. EulerAngles undoes Euler and relies on its axis
 * order, so the two have to change together.
 */
#include "engine/core/math.h"

#include <cstdio>
#include <cstring>

namespace eng {

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    float hx = xDeg * kDeg2Rad * 0.5f, hy = yDeg * kDeg2Rad * 0.5f, hz = zDeg * kDeg2Rad * 0.5f;
    Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quat qy{0, std::sin(hy), 0, std::cos(hy)};
    Quat qz{0, 0, std::sin(hz), std::cos(hz)};
    // Applied to a vector, the rightmost factor acts first: z, then x, then y.
    return qy * qx * qz;
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    auto cross = [](Vec3 a, Vec3 b) { return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

Quat Quat::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // Too short to have a direction; dividing would blow up rounding noise, or give NaN for zero.
    if (l < 1e-9f) return {};
    return {x / l, y / l, z / l, w / l};
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Rounding noise just below zero should read as 0: -0.00005 becomes 359.99995 above and then 0
    // here.
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): q = qy * qx * qz.
    float sinx = 2.0f * (w * x - y * z);
    float ex;
    // With x near 90 or -90 degrees, y and z turn about the same line and only their combination
    // can be recovered. So z is reported as 0 and y carries the whole turn. Branching here also
    // keeps a sinx rounded past 1 away from asin, which would return NaN.
    if (std::fabs(sinx) >= 0.99999f) {
        ex = std::copysign(kPi / 2, sinx);
        float ey = std::atan2(-2.0f * (x * z - w * y), 1 - 2.0f * (y * y + z * z));
        return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), 0};
    }
    ex = std::asin(sinx);
    float ey = std::atan2(2.0f * (x * z + w * y), 1 - 2.0f * (x * x + y * y));
    float ez = std::atan2(2.0f * (x * y + w * z), 1 - 2.0f * (x * x + z * z));
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (dot < 0) { b = {-b.x, -b.y, -b.z, -b.w}; dot = -dot; }
    // For nearly equal rotations sin(th) approaches zero and the weights below would divide by it,
    // so a straight blend, normalized, is used instead.
    if (dot > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float th = std::acos(dot), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Color::Parse(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Six digits leave the last entry at 1, which makes the colour opaque.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        // The digits "80" give 8 * 16 + 0 = 128, so 128 / 255, about 0.502.
        c[i] = float(hi * 16 + lo) / 255.0f;
    }
    // Written only after every digit has parsed, so a failure leaves out as it was.
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

uint32_t Color::ToRGBA8() const {
    // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    auto b8 = [](float v) { return uint32_t(Clamp01(v) * 255.0f + 0.5f); };
    // Red sits in the top byte and alpha in the lowest: opaque red is 0xFF0000FF.
    return (b8(r) << 24) | (b8(g) << 16) | (b8(b) << 8) | b8(a);
}

} // namespace eng
