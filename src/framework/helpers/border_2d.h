#pragma once
// Axis-aligned rectangle in arena (world) units. No invariant: a border whose minimum exceeds
// its maximum is kept as given and every operation applies its formula to it.
#include <string>

#include "engine/core/math.h"

namespace Zeph::Utilities {

class Border2D {
public:
    constexpr Border2D() = default;
    constexpr Border2D(float minX, float minY, float maxX, float maxY)
        : _minX(minX), _minY(minY), _maxX(maxX), _maxY(maxY) {}
    constexpr Border2D(eng::Vec2 min, eng::Vec2 max) : Border2D(min.x, min.y, max.x, max.y) {}
    constexpr Border2D(const Border2D&) = default;
    constexpr Border2D& operator=(const Border2D&) = default;
    constexpr bool operator==(const Border2D&) const = default;

    static constexpr Border2D zero() { return {}; }

    constexpr float MinX() const { return _minX; }
    constexpr float MinY() const { return _minY; }
    constexpr float MaxX() const { return _maxX; }
    constexpr float MaxY() const { return _maxY; }
    void SetMinX(float v) { _minX = v; }
    void SetMinY(float v) { _minY = v; }
    void SetMaxX(float v) { _maxX = v; }
    void SetMaxY(float v) { _maxY = v; }

    constexpr eng::Vec2 MinVector2() const { return {_minX, _minY}; }
    constexpr eng::Vec2 MaxVector2() const { return {_maxX, _maxY}; }
    // Midpoints, not half extents.
    constexpr float XHalf() const { return (_minX + _maxX) * 0.5f; }
    constexpr float YHalf() const { return (_minY + _maxY) * 0.5f; }
    constexpr eng::Vec2 Center() const { return {XHalf(), YHalf()}; }
    // Smallest / largest absolute value among the four edges.
    float minDistance() const;
    float maxDistance() const;

    // Clamps into the border; with size, kept size clear of every edge. Below the lower
    // bound gives the lower bound, else above the upper gives the upper (so with crossed
    // bounds the lower one wins for small values).
    eng::Vec2 ResetPos(eng::Vec2 pos) const;
    eng::Vec2 ResetPos(int x, int y) const;
    eng::Vec2 ResetPos(eng::Vec2 pos, eng::Vec2 size) const;
    eng::Vec2 ResetPos(int x, int y, int width, int height) const;

    // Edges count as inside; size is a half extent that must fit too.
    bool InBorder(eng::Vec2 pos) const;
    bool InBorder(int x, int y) const;
    bool InBorder(eng::Vec2 pos, eng::Vec2 size) const;
    bool InBorder(int x, int y, int width, int height) const;

    // Scales about the origin, in place.
    void Scale(eng::Vec2 scale);
    void XScale(float scale);
    void YScale(float scale);

    // Grown by extra on each side (x to the left and right, y down and up).
    Border2D operator+(eng::Vec2 extra) const;
    Border2D operator+(int extra) const;

    // "MinX=.., MinY=.., MaxX=.., MaxY=.." in general float format (7 significant digits).
    std::string ToString() const;

private:
    float _minX = 0, _minY = 0, _maxX = 0, _maxY = 0;
};

} // namespace Zeph::Utilities

namespace Zeph {
using Utilities::Border2D;
} // namespace Zeph
