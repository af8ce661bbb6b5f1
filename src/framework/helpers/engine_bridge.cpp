#include "framework/helpers/engine_bridge.h"

#include "engine/core/screen.h"
#include "engine/core/time.h"

namespace Zeph::Helpers {

namespace {
EngineBridge& Bridge() {
    static EngineBridge bridge;
    return bridge;
}

// The canvas matches the 1080-unit reference width and 100 canvas units are one world unit,
// so the screen is always 10.8 world units wide.
float PixelsPerWorld(eng::Vec2 screen) { return screen.x > 0 ? screen.x / 10.8f : 100.0f; }
} // namespace

const EngineBridge& EngineBridge::Current() { return Bridge(); }
void EngineBridge::Set(EngineBridge bridge) { Bridge() = std::move(bridge); }
void EngineBridge::Reset() { Bridge() = EngineBridge{}; }

eng::Vec2 EngineBridge::ScreenSize() {
    if (Bridge().screenSize) return Bridge().screenSize();
    return {float(eng::Screen::width()), float(eng::Screen::height())};
}

eng::Vec3 EngineBridge::ScreenToWorld(eng::Vec3 screen) {
    if (Bridge().screenToWorld) return Bridge().screenToWorld(screen);
    eng::Vec2 size = ScreenSize();
    float k = PixelsPerWorld(size);
    return {(screen.x - size.x * 0.5f) / k, (screen.y - size.y * 0.5f) / k, screen.z};
}

eng::Vec3 EngineBridge::WorldToScreen(eng::Vec3 world) {
    if (Bridge().worldToScreen) return Bridge().worldToScreen(world);
    eng::Vec2 size = ScreenSize();
    float k = PixelsPerWorld(size);
    return {world.x * k + size.x * 0.5f, world.y * k + size.y * 0.5f, world.z};
}

float EngineBridge::DeltaTime() { return Bridge().deltaTime ? Bridge().deltaTime() : eng::Time::deltaTime(); }
float EngineBridge::UnscaledDeltaTime() {
    return Bridge().unscaledDeltaTime ? Bridge().unscaledDeltaTime() : eng::Time::unscaledDeltaTime();
}
eng::Vec3 EngineBridge::Acceleration() {
    return Bridge().acceleration ? Bridge().acceleration() : eng::Vec3{0, 0, -1};
}

} // namespace Zeph::Helpers
