/*
 * Folds pointer events into one shared state that the getters read. BeginFrame clears the down and
 * up flags but keeps held and position, so it has to run before the frame's events are recorded.
 */
#include "engine/core/input.h"

namespace eng::Input {

namespace {
struct State {
    bool down = false, up = false, held = false;
    Vec2 position;
};
State& S() {
    static State s;
    return s;
}
} // namespace

bool pointerDown() { return S().down; }
bool pointerUp() { return S().up; }
bool pointerHeld() { return S().held; }
Vec2 pointerPosition() { return S().position; }

void BeginFrame() {
    S().down = false;
    S().up = false;
}

void Record(const PointerEvent& e) {
    auto& s = S();
    s.position = e.screen;
    // A press and release in the same frame leave down and up both set and held false, so a quick
    // tap is still seen.
    if (e.type == PointerEvent::Type::Down) {
        s.down = true;
        s.held = true;
    } else if (e.type == PointerEvent::Type::Up) {
        s.up = true;
        s.held = false;
    }
}

void Reset() { S() = State{}; }

} // namespace eng::Input
