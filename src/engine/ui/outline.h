#pragma once
// Draws the image or text on the same object again behind it, shifted by the distance in
// four diagonal directions, in the outline colour.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/picture_changes.h"

namespace eng {

class Outline : public Component {
public:
    PictureField<Color> effectColor = Color{0, 0, 0, 0.5f};
    PictureField<Vec2> effectDistance = Vec2{1, -1};

    template <class R> static void Reflect(R& r) {
        r.Field("effectColor", &Outline::effectColor);
        r.Field("effectDistance", &Outline::effectDistance);
    }
};

} // namespace eng
