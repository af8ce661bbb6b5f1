#pragma once
// What the stateless helpers read from the running engine: screen size, the main camera's
// screen <-> world mapping, frame times and the accelerometer. Each defaults to the engine's
// own (eng::Screen, the live main camera, eng::Time); tests and the platform layer may plug
// in their own. An empty member falls back to its default.
//
// Screen points are the engine's pixels: origin at the top-left, y down, as pointer input
// and the rendered frame use them. World y points up.
#include <functional>

#include "engine/core/math.h"

namespace Zeph::Helpers {

struct EngineBridge {
    // Screen size in pixels. Default eng::Screen.
    std::function<eng::Vec2()> screenSize;
    // Main camera mapping; z passes through (depth 0 is the world's plane z = 0). Default:
    // the main camera as it is now (moved by a shake, sized by the canvas), or a camera at
    // the origin when the scene has none.
    std::function<eng::Vec3(eng::Vec3)> screenToWorld;
    std::function<eng::Vec3(eng::Vec3)> worldToScreen;
    // Frame time scaled by the global time scale, and unscaled, in seconds. Default eng::Time.
    std::function<float()> deltaTime;
    std::function<float()> unscaledDeltaTime;
    // Accelerometer reading in g. Default (0, 0, -1): a device lying flat, as on desktop.
    std::function<eng::Vec3()> acceleration;

    // The bridge in use.
    static const EngineBridge& Current();
    static void Set(EngineBridge bridge);
    static void Reset();

    // Readers that apply the defaults for empty members.
    static eng::Vec2 ScreenSize();
    static eng::Vec3 ScreenToWorld(eng::Vec3 screen);
    static eng::Vec3 WorldToScreen(eng::Vec3 world);
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static eng::Vec3 Acceleration();
};

} // namespace Zeph::Helpers
