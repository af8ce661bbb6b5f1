#include "arena/arena_fit.h"

#include "engine/core/screen.h"

namespace ArenaFit {

eng::Vec2 Ratio() {
    // The canvas matches the width, so its height is the screen's aspect times 1080.
    int w = eng::Screen::width(), h = eng::Screen::height();
    if (w <= 0 || h <= 0) return {1, 1};
    float height = kReferenceResolution.x * float(h) / float(w);
    return {1, height / kReferenceResolution.y};
}

bool IsTallScreen() {
    int w = eng::Screen::width(), h = eng::Screen::height();
    return w > 0 && float(h) / float(w) >= 2.16f;
}

} // namespace ArenaFit
