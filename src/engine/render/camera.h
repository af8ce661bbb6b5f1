#pragma once
// The orthographic camera. Its half-height follows the screen: the canvas is 1080 units wide
// and as tall as the screen's shape makes it, 100 canvas units are one world unit, so the
// half-height is the canvas height / 200 (1080x1920 shows 10.8 x 19.2 world units).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;
constexpr float kCanvasUnitsPerWorldUnit = 100;

// Canvas size in canvas units for a screen in pixels (the width is matched).
Vec2 CanvasSizeFor(int screenWidth, int screenHeight);

// A camera's mapping between world points (depth 0) and screen pixels (origin top-left).
struct View {
    Vec2 center;
    float halfHeight = kReferenceHeight / 200;
    float screenWidth = kReferenceWidth, screenHeight = kReferenceHeight;

    float pixelsPerUnit() const { return screenHeight / (2 * halfHeight); }
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;

    // The main camera's view of the current screen (a camera at the origin when there is none).
    static View Main();
    static View At(Vec2 center, int screenWidth, int screenHeight);
};

class Camera : public Component {
public:
    Color backgroundColor{0.08f, 0.09f, 0.12f, 1};

    // The first enabled camera on an active object, or null.
    static Camera* main();

    float orthographicSize() const;
    View view() const;
    Vec2 WorldToScreenPoint(Vec3 world) const { return view().WorldToScreen(world); }
    Vec3 ScreenToWorldPoint(Vec2 screen) const { return view().ScreenToWorld(screen); }

    void OnEnable() override;
    void OnDisable() override;

    template <class R> static void Reflect(R& r) { r.Field("backgroundColor", &Camera::backgroundColor); }
};

} // namespace eng
