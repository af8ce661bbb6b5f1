#pragma once
// Draws the image or text on the same object again behind it, shifted by the distance in
// four diagonal directions, in the outline colour.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Outline : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};

    template <class R> static void Reflect(R& r) {
        r.Field("effectColor", &Outline::effectColor);
        r.Field("effectDistance", &Outline::effectDistance);
    }
};

} // namespace eng
