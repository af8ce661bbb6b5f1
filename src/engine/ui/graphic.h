#pragma once
// Base of what a canvas draws in a rect (images, texts): a colour with alpha and whether the
// pointer can hit it.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/picture_changes.h"

namespace eng {

class RectTransform;

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float alpha() const { return color_.get().a; }
    void SetAlpha(float a) { color_ = color_.get().WithAlpha(a); }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    RectTransform* rectTransform() const;

    template <class R> static void Reflect(R& r) {
        r.Field("color", &Graphic::color_);
        r.Field("raycastTarget", &Graphic::raycastTarget_);
    }

protected:
    PictureField<Color> color_ = Color::White();
    bool raycastTarget_ = true;
};

} // namespace eng
