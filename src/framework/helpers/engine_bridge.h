#pragma once
// What the stateless helpers read from the running engine: screen size, the main camera's
// screen <-> world mapping, frame times and the accelerometer. Screen size and frame times
// default to the engine's own (eng::Screen, eng::Time); the rendering layer plugs in the live
// camera and the platform layer the accelerometer. An empty member falls back to its default.
#include <functional>

#include "engine/core/math.h"

namespace Zeph::Helpers {

struct EngineBridge {
    // Screen size in pixels. Default eng::Screen.
    std::function<eng::Vec2()> screenSize;
    // Main camera mapping; z is the depth. Default: an orthographic camera at the origin
    // showing 10.8 world units across the screen width.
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
