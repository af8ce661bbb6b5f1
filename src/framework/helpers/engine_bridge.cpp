/*
 * Holds one set of replaceable hooks for the whole process and answers each reading from its hook
 * when that is filled, or from a fallback when it is empty. The hooks are looked up again on every
 * call, so a swap takes effect at the next reading. The shared set has no lock, so swap it only
 * while no other thread is reading.
 */
#include "framework/helpers/engine_bridge.h"

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace Zeph::Helpers {

namespace {
// Built on first use, so another file's static initialiser can already plug in hooks.
EngineBridge& Bridge() {
    static EngineBridge bridge;
    return bridge;
}

// The main camera's view, for the screen size the helpers are told.
eng::View MainView() {
    eng::Camera* cam = eng::Camera::main();
    eng::Vec3 at = cam && cam->transform() ? cam->transform()->position() : eng::Vec3{};
    // Goes through the hook, so a plugged-in screen size also shapes the default camera mapping.
    eng::Vec2 size = EngineBridge::ScreenSize();
    return eng::View::At(at.xy(), int(size.x), int(size.y));
}
} // namespace

const EngineBridge& EngineBridge::Current() { return Bridge(); }
// Replaces the whole set: a member left empty in the argument goes back to its default, even if a
// hook was plugged in before.
void EngineBridge::Set(EngineBridge bridge) { Bridge() = std::move(bridge); }
void EngineBridge::Reset() { Bridge() = EngineBridge{}; }

eng::Vec2 EngineBridge::ScreenSize() {
    if (Bridge().screenSize) return Bridge().screenSize();
    return {float(eng::Screen::width()), float(eng::Screen::height())};
}

eng::Vec3 EngineBridge::ScreenToWorld(eng::Vec3 screen) {
    if (Bridge().screenToWorld) return Bridge().screenToWorld(screen);
    eng::Vec3 w = MainView().ScreenToWorld({screen.x, screen.y});
    return {w.x, w.y, screen.z};
}

eng::Vec3 EngineBridge::WorldToScreen(eng::Vec3 world) {
    if (Bridge().worldToScreen) return Bridge().worldToScreen(world);
    eng::Vec2 s = MainView().WorldToScreen(world);
    return {s.x, s.y, world.z};
}

float EngineBridge::DeltaTime() { return Bridge().deltaTime ? Bridge().deltaTime() : eng::Time::deltaTime(); }
float EngineBridge::UnscaledDeltaTime() {
    return Bridge().unscaledDeltaTime ? Bridge().unscaledDeltaTime() : eng::Time::unscaledDeltaTime();
}
eng::Vec3 EngineBridge::Acceleration() {
    return Bridge().acceleration ? Bridge().acceleration() : eng::Vec3{0, 0, -1};
}

} // namespace Zeph::Helpers
