#pragma once
// One pointer path for mouse and touch. Events arrive in screen pixels (origin top-left) and
// are routed by the engine's systems (developer GUI first, then overlays, then the UI); the
// per-frame state below is what polling code reads.
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Down;
    Vec2 screen;     // pixels, origin at the top-left of the picture
    int pointer = 0; // mouse and the first finger are both 0
};

namespace Input {
bool pointerDown();  // went down this frame
bool pointerUp();    // went up this frame
bool pointerHeld();
Vec2 pointerPosition();
// Called by the main loop for every event of the frame, and once at its start.
void BeginFrame();
void Record(const PointerEvent& e);
void Reset();
} // namespace Input

} // namespace eng
