#pragma once
// Immediate-mode GUI for debugging panels and overlays. Call it during OnRender, a
// component's OnGUI or a system's OnPresent; everything queued in a frame is drawn above the
// scene at the end of that frame, in call order (later calls draw on top).
// Rectangles are in screen pixels with the origin at the top-left of the picture:
// x, y is the top-left corner.
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/text_anchor.h"

namespace eng::Gui {

// Text in a rectangle; size is the font height in pixels.
void Label(Rect screenPx, std::string_view text, float size = 28, Color color = Color::White(),
           TextAnchor align = TextAnchor::MiddleLeft);

// A button; true in the frame whose pointer events clicked it (pressed and released inside
// it). GUI
// buttons and boxes take the pointer before the scene's UI does.
bool Button(Rect screenPx, std::string_view text, float size = 28, Color textColor = Color::White(),
            Color background = {0.15f, 0.15f, 0.18f, 0.9f});

// A filled rectangle (a panel's background); it takes the pointer too, so that what lies
// under a panel is not pressed through it.
void Box(Rect screenPx, Color color);

} // namespace eng::Gui
