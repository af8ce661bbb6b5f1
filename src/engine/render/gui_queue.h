#pragma once
// What the immediate-mode GUI queued this frame, for the renderer to draw at the end of it.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/text_anchor.h"

namespace eng::GuiQueue {

struct Command {
    enum class Kind { Box, Label };
    Kind kind = Kind::Box;
    Rect rect; // screen pixels, x, y top-left
    Color color;
    std::string text;
    float size = 0;
    TextAnchor align = TextAnchor::MiddleLeft;
};

const std::vector<Command>& commands();
// Ends the GUI frame: the queue is emptied and this frame's buttons and boxes become the
// ones the next frame's pointer events are tested against.
void EndFrame();
// Pointer handling against last frame's buttons and boxes; true when the GUI took the event.
bool HandleDown(Vec2 screen);
bool HandleUp(Vec2 screen);
// True when last frame's buttons or boxes cover the point (a press there goes to the GUI).
bool Covers(Vec2 screen);
void Reset();

} // namespace eng::GuiQueue
