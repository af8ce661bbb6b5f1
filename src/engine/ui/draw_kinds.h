#pragma once
// Which of the drawn or draw-affecting component types a component is, looked up once per
// dynamic type: the scene walk asks this of every component every frame, and a chain of
// dynamic_casts per component cost more than the drawing it led to.
#include <cstdint>

namespace eng {

class Component;

namespace DrawKind {
enum : uint16_t {
    Image = 1,
    Text = 2,
    Sprite = 4,
    Particles = 8,
    Line = 16,
    CanvasGroup = 32,
    Outline = 64,
    Canvas = 128,
};
}

// The DrawKind bits of every type above that c is (or derives from).
uint16_t DrawKindsOf(const Component& c);

} // namespace eng
