/*
 * Implements the rectangle's clamping, containment, scaling and growing on four independent edge
 * values. The integer and point-only overloads convert their arguments and forward to the versions
 * taking a position and a size, so each rule is written once. Scaling changes the border in place,
 * while the + operators return a new one.
 */
#include "framework/helpers/border_2d.h"

#include <algorithm>
#include <cmath>

#include "framework/helpers/float_format.h"

namespace Zeph::Utilities {

namespace {
// Unlike std::clamp, this stays defined when lo exceeds hi: with lo 5 and hi 3, 4 gives 5 and 6
// gives 3.
float ClampLowFirst(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
} // namespace

float Border2D::minDistance() const {
    // Edges -3, -2, 5 and 4 give 2 here and 5 in maxDistance.
    return std::min({std::fabs(_minX), std::fabs(_minY), std::fabs(_maxX), std::fabs(_maxY)});
}

float Border2D::maxDistance() const {
    return std::max({std::fabs(_minX), std::fabs(_minY), std::fabs(_maxX), std::fabs(_maxY)});
}

eng::Vec2 Border2D::ResetPos(eng::Vec2 pos) const { return ResetPos(pos, {0, 0}); }

eng::Vec2 Border2D::ResetPos(int x, int y) const { return ResetPos(eng::Vec2(float(x), float(y))); }

eng::Vec2 Border2D::ResetPos(eng::Vec2 pos, eng::Vec2 size) const {
    // The size narrows the range at both ends: for edges -10 and 10 and size 2, a position of 9
    // becomes 8.
    return {ClampLowFirst(pos.x, _minX + size.x, _maxX - size.x), ClampLowFirst(pos.y, _minY + size.y, _maxY - size.y)};
}

eng::Vec2 Border2D::ResetPos(int x, int y, int width, int height) const {
    return ResetPos(eng::Vec2(float(x), float(y)), eng::Vec2(float(width), float(height)));
}

bool Border2D::InBorder(eng::Vec2 pos) const { return InBorder(pos, {0, 0}); }

bool Border2D::InBorder(int x, int y) const { return InBorder(eng::Vec2(float(x), float(y))); }

bool Border2D::InBorder(eng::Vec2 pos, eng::Vec2 size) const {
    return pos.x - size.x >= _minX && pos.x + size.x <= _maxX && pos.y - size.y >= _minY && pos.y + size.y <= _maxY;
}

bool Border2D::InBorder(int x, int y, int width, int height) const {
    return InBorder(eng::Vec2(float(x), float(y)), eng::Vec2(float(width), float(height)));
}

void Border2D::Scale(eng::Vec2 scale) {
    XScale(scale.x);
    YScale(scale.y);
}

void Border2D::XScale(float scale) {
    // A negative factor swaps the order of the edges: 2 and 5 scaled by -1 become -2 and -5,
    // leaving the minimum above the maximum.
    _minX *= scale;
    _maxX *= scale;
}

void Border2D::YScale(float scale) {
    _minY *= scale;
    _maxY *= scale;
}

Border2D Border2D::operator+(eng::Vec2 extra) const {
    return {_minX - extra.x, _minY - extra.y, _maxX + extra.x, _maxY + extra.y};
}

Border2D Border2D::operator+(int extra) const {
    float e = float(extra);
    return *this + eng::Vec2(e, e);
}

std::string Border2D::ToString() const {
    return "MinX=" + FormatGeneral(_minX) + ", MinY=" + FormatGeneral(_minY) + ", MaxX=" + FormatGeneral(_maxX) +
           ", MaxY=" + FormatGeneral(_maxY);
}

} // namespace Zeph::Utilities
