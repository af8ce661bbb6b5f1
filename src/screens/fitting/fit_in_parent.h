#pragma once
// Scales its rectangle down, about its pivot, so that it stays inside its parent's with a
// margin: a screen laid out for a phone still shows its header and close button on a wide
// tablet, whose canvas is shorter in canvas units. Never scales up; follows a resized parent.
#include "engine/core/component.h"
#include "engine/core/math.h"

class FitInParent : public eng::Component {
public:
    float margin = 24; // canvas units kept free at the parent's edges

    // The scale that fits a child rect into the parent rect (both in the parent's space).
    static float ScaleFor(eng::Rect child, eng::Vec2 pivotPoint, eng::Rect parent, float margin);

    void Start() override;
    void LateUpdate() override;

    template <class R> static void Reflect(R& r) { r.Field("margin", &FitInParent::margin); }

private:
    void Fit();
    eng::Vec2 _fittedFor{-1, -1};
    eng::Vec3 _baseScale{1, 1, 1};
    bool _baseTaken = false;
};
